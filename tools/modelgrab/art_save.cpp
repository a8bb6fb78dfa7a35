/*
 * Saves the art that an object refers to as loose files in a folder, together with a listing that
 * names them. SaveArt collects the assets through the art walk, loads and writes them list by
 * list, and adds each written file to the listing, for containers along with the subobjects that
 * ContainerSubobjects reads from their instance data. The listing is written last, once its
 * entries are complete.
 */
#include "art_save.h"

#include "base/byte_order.h"

#include "art_walk.h"
#include "formats/loose_asset/asset_names.h"
#include "formats/loose_asset/asset_types.h"
#include "formats/loose_asset/loose_asset_writer.h"
#include "stream_tool.h"

#include <cstring>

namespace orvkit::tools {

namespace {

// Container instance data: the subobject count at byte 8, the table's offset at byte 12; each
// 16-byte entry holds the bone, the name's length and the name's offset.
constexpr std::uint64_t SubobjectCountOffset = 8;
constexpr std::uint64_t SubobjectTableOffset = 12;
constexpr std::uint64_t SubobjectEntrySize = 16;

// Offsets are 64 bits wide, so adding 4 to a stored 32-bit offset cannot wrap around and pass the
// test.
bool ReadWord(const Asset& asset, std::uint64_t offset, std::uint32_t& value)
{
    if (offset + 4 > asset.instanceSize)
        return false;
    value = base::LoadU32le(asset.data + offset);
    return true;
}

}  // namespace

std::optional<std::vector<Subobject>> ContainerSubobjects(const Asset& container)
{
    if (!container.loaded || !container.data)
        return std::nullopt;
    std::uint32_t count, table;
    // The table is tested only after both words were read. A count of 3 at offset 64 needs 64 + 3
    // * 16 = 112 bytes of instance data; a count of 0 gives an empty list, not a failure.
    if (!ReadWord(container, SubobjectCountOffset, count) ||
        !ReadWord(container, SubobjectTableOffset, table) ||
        table + count * SubobjectEntrySize > container.instanceSize)
        return std::nullopt;
    std::vector<Subobject> subobjects;
    subobjects.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = table + i * SubobjectEntrySize;
        std::uint32_t bone = 0, nameLength = 0, nameOffset = 0;
        // These reads need no check of their own, as the test above covers every entry in full.
        ReadWord(container, entry, bone);
        ReadWord(container, entry + 4, nameLength);
        ReadWord(container, entry + 8, nameOffset);
        if (static_cast<std::uint64_t>(nameOffset) + nameLength > container.instanceSize)
            return std::nullopt;
        // The name ends at its first zero byte or at the stored length, whichever comes first, so
        // it needs no terminator.
        const char* name = reinterpret_cast<const char*>(container.data + nameOffset);
        subobjects.push_back(
            {std::string(name, strnlen(name, nameLength)), static_cast<std::int32_t>(bone)});
    }
    return subobjects;
}

ArtSaveReport SaveArt(Manifest& stream, std::uint32_t index, const std::string& folder,
                      FileSystem& fs)
{
    ArtSaveReport report;
    const Asset* object = StreamAssetAt(stream, index);
    if (!object || !fs.IsDirectory(folder))
        return report;

    const ArtLists lists = CollectObjectArt(stream, *object);
    formats::AssetListing listing;
    for (const std::vector<Asset*>* list : WrittenArt(lists)) {
        for (Asset* asset : *list) {
            if (!StreamLoad(asset))
                continue;
            const std::string looseName = formats::LooseFileName(asset->typeId, asset->instanceId);
            if (!WriteLooseAsset(*asset, fs, JoinPath(folder, looseName))) {
                ++report.failed;
                continue;
            }
            if (asset->typeId != formats::TextureAssetType)
                StreamParseRelocations(asset);
            // Reached only after a successful write, so the listing names no file that failed.
            report.looseFiles.push_back(looseName);
            listing.AddFile(asset->name, looseName);
            if (asset->typeId != formats::ContainerAssetType)
                continue;
            // A container whose table cannot be read stays in the listing, just without
            // subobjects.
            if (const auto subobjects = ContainerSubobjects(*asset))
                for (const Subobject& subobject : *subobjects)
                    listing.AddSubobject(subobject.name, subobject.bone);
        }
    }
    const std::string listingName = formats::ListingFileName(
        object->name, formats::LooseFileName(object->typeId, object->instanceId));
    report.listingWritten = WriteFileReplacing(fs, JoinPath(folder, listingName),
                                               listing.Text().data(), listing.Text().size());
    return report;
}

}  // namespace orvkit::tools
