/*
 * Assembles test movies byte by byte in memory. Small pieces from hexadecimal text and
 * little-endian numbers are joined into tags, the tags into an uncompressed movie with a matching
 * length, and that movie can then be packed. Values are returned by copy, so callers may alter
 * them freely.
 */
#include "swf_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace orvkit::tools {

Bytes Hex(std::string_view text)
{
    Bytes bytes;
    // Holds the first digit of a pair, or -1 between pairs. Spaces do not reset it.
    int high = -1;
    for (char c : text) {
        if (c == ' ')
            continue;
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            throw std::invalid_argument("not a hexadecimal digit");
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit without its partner is an error, so a typing slip in a fixture cannot pass as a
    // shorter one.
    if (high >= 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Repeat(const Bytes& part, size_t times)
{
    Bytes all;
    for (size_t i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes U16(uint16_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

Bytes U32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

Bytes Text(std::string_view text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The code sits above six bits of length, so it must be below 1024. Code 12 with 9 bytes gives
// 0x0309, stored as 09 03.
Bytes Tag(uint16_t code, const Bytes& body)
{
    if (body.size() >= 63)
        return LongTag(code, body);
    return Cat({U16(static_cast<uint16_t>(code << 6 | body.size())), body});
}

Bytes LongTag(uint16_t code, const Bytes& body)
{
    return Cat({U16(static_cast<uint16_t>(code << 6 | 0x3F)),
                U32(static_cast<uint32_t>(body.size())), body});
}

Bytes StandardRect()
{
    // 78 begins with 01111, fields of 15 bits; they hold 0, 11000, 0 and 8000 twentieths of a
    // pixel.
    return Hex("78 00 05 5F 00 00 0F A0 00");
}

// The rate is 8.8 fixed point, 0x0C00 for 12. This is set up at program start, so Movie must not
// be called from another file's static initialisers.
static const Bytes kFrameRateAndCount = {0x00, 0x0C, 0x01, 0x00};

Bytes Movie(uint8_t version, const Bytes& tags, const Bytes& rect)
{
    Bytes file = Hex("46 57 53");
    file.push_back(version);
    // For example 8 + 9 + 4 + 15 = 36 with the standard rectangle.
    Bytes length = U32(static_cast<uint32_t>(8 + rect.size() + 4 + tags.size()));
    for (const Bytes* part :
         std::initializer_list<const Bytes*>{&length, &rect, &kFrameRateAndCount, &tags})
        file.insert(file.end(), part->begin(), part->end());
    return file;
}

// Needs at least 8 bytes: these stay unpacked, and their length field keeps the uncompressed size.
Bytes Compress(const Bytes& movie)
{
    // Goes in as the buffer's capacity and comes back as the packed size.
    uLongf packedLength = compressBound(static_cast<uLong>(movie.size() - 8));
    Bytes packed(packedLength);
    if (compress(packed.data(), &packedLength, movie.data() + 8,
                 static_cast<uLong>(movie.size() - 8)) != Z_OK)
        throw std::runtime_error("compress failed");
    packed.resize(packedLength);
    packed.insert(packed.begin(), movie.begin(), movie.begin() + 8);
    packed[0] = 'C';
    return packed;
}

}  // namespace orvkit::tools
