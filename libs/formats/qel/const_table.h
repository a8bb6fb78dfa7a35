// The constant table of a movie, read from its .const file.
#ifndef ORVKIT_FORMATS_QEL_CONST_TABLE_H
#define ORVKIT_FORMATS_QEL_CONST_TABLE_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/qel/const_layout.h"
#include "formats/qel/qel_view.h"

namespace orvkit::formats {

inline constexpr uint32_t kConstText = const_layout::TextItem;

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

// The movie offset, the item count and the items after the head; the head's text and its table
// offset are not read.
QelConstData LoadConstTable(const QelView& constFile);

// The text of a type-1 item.
std::string_view ConstText(const QelView& constFile, const QelConstItem& item);

}  // namespace orvkit::formats

#endif
