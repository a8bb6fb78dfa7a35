/*
 * Holds the table of texture formats and the size arithmetic of mip chains that is built on it.
 * Row bytes times row count gives a level's size, and both count 4 x 4 blocks instead of texels
 * for compressed formats. Sizes are computed in 64 bits.
 */
#include "formats/texture/texture.h"

#include <algorithm>
#include <array>
#include <bit>

namespace orvkit::formats {
namespace {

// Needs a row for every TextureFormat value, because TextureFormatOf dereferences the lookup
// without testing it. Compressed rows have zero masks, which WriteDds copies into the header.
constexpr std::array<TextureFormatInfo, 10> Formats = {{
    {TextureFormat::R8G8B8, "R8G8B8", false, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {TextureFormat::A8R8G8B8, "A8R8G8B8", false, 4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
    {TextureFormat::X8R8G8B8, "X8R8G8B8", false, 4, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {TextureFormat::R5G6B5, "R5G6B5", false, 2, 0xF800, 0x07E0, 0x001F, 0},
    {TextureFormat::X1R5G5B5, "X1R5G5B5", false, 2, 0x7C00, 0x03E0, 0x001F, 0},
    {TextureFormat::A1R5G5B5, "A1R5G5B5", false, 2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {TextureFormat::A4R4G4B4, "A4R4G4B4", false, 2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {TextureFormat::Dxt1, "DXT1", true, 8, 0, 0, 0, 0},
    {TextureFormat::Dxt3, "DXT3", true, 16, 0, 0, 0, 0},
    {TextureFormat::Dxt5, "DXT5", true, 16, 0, 0, 0, 0},
}};

}  // namespace

const TextureFormatInfo* FindTextureFormat(std::uint32_t format)
{
    const auto row = std::find_if(Formats.begin(), Formats.end(), [&](const auto& info) {
        return static_cast<std::uint32_t>(info.format) == format;
    });
    return row == Formats.end() ? nullptr : &*row;
}

const TextureFormatInfo& TextureFormatOf(TextureFormat format)
{
    return *FindTextureFormat(static_cast<std::uint32_t>(format));
}

LevelExtent LevelExtentOf(std::uint32_t width, std::uint32_t height, std::uint32_t level)
{
    const auto halve = [&](std::uint32_t side) {
        // Shifting a 32-bit value by 32 or more is undefined, hence the test. An 8 x 2 image has
        // the extent 2 x 1 at level 2.
        return level >= 32 ? 1u : std::max(1u, side >> level);
    };
    return {halve(width), halve(height)};
}

std::uint32_t FullChainLength(std::uint32_t width, std::uint32_t height)
{
    // The longer side decides: 8 x 2 gives bit_width(8) = 4 levels, with sides 8, 4, 2 and 1. Zero
    // sides count as 1.
    return static_cast<std::uint32_t>(std::bit_width(std::max({width, height, 1u})));
}

std::uint64_t LevelRowBytes(TextureFormat format, std::uint32_t width)
{
    const TextureFormatInfo& info = TextureFormatOf(format);
    // Widened before the 3 is added so that the sum cannot wrap. A DXT1 row 5 texels wide has (5 +
    // 3) / 4 = 2 blocks, or 16 bytes.
    const std::uint64_t units =
        info.compressed ? std::max<std::uint64_t>(1, (std::uint64_t{width} + 3) / 4) : width;
    return units * info.unitBytes;
}

std::uint64_t LevelRowCount(TextureFormat format, std::uint32_t height)
{
    return TextureFormatOf(format).compressed
               ? std::max<std::uint64_t>(1, (std::uint64_t{height} + 3) / 4)
               : height;
}

std::uint64_t LevelByteSize(TextureFormat format, std::uint32_t width, std::uint32_t height)
{
    return LevelRowBytes(format, width) * LevelRowCount(format, height);
}

std::uint32_t PowerOfTwoAtLeast(std::uint32_t side)
{
    // std::bit_ceil is undefined when the result does not fit, so sides above 2^31 give 0 instead.
    // 5 becomes 8, and 0 becomes 1.
    return side > (1u << 31) ? 0 : std::bit_ceil(std::max(side, 1u));
}

}  // namespace orvkit::formats
