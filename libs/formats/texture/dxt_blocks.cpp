/*
 * Converts one mip level between DXT blocks and 8-bit RGBA by handing it to squish. Both
 * directions size their output from the extent and choose the codec through CodecFlags. squish
 * gets no buffer lengths, so the input must hold the full level.
 */
#include "formats/texture/dxt_blocks.h"

#include <squish.h>

namespace orvkit::formats {
namespace {

// Anything but DXT3 and DXT5 is treated as DXT1, so callers must pass compressed formats only.
int CodecFlags(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Dxt3:
        return squish::kDxt3;
    case TextureFormat::Dxt5:
        return squish::kDxt5;
    default:
        return squish::kDxt1;
    }
}

}  // namespace

std::vector<std::uint8_t> DecodeDxtLevel(TextureFormat format, LevelExtent extent,
                                         std::span<const std::uint8_t> blocks)
{
    std::vector<std::uint8_t> rgba(std::size_t{extent.width} * extent.height * 4);
    squish::DecompressImage(rgba.data(), static_cast<int>(extent.width),
                            static_cast<int>(extent.height), blocks.data(), CodecFlags(format));
    return rgba;
}

std::vector<std::uint8_t> EncodeDxtLevel(TextureFormat format, LevelExtent extent,
                                         std::span<const std::uint8_t> rgba)
{
    // Partial blocks take a whole one: a 5 x 3 DXT5 level needs 2 * 1 blocks * 16 = 32 bytes.
    std::vector<std::uint8_t> blocks(
        static_cast<std::size_t>(LevelByteSize(format, extent.width, extent.height)));
    squish::CompressImage(rgba.data(), static_cast<int>(extent.width),
                          static_cast<int>(extent.height), blocks.data(), CodecFlags(format));
    return blocks;
}

}  // namespace orvkit::formats
