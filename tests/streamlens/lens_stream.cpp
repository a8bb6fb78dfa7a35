/*
 * Builds a sample stream in memory and, separately, the bytes its saved entries should have, so
 * that a test can compare them with real output. The sky picture and the rock and plain cases feed
 * both sides: their images go into the stream behind a 12-byte prefix, and their texels or levels
 * go behind a DDS header here. The sound's instance data, side file and WAV samples are written
 * out separately and must be changed together. Nothing touches the disk.
 */
#include "streamlens/lens_stream.h"

#include "support/texture_files.h"
#include "texture/texture_cases.h"

#include <algorithm>
#include <stdexcept>

namespace orvtest {
namespace {

constexpr uint32_t TextureType = 0x21E727DA;
constexpr uint32_t ContainerType = 0xF0F08712;
constexpr uint32_t AudioType = 0x166B084D;
constexpr uint32_t ObjectType = 0x942FFF2D;

Bytes Prefixed(const Bytes& image)
{
    // The text is 11 bytes long and the zero makes it 12, so the image starts at offset 12.
    Bytes data = FromText("prefix-12by");
    data.push_back(0);
    data.insert(data.end(), image.begin(), image.end());
    return data;
}

const TextureCase& Case(const std::string& name)
{
    // Built on the first call and kept for the whole run, so the returned references stay valid.
    static const std::vector<TextureCase> cases = TextureCases();
    for (const TextureCase& c : cases)
        if (c.name == name)
            return c;
    // A misspelt or renamed case stops the test here instead of comparing against the wrong image.
    throw std::logic_error("no texture case " + name);
}

const char* const Rock = "32-bit TGA 3 x 2 from the top";
const char* const Plain = "DDS DXT1 8 x 8 with all its levels";

// Our writer's header for a texture, worked out field by field: flags, pitch or linear size,
// level count, pixel format and caps.
Bytes DdsHeader(uint32_t flags, uint32_t height, uint32_t width, uint32_t pitch, uint32_t levels,
                uint32_t pixelFlags, uint32_t fourCc, uint32_t bits, uint32_t red, uint32_t green,
                uint32_t blue, uint32_t alpha, uint32_t caps)
{
    // The parts add up to 128 bytes: 4 of magic, 28 for seven words, 44 of zeros, 36 for nine
    // words and 16 of zeros. Height comes before width, in the parameters as in the file.
    Bytes file = FromText("DDS ");
    for (const uint32_t word : {124u, flags, height, width, pitch, 0u, levels})
        AppendU32le(file, word);
    file.resize(file.size() + 44, 0);
    for (const uint32_t word : {32u, pixelFlags, fourCc, bits, red, green, blue, alpha, caps})
        AppendU32le(file, word);
    file.resize(file.size() + 16, 0);
    return file;
}

// Appends the levels in their stored order, largest first for a DDS file. Each level of the case
// must hold a value, as it is dereferenced without a check.
Bytes WithLevels(Bytes file, const TextureCase& texture)
{
    for (const std::optional<Bytes>& level : texture.levels)
        file.insert(file.end(), level->begin(), level->end());
    return file;
}

// One mono block: every sub-block q starts from the seeds 0x1210 + q * 0x100 and 0x0320 with
// filter 0 and shift 8; the rows are zero but for the high nibble 1 of row 0's byte for
// sub-block 0, which gives (1 << 28 >> 8) + 128 >> 8 = 0x1000 as its sample 2.
Bytes HumSideFile()
{
    Bytes side = {4, 0};
    side.resize(16, 0);
    for (uint8_t q = 0; q < 4; ++q)
        side.insert(side.end(), {0x10, static_cast<uint8_t>(0x12 + q), 0x20, 0x03});
    side.resize(side.size() + 60, 0);
    // Row 0 starts after the 16-byte file header and the 16 bytes of seeds, and its first byte
    // belongs to sub-block 0.
    side[16 + 16] = 0x10;
    return side;
}

// 200 x 120 texels: red grows to the right, green downwards, blue in checks of 8.
constexpr uint32_t SkyWidth = 200, SkyHeight = 120;
uint32_t SkyTexel(uint32_t x, uint32_t y)
{
    // Red reaches 199 and green 238, so neither spills into the next channel. Texel (9, 3) is
    // 0x0906FF: 9 / 8 + 3 / 8 is 1, which is odd, so blue is 0xFF.
    return x << 16 | (y * 2) << 8 | (((x / 8 + y / 8) & 1) ? 0xFF : 0x40);
}

Bytes SkyTga()
{
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < SkyHeight; ++y)
        for (uint32_t x = 0; x < SkyWidth; ++x)
            texels.push_back(SkyTexel(x, y));
    return TgaFile(SkyWidth, SkyHeight, 24, TgaOrigin::BottomLeft, false, RgbTexels(texels));
}

Bytes HumInstance()
{
    Bytes data(40, 0);
    // One block holds 4 sub-blocks of 32 samples, which makes the 128 frames.
    PutU32le(data, 12, 128);    // frames
    PutU32le(data, 16, 22050);  // rate
    data[28] = 1;               // channels
    return data;
}

}  // namespace

StreamBuilder LensStream()
{
    StreamBuilder stream;
    // The script tests select by position, so the order matters, not the ids: this entry has id 9
    // and is listed as 0.
    stream.Add({.typeId = TextureType,
                .instanceId = 9,
                .name = "Texture:sky",
                .data = Prefixed(SkyTga())});
    stream.Add({.typeId = TextureType,
                .instanceId = 1,
                .typeHash = 0x11,
                .instanceHash = 0x21,
                .name = "Texture:rock",
                .data = Prefixed(Case(Rock).image)});
    stream.Add(
        {.typeId = ContainerType, .instanceId = 2, .name = "Container:tank", .data = Bytes(16, 0)});
    stream.Add({.typeId = AudioType,
                .instanceId = 3,
                .typeHash = 0x13,
                .instanceHash = 0x23,
                .name = "Sound:hum",
                .data = HumInstance(),
                .cdata = HumSideFile()});
    stream.Add({.typeId = TextureType,
                .instanceId = 4,
                .name = "plain",
                .data = Prefixed(Case(Plain).image)});
    // Longer than the prefix, so it gets past a length check and has to fail as an image.
    stream.Add({.typeId = TextureType,
                .instanceId = 5,
                .name = "Texture:junk",
                .data = Prefixed(Bytes(40, 0x5A))});
    stream.Add({.typeId = TextureType,
                .instanceId = 6,
                .name = "Texture:stub",
                .data = FromText("short")});
    stream.Add({.typeId = ObjectType, .instanceId = 7, .name = "Object:tank", .data = Bytes(8, 0)});
    stream.Add({.typeId = TextureType, .instanceId = 8, .name = "Texture:empty"});
    return stream;
}

Bytes SkyImage()
{
    return SkyTga();
}

Bytes SkyDds()
{
    // X8R8G8B8 of 256 x 128, nine levels; each level is the top-left corner of level 0, the
    // image with transparent black around it.
    Bytes file =
        DdsHeader(0x2100F, 128, 256, 1024, 9, 0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, 0x401008);
    for (uint32_t level = 0; level < 9; ++level) {
        // The height reaches 1 at level 7, and without the lower bound level 8 would be 1 x 0 and
        // lose its texel.
        const uint32_t width = std::max(1u, 256u >> level), height = std::max(1u, 128u >> level);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                AppendU32le(file, x < SkyWidth && y < SkyHeight ? SkyTexel(x, y) : 0);
    }
    return file;
}

Bytes RockDds()
{
    // The 3 x 2 image is widened to 4 x 2, so the pitch is 4 * 4 = 16 and the levels are 4 x 2, 2
    // x 1 and 1 x 1.
    return WithLevels(
        DdsHeader(0x2100F, 2, 4, 16, 3, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x401008),
        Case(Rock));
}

Bytes PlainDds()
{
    // Here the fifth word is the size of level 0, not a pitch: 2 x 2 blocks of 8 bytes make 32.
    // The four-character code reads "DXT1" in little-endian order.
    return WithLevels(DdsHeader(0xA1007, 8, 8, 32, 4, 0x4, 0x31545844, 0, 0, 0, 0, 0, 0x401008),
                      Case(Plain));
}

Bytes HumWav()
{
    Bytes wav = FromText("RIFF");
    // Counts what follows this field: 36 bytes of headers and 128 frames of 2 bytes.
    AppendU32le(wav, 36 + 256);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendU32le(wav, 16);
    AppendU16le(wav, 1);      // PCM
    AppendU16le(wav, 1);      // channels
    AppendU32le(wav, 22050);  // rate
    AppendU32le(wav, 44100);  // bytes per second
    AppendU16le(wav, 2);      // block align
    AppendU16le(wav, 16);     // bits
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    AppendU32le(wav, 256);
    for (uint16_t q = 0; q < 4; ++q) {
        for (int k = 0; k < 32; ++k) {
            // The two seeds come out first as samples 0 and 1, and the single nonzero nibble gives
            // sample 2 of the first sub-block.
            const uint16_t sample = k == 0             ? 0x1210 + q * 0x100
                                    : k == 1           ? 0x0320
                                    : k == 2 && q == 0 ? 0x1000
                                                       : 0;
            AppendU16le(wav, sample);
        }
    }
    return wav;
}

}  // namespace orvtest
