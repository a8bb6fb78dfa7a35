// TGA files: the true-colour images, plain or run-length coded, that texture assets hold.
#ifndef ORVKIT_FORMATS_TEXTURE_TGA_FILE_H
#define ORVKIT_FORMATS_TEXTURE_TGA_FILE_H

#include "formats/texture/texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvkit::formats {

struct TgaImage {
    // R8G8B8 for 24-bit images, A8R8G8B8 for 32-bit ones.
    TextureFormat format = TextureFormat::A8R8G8B8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Rows from the top, in the format's byte order (blue first).
    std::vector<std::uint8_t> texels;
};

// A 24- or 32-bit true-colour image, its rows put top first whichever corner the file starts
// from. Colour-mapped, grey and 16-bit images are refused, and so is a file too short for the
// size it states: a plain image must hold every texel, a run-length coded one at least the
// shortest coding of them, so that a small file cannot ask for a huge image.
std::optional<TgaImage> ReadTga(std::span<const std::uint8_t> file);

}  // namespace orvkit::formats

#endif
