// Builds the image files that texture assets hold, DDS and TGA, field by field from the file
// layouts, sharing nothing with the code under test.
#ifndef ORVTEST_TEXTURE_FILES_H
#define ORVTEST_TEXTURE_FILES_H

#include "support/byte_writer.h"

#include <cstdint>
#include <vector>

namespace orvtest {

// A DDS pixel format: its flags, four-character code, bit count and masks.
struct DdsPixels {
    uint32_t flags = 0;
    uint32_t fourCc = 0;
    uint32_t bitCount = 0;
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

inline constexpr DdsPixels DdsArgb8{0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline constexpr DdsPixels DdsXrgb8{0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr DdsPixels DdsRgb8{0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr DdsPixels DdsR5G6B5{0x40, 0, 16, 0xF800, 0x07E0, 0x1F, 0};
inline constexpr DdsPixels DdsDxt1{0x4, 0x31545844};
inline constexpr DdsPixels DdsDxt5{0x4, 0x35545844};

// Offsets of header fields from the start of the file, for fixtures that damage them.
inline constexpr size_t DdsHeaderSizeAt = 4;
inline constexpr size_t DdsHeightAt = 12;
inline constexpr size_t DdsWidthAt = 16;
inline constexpr size_t DdsMipCountAt = 28;
inline constexpr size_t DdsPixelFormatSizeAt = 76;
inline constexpr size_t DdsFourCcAt = 84;
inline constexpr size_t DdsCaps2At = 112;
inline constexpr size_t DdsDataAt = 128;

// A DDS file; a mip count of 0 leaves the count's flag off. The data follows the header as
// given.
Bytes DdsFile(const DdsPixels& pixels, uint32_t width, uint32_t height, uint32_t mipCount,
              const Bytes& data);

// A true-colour TGA of 24 or 32 bits. The texels come top row first, blue first in each; the
// file stores them from the top-left or the bottom-left corner, plain or run-length coded.
enum class TgaOrigin { TopLeft, BottomLeft };
Bytes TgaFile(uint16_t width, uint16_t height, uint8_t bits, TgaOrigin origin, bool runLength,
              const Bytes& texels);

// Texels given as 0xAARRGGBB words, stored as a 32-bit little-endian texture holds them.
Bytes ArgbTexels(const std::vector<uint32_t>& texels);
// The same without alpha, three bytes each (blue, green, red).
Bytes RgbTexels(const std::vector<uint32_t>& texels);

}  // namespace orvtest

#endif
