// The DDS file of a texture: its header worked out field by field, its levels in order, and
// what readers outside the project make of it.
#include "formats/texture/dds_file.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvkit::formats {
namespace {

using orvtest::Bytes;

Texture Filled(TextureFormat format, uint32_t width, uint32_t height, uint32_t levels)
{
    Texture texture{format, width, height, {}};
    for (uint32_t level = 0; level < levels; ++level) {
        const LevelExtent extent = LevelExtentOf(width, height, level);
        texture.levels.emplace_back(LevelByteSize(format, extent.width, extent.height),
                                    static_cast<uint8_t>(0x10 + level));
    }
    return texture;
}

struct HeaderCase {
    const char* name;
    Texture texture;
    size_t fileSize;
    // The words at 8 (flags), 12 (height), 16 (width), 20 (pitch or linear size), 28 (level
    // count), 80 (pixel flags), 84 (four-character code), 88 (bits), 92 to 104 (red, green,
    // blue and alpha masks) and 108 (caps).
    uint32_t flags, height, width, pitch, levels, pixelFlags, fourCc, bits, red, green, blue, alpha,
        caps;
};

std::vector<HeaderCase> HeaderCases()
{
    return {
        // 4 x 2, 2 x 1 and 1 x 1 texels of 4 bytes: 32 + 8 + 4 after the 128-byte head.
        {"A8R8G8B8 4 x 2, three levels", Filled(TextureFormat::A8R8G8B8, 4, 2, 3), 128 + 44,
         0x2100F, 2, 4, 16, 3, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x401008},
        {"X8R8G8B8 1 x 1, one level", Filled(TextureFormat::X8R8G8B8, 1, 1, 1), 128 + 4, 0x2100F, 1,
         1, 4, 1, 0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, 0x1000},
        // 2 x 1 texels of 2 bytes, then 1 x 1.
        {"R5G6B5 2 x 1, two levels", Filled(TextureFormat::R5G6B5, 2, 1, 2), 128 + 6, 0x2100F, 1, 2,
         4, 2, 0x40, 0, 16, 0xF800, 0x07E0, 0x1F, 0, 0x401008},
        // 4 x 2 blocks of 8 bytes, then 2 x 1 blocks, then one block for each of 4 x 2, 2 x 1
        // and 1 x 1: 64 + 16 + 8 + 8 + 8.
        {"DXT1 16 x 8, five levels", Filled(TextureFormat::Dxt1, 16, 8, 5), 128 + 104, 0xA1007, 8,
         16, 64, 5, 0x4, 0x31545844, 0, 0, 0, 0, 0, 0x401008},
        {"DXT5 4 x 4, three levels", Filled(TextureFormat::Dxt5, 4, 4, 3), 128 + 48, 0xA1007, 4, 4,
         16, 3, 0x4, 0x35545844, 0, 0, 0, 0, 0, 0x401008},
    };
}

uint32_t Word(const std::vector<uint8_t>& file, size_t at)
{
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24;
}

TEST(DdsWriter, WritesTheHeaderAndEveryLevel)
{
    for (const HeaderCase& c : HeaderCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = WriteDds(c.texture);
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
        const std::pair<size_t, uint32_t> words[] = {
            {4, 124},      {8, c.flags},   {12, c.height}, {16, c.width},      {20, c.pitch},
            {24, 0},       {28, c.levels}, {76, 32},       {80, c.pixelFlags}, {84, c.fourCc},
            {88, c.bits},  {92, c.red},    {96, c.green},  {100, c.blue},      {104, c.alpha},
            {108, c.caps}, {112, 0},       {116, 0},       {120, 0},           {124, 0},
        };
        for (const auto& [at, value] : words)
            EXPECT_EQ(Word(file, at), value) << "at " << at;
        for (size_t at = 32; at < 76; at += 4)
            EXPECT_EQ(Word(file, at), 0u) << "at " << at;
        size_t at = 128;
        for (const std::vector<uint8_t>& level : c.texture.levels) {
            EXPECT_TRUE(std::equal(level.begin(), level.end(), file.begin() + at));
            at += level.size();
        }
    }
}

TEST(DdsWriter, ReadsBackAsTheSameTexture)
{
    for (const HeaderCase& c : HeaderCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = WriteDds(c.texture);
        const std::optional<DdsImage> image = ReadDds(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, c.texture.format);
        EXPECT_EQ(image->width, c.texture.width);
        EXPECT_EQ(image->height, c.texture.height);
        ASSERT_EQ(image->levels.size(), c.texture.levels.size());
        for (size_t level = 0; level < image->levels.size(); ++level)
            EXPECT_TRUE(std::ranges::equal(image->levels[level], c.texture.levels[level]));
    }
}

#ifndef _WIN32
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    return text;
}

// ImageMagick reads the size and the coding of the first level; the texture tools' header
// dump reads the level count.
TEST(DdsWriter, OtherReadersSeeTheSizeFormatAndLevels)
{
    const struct {
        const char* name;
        Texture texture;
        std::string identified;
    } cases[] = {
        {"A8R8G8B8", Filled(TextureFormat::A8R8G8B8, 4, 2, 3), "DDS 4x2 None"},
        {"X8R8G8B8", Filled(TextureFormat::X8R8G8B8, 8, 4, 4), "DDS 8x4 None"},
        {"DXT1", Filled(TextureFormat::Dxt1, 16, 8, 5), "DDS 16x8 DXT1"},
        {"DXT5", Filled(TextureFormat::Dxt5, 4, 4, 3), "DDS 4x4 DXT5"},
    };
    orvtest::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".dds");
        orvtest::WriteFile(path, WriteDds(c.texture));
        EXPECT_EQ(Output("identify -format '%m %wx%h %C' '" + path + "'"), c.identified);
        const std::string header = Output("nvddsinfo '" + path + "'");
        EXPECT_NE(header.find("Mipmap count: " + std::to_string(c.texture.levels.size()) + "\n"),
                  std::string::npos)
            << header;
    }
}
#endif

}  // namespace
}  // namespace orvkit::formats
