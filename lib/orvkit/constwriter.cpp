// GenerateQelConstFile: a QelConstData as a .const file. The file is a 32-byte head, a table of
// {type, value} pairs and the texts of the text items.
#include "orvkit/orvkit.h"

#include "base/byte_order.h"
#include "base/file_replace.h"
#include "formats/qel/const_layout.h"
#include "library_boundary.h"
#include "qel_format.h"

#include <cstring>

namespace {

using namespace orvkit::formats::const_layout;

// An absent text is stored as one zero byte, the empty string; a present one as a stored text.
std::uint64_t ItemTextSize(const QelConstItem& item)
{
    return item.text ? orvkit::StoredTextSize(*item.text) : 1;
}

// The size of the whole file, or 0 when the data cannot be written: a count beyond its list, a
// missing item, or a file too large for 32-bit offsets.
std::uint64_t ConstFileSize(const QelConstData& data)
{
    if (data.itemCount > data.items.size())
        return 0;
    std::uint64_t size = HeadSize + std::uint64_t{ItemSize} * data.itemCount;
    for (std::uint32_t i = 0; i < data.itemCount; ++i) {
        const QelConstItem* item = data.items[i].get();
        if (!item)
            return 0;
        if (item->type == TextItem)
            size += ItemTextSize(*item);
    }
    return size <= orvkit::MaxFileSize ? size : 0;
}

}  // namespace

void GenerateQelConstFile(QelConstData* data, const char* path) noexcept
{
    if (!data)
        return;
    orvkit::Guarded([&] {
        const std::uint64_t size = ConstFileSize(*data);
        if (size == 0)
            return;
        std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
        std::uint8_t* base = file.data();

        std::memcpy(base, HeadText, sizeof HeadText);
        orvkit::base::StoreU32le(base + MovieOffsetAt, data->movieOffset);
        orvkit::base::StoreU32le(base + ItemCountAt, data->itemCount);
        orvkit::base::StoreU32le(base + ItemTableAt, HeadSize);

        std::uint32_t entry = HeadSize;
        std::uint32_t text = HeadSize + ItemSize * data->itemCount;
        for (std::uint32_t i = 0; i < data->itemCount; ++i, entry += ItemSize) {
            const QelConstItem& item = *data->items[i];
            orvkit::base::StoreU32le(base + entry + ItemTypeAt, item.type);
            if (item.type != TextItem) {
                orvkit::base::StoreU32le(base + entry + ItemValueAt, item.value);
                continue;
            }
            orvkit::base::StoreU32le(base + entry + ItemValueAt, text);
            if (item.text)
                std::memcpy(base + text, item.text->c_str(), orvkit::TextLength(*item.text));
            text += static_cast<std::uint32_t>(ItemTextSize(item));
        }
        if (path)
            orvkit::base::ReplaceFileContents(path, {base, file.size()});
    });
}
