// Block-compressed texels to and from plain ones, through the DXT block codec library.
#ifndef ORVKIT_FORMATS_TEXTURE_DXT_BLOCKS_H
#define ORVKIT_FORMATS_TEXTURE_DXT_BLOCKS_H

#include "formats/texture/texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvkit::formats {

// The texels of a level, four bytes each in the order red, green, blue, alpha.
std::vector<std::uint8_t> DecodeDxtLevel(TextureFormat format, LevelExtent extent,
                                         std::span<const std::uint8_t> blocks);
std::vector<std::uint8_t> EncodeDxtLevel(TextureFormat format, LevelExtent extent,
                                         std::span<const std::uint8_t> rgba);

}  // namespace orvkit::formats

#endif
