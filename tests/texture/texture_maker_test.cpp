// The texture the native build makes of an asset's image file: sizes, format, chain and level
// contents as the graphics library makes them, and damaged files refused safely.
#include "formats/texture/dds_file.h"
#include "formats/texture/dxt_blocks.h"
#include "formats/texture/texture_maker.h"
#include "support/texture_files.h"
#include "texture/texture_cases.h"

#include <gtest/gtest.h>

namespace orvkit::formats {
namespace {

using orvtest::Bytes;

TEST(TextureMaker, MakesWhatTheGraphicsLibraryMakes)
{
    for (const orvtest::TextureCase& expected : orvtest::TextureCases()) {
        SCOPED_TRACE(expected.name);
        const std::optional<Texture> texture = MakeTexture(expected.image);
        ASSERT_TRUE(texture);
        EXPECT_EQ(static_cast<uint32_t>(texture->format), expected.format);
        EXPECT_EQ(texture->width, expected.width);
        EXPECT_EQ(texture->height, expected.height);
        ASSERT_EQ(texture->levels.size(), expected.levels.size());
        for (size_t level = 0; level < expected.levels.size(); ++level) {
            const LevelExtent extent = LevelExtentOf(texture->width, texture->height, level);
            EXPECT_EQ(texture->levels[level].size(),
                      LevelByteSize(texture->format, extent.width, extent.height))
                << "level " << level;
            if (expected.levels[level]) {
                EXPECT_EQ(texture->levels[level], *expected.levels[level]) << "level " << level;
            }
        }
    }
}

// Re-coded blocks are checked by what they show: the image at the top-left corner, transparent
// black beside it, and each lower level the corner of the one above.
TEST(TextureMaker, ReCodedBlocksKeepTheImageAndPadWithTransparentBlack)
{
    const std::vector<uint16_t> colours = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F};
    Bytes blocks;
    for (const uint16_t colour : colours) {
        const Bytes block = orvtest::SolidDxt1Block(colour);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    const std::optional<Texture> texture =
        MakeTexture(orvtest::DdsFile(orvtest::DdsDxt1, 12, 8, 1, blocks));
    ASSERT_TRUE(texture);
    const std::vector<uint8_t> shown =
        DecodeDxtLevel(TextureFormat::Dxt1, {16, 8}, texture->levels[0]);
    auto texel = [&](const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y) {
        const uint8_t* p = &rgba[(y * width + x) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    // 5:6:5 colours widened to 8 bits per channel, opaque.
    auto widened = [](uint16_t c) {
        const uint8_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        return std::array<uint8_t, 4>{static_cast<uint8_t>(r << 3 | r >> 2),
                                      static_cast<uint8_t>(g << 2 | g >> 4),
                                      static_cast<uint8_t>(b << 3 | b >> 2), 255};
    };
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const auto expected =
                x < 12 ? widened(colours[(y / 4) * 3 + x / 4]) : std::array<uint8_t, 4>{0, 0, 0, 0};
            EXPECT_EQ(texel(shown, 16, x, y), expected) << x << "," << y;
        }
    }
    const std::vector<uint8_t> below =
        DecodeDxtLevel(TextureFormat::Dxt1, {8, 4}, texture->levels[1]);
    for (uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(texel(below, 8, x, 0), widened(colours[x / 4])) << x;
}

// Every cut of a file is refused, and read only inside the bytes it has: each prefix lies in
// a buffer of its own length, so the sanitizer sees a read past it.
TEST(TextureMaker, RefusesEveryCutOfAFile)
{
    for (const orvtest::TextureCase& whole : orvtest::TextureCases()) {
        SCOPED_TRACE(whole.name);
        const bool runLength = whole.name.find("run-length") != std::string::npos;
        for (size_t length = 0; length < whole.image.size(); ++length) {
            const Bytes cut(whole.image.begin(), whole.image.begin() + length);
            const std::optional<Texture> texture = MakeTexture(cut);
            // A cut run-length image may still be coded as far as its runs reach; it is then
            // made at its stated size from what is there.
            if (runLength && texture) {
                EXPECT_EQ(texture->width, whole.width);
                continue;
            }
            EXPECT_FALSE(texture) << "cut at " << length;
        }
    }
}

Bytes Patched(Bytes file, size_t at, uint32_t value)
{
    orvtest::PutU32le(file, at, value);
    return file;
}

TEST(TextureMaker, RefusesDamagedAndForeignFiles)
{
    const Bytes dds = orvtest::DdsFile(orvtest::DdsArgb8, 4, 4, 1, Bytes(64, 0xAB));
    const Bytes dxt = orvtest::DdsFile(orvtest::DdsDxt1, 4, 4, 1, orvtest::SolidDxt1Block(1));
    auto tga = [](uint16_t width, uint16_t height, uint8_t type, uint8_t bits, size_t body) {
        Bytes file = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        orvtest::AppendU16le(file, width);
        orvtest::AppendU16le(file, height);
        file.push_back(bits);
        file.push_back(0x20);
        file.resize(file.size() + body, 0);
        return file;
    };
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"nothing", {}},
        {"junk", Bytes(40, 0x5A)},
        {"DDS with a wrong header size", Patched(dds, orvtest::DdsHeaderSizeAt, 123)},
        {"DDS with a wrong pixel format size", Patched(dds, orvtest::DdsPixelFormatSizeAt, 0)},
        {"DDS of width 0", Patched(dds, orvtest::DdsWidthAt, 0)},
        {"DDS of the widest sides",
         Patched(Patched(dds, orvtest::DdsWidthAt, 0xFFFFFFFF), orvtest::DdsHeightAt, 0xFFFFFFFF)},
        {"DDS wider than a texture can be", Patched(dds, orvtest::DdsWidthAt, 8193)},
        {"DDS stating every possible level",
         Patched(Patched(dxt, 8, 0x21007), orvtest::DdsMipCountAt, 0xFFFFFFFF)},
        {"DDS cube map", Patched(dds, orvtest::DdsCaps2At, 0xFE00)},
        {"DDS volume", Patched(dds, orvtest::DdsCaps2At, 0x200000)},
        {"DDS with an extended header", Patched(dxt, orvtest::DdsFourCcAt, 0x30315844)},
        {"DDS of premultiplied blocks", Patched(dxt, orvtest::DdsFourCcAt, 0x32545844)},
        {"DDS with the channels in another order",
         orvtest::DdsFile({0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 4, 4, 1,
                          Bytes(64, 0))},
        {"DDS of luminance",
         orvtest::DdsFile({0x20000, 0, 8, 0xFF, 0, 0, 0}, 4, 4, 1, Bytes(16, 0))},
        {"TGA of 4096 x 4096 in 100 bytes", tga(4096, 4096, 2, 32, 100)},
        {"run-length TGA of 4096 x 4096 in 100 bytes", tga(4096, 4096, 10, 32, 100)},
        {"TGA wider than a texture can be", tga(8193, 1, 2, 32, 8193 * 4)},
        {"TGA of width 0", tga(0, 1, 2, 32, 4)},
        {"16-bit TGA", tga(2, 2, 2, 16, 8)},
        {"colour-mapped TGA", tga(2, 2, 1, 8, 4)},
        {"grey TGA", tga(2, 2, 3, 8, 4)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(MakeTexture(c.file)) << c.name;
}

}  // namespace
}  // namespace orvkit::formats
