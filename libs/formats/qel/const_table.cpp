/*
 * Turns the bytes of a .const file into typed items, leaving text values as offsets that ConstText
 * later resolves against the same file.
 */
#include "formats/qel/const_table.h"

namespace orvkit::formats {

QelConstData LoadConstTable(const QelView& constFile)
{
    QelConstData table;
    table.movieOffset = constFile.u32le(const_layout::MovieOffsetAt);
    const uint32_t itemCount = constFile.u32le(const_layout::ItemCountAt);
    // The whole table is checked before the reserve, so the loop reads only inside the checked
    // range.
    constFile.need(const_layout::HeadSize, itemCount, const_layout::ItemSize);
    table.items.reserve(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i) {
        // Item 2 starts at 32 + 8 * 2 = 48.
        const uint64_t at = const_layout::HeadSize + uint64_t(const_layout::ItemSize) * i;
        table.items.push_back({constFile.u32le(at + const_layout::ItemTypeAt),
                               constFile.u32le(at + const_layout::ItemValueAt)});
    }
    return table;
}

std::string_view ConstText(const QelView& constFile, const QelConstItem& item)
{
    return constFile.cstring(item.value);
}

}  // namespace orvkit::formats
