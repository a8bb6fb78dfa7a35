/*
 * Turns texels or blocks into whole DDS and TGA files in memory. Both builders append a fixed
 * header and then the pixel data: DdsFile copies the data as given, while TgaFile first puts the
 * rows in the order its origin asks for and may then pack them. ArgbTexels and RgbTexels make the
 * texel bytes that callers pass in. DdsFile compares no sizes, so its header can state more or
 * less than the data holds.
 */
#include "support/texture_files.h"

#include <algorithm>

namespace orvtest {

Bytes DdsFile(const DdsPixels& pixels, uint32_t width, uint32_t height, uint32_t mipCount,
              const Bytes& data)
{
    Bytes file = FromText("DDS ");
    AppendU32le(file, 124);
    // 0x1007 marks the caps, height, width and pixel format as present; 0x20000 adds the level
    // count.
    AppendU32le(file, 0x1007 | (mipCount ? 0x20000 : 0));
    AppendU32le(file, height);
    AppendU32le(file, width);
    AppendU32le(file, 0);  // pitch: readers size levels themselves
    AppendU32le(file, 0);  // depth
    AppendU32le(file, mipCount);
    // Eleven reserved words, which put the pixel format at 76.
    file.resize(file.size() + 44, 0);
    AppendU32le(file, 32);
    AppendU32le(file, pixels.flags);
    AppendU32le(file, pixels.fourCc);
    AppendU32le(file, pixels.bitCount);
    AppendU32le(file, pixels.red);
    AppendU32le(file, pixels.green);
    AppendU32le(file, pixels.blue);
    AppendU32le(file, pixels.alpha);
    // The mipmap and complex bits need a second level, so a count of 1 sets only the header flag
    // above.
    AppendU32le(file, 0x1000 | (mipCount > 1 ? 0x400008 : 0));
    file.resize(file.size() + 16, 0);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

namespace {

// Packets of one texel repeated (head 0x80 | count - 1), or of texels taken as they are
// (head count - 1), at most 128 texels each.
Bytes RunLengthCoded(const Bytes& texels, size_t texelBytes)
{
    const size_t count = texels.size() / texelBytes;
    auto same = [&](size_t a, size_t b) {
        return std::equal(texels.begin() + a * texelBytes, texels.begin() + (a + 1) * texelBytes,
                          texels.begin() + b * texelBytes);
    };
    Bytes out;
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run > 1) {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), texels.begin() + i * texelBytes,
                       texels.begin() + (i + 1) * texelBytes);
            i += run;
            continue;
        }
        size_t raw = 1;
        // Stops before a texel that equals its successor, so that the pair opens a run packet: A A
        // A B C gives 0x82 A, then 0x01 B C.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        out.insert(out.end(), texels.begin() + i * texelBytes,
                   texels.begin() + (i + raw) * texelBytes);
        i += raw;
    }
    return out;
}

}  // namespace

Bytes TgaFile(uint16_t width, uint16_t height, uint8_t bits, TgaOrigin origin, bool runLength,
              const Bytes& texels)
{
    Bytes file = {0, 0, static_cast<uint8_t>(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendU16le(file, width);
    AppendU16le(file, height);
    file.push_back(bits);
    const uint8_t alphaBits = bits == 32 ? 8 : 0;
    // The low bits count the alpha bits and 0x20 says top row first: 0x28 for 32 bits from the
    // top, 0 for 24 bits from the bottom.
    file.push_back(static_cast<uint8_t>(alphaBits | (origin == TgaOrigin::TopLeft ? 0x20 : 0)));
    const size_t texelBytes = bits / 8;
    const size_t rowBytes = size_t{width} * texelBytes;
    Bytes stored;
    for (size_t row = 0; row < height; ++row) {
        // From the bottom, a height of 3 takes rows 2, 1, 0. The texels must fill every row, as
        // the range is not checked.
        const size_t from = origin == TgaOrigin::TopLeft ? row : height - 1 - row;
        stored.insert(stored.end(), texels.begin() + from * rowBytes,
                      texels.begin() + (from + 1) * rowBytes);
    }
    const Bytes body = runLength ? RunLengthCoded(stored, texelBytes) : stored;
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// 0x80FF0011 becomes the bytes 11 00 FF 80.
Bytes ArgbTexels(const std::vector<uint32_t>& texels)
{
    Bytes out;
    for (const uint32_t texel : texels)
        AppendU32le(out, texel);
    return out;
}

Bytes RgbTexels(const std::vector<uint32_t>& texels)
{
    Bytes out;
    for (const uint32_t texel : texels)
        out.insert(out.end(), {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                               static_cast<uint8_t>(texel >> 16)});
    return out;
}

}  // namespace orvtest
