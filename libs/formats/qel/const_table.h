// The constant table of a movie, read from its .const file.
#ifndef ORVKIT_FORMATS_QEL_CONST_TABLE_H
#define ORVKIT_FORMATS_QEL_CONST_TABLE_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/qel/qel_view.h"

namespace orvkit::formats {

inline constexpr uint32_t kConstText = 1;

// One constant: for type 1 (text) the value is the offset of its text in the .const file, for
// every other type a number kept as stored.
struct QelConstItem {
    uint32_t type;
    uint32_t value;
};

struct QelConstData {
    uint32_t movieOffset;
    std::vector<QelConstItem> items;
};

// movieOffset from byte 20, the item count from byte 24, the items from byte 32 on; the header
// text and the table offset at byte 28 are not read.
QelConstData LoadConstTable(const QelView& constFile);

// The text of a type-1 item.
std::string_view ConstText(const QelView& constFile, const QelConstItem& item);

}  // namespace orvkit::formats

#endif
