// The texture that the preview makes from a texture asset's image file, built by the same
// rules as the graphics library's loader when it is asked for the defaults and no filtering:
// - each side is rounded up to a power of two, and the image sits at the top-left corner with
//   transparent black around it, unscaled;
// - the mip chain is full, down to 1 x 1; levels the file holds are placed the same way, and
//   each missing level is the top-left corner of the level above, not a reduced image;
// - the format is the file's, except that 24-bit images become 32-bit with a zero fourth byte.
// A level whose format and size match the file's is copied as it stands; every other level is
// converted texel by texel, which leaves unused bits zero and re-codes compressed blocks.
#ifndef ORVKIT_FORMATS_TEXTURE_TEXTURE_MAKER_H
#define ORVKIT_FORMATS_TEXTURE_TEXTURE_MAKER_H

#include "formats/texture/texture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace orvkit::formats {

// The texture of a DDS or TGA file; nothing for bytes that are neither, or that are damaged.
std::optional<Texture> MakeTexture(std::span<const std::uint8_t> image);

}  // namespace orvkit::formats

#endif
