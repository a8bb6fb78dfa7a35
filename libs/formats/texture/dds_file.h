// DDS files: the reader of the image an asset holds, and the writer of a whole texture.
#ifndef ORVKIT_FORMATS_TEXTURE_DDS_FILE_H
#define ORVKIT_FORMATS_TEXTURE_DDS_FILE_H

#include "formats/texture/texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvkit::formats {

struct DdsImage {
    TextureFormat format = TextureFormat::A8R8G8B8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The levels the file holds, level 0 first; level k has the extent LevelExtentOf(width,
    // height, k). A file may state more levels than a chain has: those are 1 x 1.
    std::vector<std::span<const std::uint8_t>> levels;
};

// Whether the bytes start as a DDS file does.
bool IsDdsFile(std::span<const std::uint8_t> file);

// A flat two-dimensional image in one of the texture formats, with every level it states
// present in full. Cube maps, volumes, extended headers and other formats are refused, as
// are sides beyond what a texture can be made of.
std::optional<DdsImage> ReadDds(std::span<const std::uint8_t> file);

// The file of a texture: the header, then every level in order.
std::vector<std::uint8_t> WriteDds(const Texture& texture);

}  // namespace orvkit::formats

#endif
