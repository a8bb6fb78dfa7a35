// The asset type ids that the stream tools recognise. Every id is compared as a whole 32-bit
// value; the tools never compute one.
#ifndef ORVKIT_FORMATS_ASSET_TYPES_H
#define ORVKIT_FORMATS_ASSET_TYPES_H

#include <cstdint>

namespace orvkit::formats {

inline constexpr std::uint32_t ObjectAssetType = 0x942FFF2D;
inline constexpr std::uint32_t ArtGroupAssetType = 0x86682E78;
inline constexpr std::uint32_t ArtSubgroupAssetType = 0x28E7FD7F;
inline constexpr std::uint32_t TextureAssetType = 0x21E727DA;
inline constexpr std::uint32_t ContainerAssetType = 0xF0F08712;
inline constexpr std::uint32_t CompositeArtAssetType = 0xC2B1A262;
inline constexpr std::uint32_t LeafArtAssetType1 = 0x2448AE30;
inline constexpr std::uint32_t LeafArtAssetType2 = 0x61D7EA40;
inline constexpr std::uint32_t UnlinkedArtAssetType = 0xE3181C04;
inline constexpr std::uint32_t PlaceholderReferenceType = 0xB22F87C9;
inline constexpr std::uint32_t AudioFileAssetType = 0x166B084D;
// A type hash, not a type id: audio assets with it keep their channel count elsewhere.
inline constexpr std::uint32_t AudioFileLayoutHash = 0xA372B6C3;

}  // namespace orvkit::formats

#endif
