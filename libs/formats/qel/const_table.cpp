#include "formats/qel/const_table.h"

namespace orvkit::formats {

QelConstData LoadConstTable(const QelView& constFile)
{
    QelConstData table;
    table.movieOffset = constFile.u32le(20);
    const uint32_t itemCount = constFile.u32le(24);
    constFile.need(32, itemCount, 8);
    table.items.reserve(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i) {
        const uint64_t at = 32 + uint64_t(8) * i;
        table.items.push_back({constFile.u32le(at), constFile.u32le(at + 4)});
    }
    return table;
}

std::string_view ConstText(const QelView& constFile, const QelConstItem& item)
{
    return constFile.cstring(item.value);
}

}  // namespace orvkit::formats
