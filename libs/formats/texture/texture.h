// A texture as the preview's graphics library holds it: one pixel format, power-of-two sides
// and every level of its mip chain, each level's texels packed row after row without padding.
#ifndef ORVKIT_FORMATS_TEXTURE_TEXTURE_H
#define ORVKIT_FORMATS_TEXTURE_TEXTURE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvkit::formats {

// The graphics library's numbers for the formats that textures come in: small numbers for the
// plain ones, four-character codes for the block-compressed ones.
enum class TextureFormat : std::uint32_t {
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    Dxt1 = 0x31545844,  // "DXT1"
    Dxt3 = 0x33545844,  // "DXT3"
    Dxt5 = 0x35545844,  // "DXT5"
};

struct TextureFormatInfo {
    TextureFormat format;
    std::string_view name;
    bool compressed;
    // Bytes of one texel, or of one 4 x 4 block when compressed.
    std::uint32_t unitBytes;
    // The masks of the plain formats, as a DDS pixel format states them.
    std::uint32_t redMask, greenMask, blueMask, alphaMask;
};

// The row of a format; nothing for a number that is none of them.
const TextureFormatInfo* FindTextureFormat(std::uint32_t format);
const TextureFormatInfo& TextureFormatOf(TextureFormat format);

// Sides are capped well below anything the 32-bit sizes could overflow at, and at what the
// graphics hardware of the game's time accepts.
inline constexpr std::uint32_t MaxTextureSide = 8192;

struct LevelExtent {
    std::uint32_t width, height;
};

// Level k of a chain: each side halved k times, never below 1.
LevelExtent LevelExtentOf(std::uint32_t width, std::uint32_t height, std::uint32_t level);
// The number of levels down to 1 x 1.
std::uint32_t FullChainLength(std::uint32_t width, std::uint32_t height);
// Bytes of one level: whole 4 x 4 blocks for the compressed formats.
std::uint64_t LevelByteSize(TextureFormat format, std::uint32_t width, std::uint32_t height);
// Bytes of one row of texels, or of one row of blocks.
std::uint64_t LevelRowBytes(TextureFormat format, std::uint32_t width);
std::uint64_t LevelRowCount(TextureFormat format, std::uint32_t height);
// The smallest power of two that is not below the side; 0 when none fits in 32 bits.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t side);

struct Texture {
    TextureFormat format = TextureFormat::A8R8G8B8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Level 0 first; level k has the extent LevelExtentOf(width, height, k).
    std::vector<std::vector<std::uint8_t>> levels;
};

}  // namespace orvkit::formats

#endif
