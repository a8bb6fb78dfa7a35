// The loose asset file (".asset"): one asset outside its stream, written by the grabbers and
// read back by streamfuse. All numbers are 32-bit, least significant byte first:
//   typeId, instanceId, typeHash, instanceHash, refCount, instanceSize, relocSize, importsSize,
//   refCount x {typeId, instanceId}, nameLength, name, sourceNameLength, sourceName,
//   instance data, relocation block, import block.
#ifndef ORVKIT_FORMATS_LOOSE_ASSET_H
#define ORVKIT_FORMATS_LOOSE_ASSET_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::formats {

struct LooseReference {
    std::uint32_t typeId = 0;
    std::uint32_t instanceId = 0;
    bool operator==(const LooseReference&) const = default;
};

// What a loose file holds, viewing bytes that belong to someone else (the open stream when
// written, the file's bytes when read).
struct LooseAssetView {
    std::uint32_t typeId = 0;
    std::uint32_t instanceId = 0;
    std::uint32_t typeHash = 0;
    std::uint32_t instanceHash = 0;
    std::vector<LooseReference> references;
    std::string_view name;
    std::string_view sourceName;
    std::span<const std::uint8_t> instanceData;
    std::span<const std::uint8_t> relocationBlock;
    std::span<const std::uint8_t> importBlock;
};

// The file's bytes, field by field.
std::vector<std::uint8_t> EncodeLooseAsset(const LooseAssetView& asset);

// Reads a whole loose file. Refused (nothing) unless its sizes add up to exactly its length.
std::optional<LooseAssetView> DecodeLooseAsset(std::span<const std::uint8_t> file);

}  // namespace orvkit::formats

#endif
