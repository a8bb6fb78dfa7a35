// The decoder of packed archive entries. Each command first copies L literal bytes that follow
// its own bytes, then copies N bytes from D bytes back in the output, byte-forward, so a
// distance shorter than the length repeats the last D bytes.
#include "mub_unpack.h"

#include <algorithm>
#include <cstring>

namespace orvkit {

namespace {

constexpr uint32_t PackedMask = 0x3EFF;
constexpr uint32_t PackedSignature = 0x10FB;
constexpr uint32_t WideSizes = 0x8000;   // sizes are 4 bytes wide, else 3
constexpr uint32_t SecondSize = 0x0100;  // a second size follows the first; skipped

// The most output per input byte: form 3 yields 1,028 bytes from 4 command bytes.
constexpr uint64_t MostOutputPerByte = 257;

uint32_t HeaderLength(uint32_t headerWord)
{
    uint32_t width = (headerWord & WideSizes) ? 4 : 3;
    return 2 + width + ((headerWord & SecondSize) ? width : 0);
}

// Copies length bytes from distance bytes back, with the effect of a byte-forward copy: the
// copied span is periodic in distance, so each piece may reach twice as far back as the last.
// room is what the output holds from to on (at least length). Bytes written past length are
// overwritten by later commands or by the zeroing of the tail.
inline void CopyBack(uint8_t* to, size_t distance, size_t length, size_t room)
{
    if (distance >= 8 && length <= 16 && room >= 16) {
        std::memcpy(to, to - distance, 8);
        std::memcpy(to + 8, to - distance + 8, 8);
        return;
    }
    if (distance == 1) {
        std::memset(to, to[-1], length);
        return;
    }
    while (length > 0) {
        size_t piece = std::min(length, distance);
        std::memcpy(to, to - distance, piece);
        to += piece;
        length -= piece;
        distance += distance;
    }
}

// Copies the up to three literals of a copy command; four bytes at once where both sides have
// room, the extra one being overwritten by the copy that follows.
inline void CopyShortLiterals(uint8_t* to, size_t toRoom, const uint8_t* from, size_t fromRoom,
                              size_t count)
{
    if (toRoom >= 4 && fromRoom >= 4)
        std::memcpy(to, from, 4);
    else
        std::memcpy(to, from, count);
}

}  // namespace

uint32_t ReadMsbFirst(const uint8_t* bytes, int n)
{
    if (n < 1 || n > 4)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = value << 8 | bytes[i];
    return value;
}

uint32_t GetUnpackedSize(const uint8_t* bytes, uint32_t available)
{
    if (available < 2)
        return 0;
    uint32_t headerWord = ReadMsbFirst(bytes, 2);
    if ((headerWord & PackedMask) != PackedSignature || available < HeaderLength(headerWord))
        return 0;
    return ReadMsbFirst(bytes + 2, (headerWord & WideSizes) ? 4 : 3);
}

uint64_t LargestUnpackedSize(uint32_t packedSize)
{
    return MostOutputPerByte * packedSize;
}

bool UnpackEntryData(const uint8_t* packed, uint32_t packedSize, uint8_t* output,
                     uint32_t outputSize)
{
    size_t in = packedSize < 2 ? packedSize : HeaderLength(ReadMsbFirst(packed, 2));
    size_t out = 0;
    bool ok = false;

    while (in < packedSize) {
        uint32_t b0 = packed[in];
        size_t commandLength;
        size_t literals;
        size_t distance = 0;
        size_t length = 0;
        bool stop = false;
        if (b0 < 0x80) {
            commandLength = 2;
            if (packedSize - in < commandLength)
                break;
            uint32_t b1 = packed[in + 1];
            literals = b0 & 3;
            distance = ((b0 & 0x60) << 3) + b1 + 1;
            length = ((b0 >> 2) & 7) + 3;
        } else if (b0 < 0xC0) {
            commandLength = 3;
            if (packedSize - in < commandLength)
                break;
            uint32_t b1 = packed[in + 1];
            uint32_t b2 = packed[in + 2];
            literals = b1 >> 6;
            distance = ((b1 & 0x3F) << 8) + b2 + 1;
            length = (b0 & 0x3F) + 4;
        } else if (b0 < 0xE0) {
            commandLength = 4;
            if (packedSize - in < commandLength)
                break;
            uint32_t b1 = packed[in + 1];
            uint32_t b2 = packed[in + 2];
            uint32_t b3 = packed[in + 3];
            literals = b0 & 3;
            distance = ((b0 & 0x10) << 12) + (b1 << 8) + b2 + 1;
            length = ((b0 & 0x0C) << 6) + b3 + 5;
        } else if (b0 < 0xFC) {
            commandLength = 1;
            literals = (b0 & 0x1F) * 4 + 4;
        } else {
            commandLength = 1;
            literals = b0 & 3;
            stop = true;
        }
        in += commandLength;

        if (literals > packedSize - in || literals > outputSize - out)
            break;
        if (length > 0) {
            CopyShortLiterals(output + out, outputSize - out, packed + in, packedSize - in,
                              literals);
            in += literals;
            out += literals;
            if (distance > out || length > outputSize - out)
                break;
            CopyBack(output + out, distance, length, outputSize - out);
            out += length;
        } else {
            std::memcpy(output + out, packed + in, literals);
            in += literals;
            out += literals;
        }
        if (stop) {
            ok = true;
            break;
        }
    }
    std::memset(output + out, 0, outputSize - out);
    return ok;
}

}  // namespace orvkit
