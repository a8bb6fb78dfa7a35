/*
 * Measures bit-packed records by reading their stored field widths, adding up the bits and
 * rounding up to whole bytes. Each size function takes its reader by value, so the caller's
 * position does not move and stepping over the record is left to the caller.
 */
#include "record_sizes.h"

namespace orvkit::tools {
namespace {

size_t WholeBytes(size_t bits)
{
    return (bits + 7) / 8;
}

// Reads the fields so that a record that leaves its container is refused, not only measured.
size_t SkipFields(BitReader& bits, unsigned count, unsigned width)
{
    for (unsigned i = 0; i < count; ++i)
        bits.ReadBits(width);
    return size_t{count} * width;
}

}  // namespace

uint32_t BitReader::ReadBits(unsigned count)
{
    uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (unread_ == 0) {
            current_ = bytes_.U8();
            unread_ = 8;
        }
        --unread_;
        // Bits leave each byte from the top: reading 3 bits from 0xB0 gives binary 101, which is
        // 5.
        value = value << 1 | ((current_ >> unread_) & 1u);
    }
    return value;
}

size_t MatrixSize(MovieReader at)
{
    BitReader bits(at);
    size_t total = 0;
    for (int part = 0; part < 2; ++part) {  // scale, then rotate: a flag and optional fields
        ++total;
        if (bits.ReadBits(1)) {
            unsigned width = bits.ReadBits(5);
            total += 5 + SkipFields(bits, 2, width);
        }
    }
    unsigned translate = bits.ReadBits(5);
    total += 5 + SkipFields(bits, 2, translate);
    return WholeBytes(total);
}

size_t CxformWithAlphaSize(MovieReader at)
{
    BitReader bits(at);
    bool addTerms = bits.ReadBits(1) != 0;
    bool multiplyTerms = bits.ReadBits(1) != 0;
    unsigned width = bits.ReadBits(4);
    // Two flags and the 4-bit width. With both sets of terms at width 8 the total is 6 + 32 + 32 =
    // 70 bits, or 9 bytes.
    size_t total = 6;
    if (multiplyTerms)
        total += SkipFields(bits, 4, width);
    if (addTerms)
        total += SkipFields(bits, 4, width);
    return WholeBytes(total);
}

size_t RectSize(MovieReader at)
{
    BitReader bits(at);
    // The largest width, 31, gives 5 + 4 * 31 = 129 bits, or 17 bytes.
    unsigned width = bits.ReadBits(5);
    return WholeBytes(5 + SkipFields(bits, 4, width));
}

}  // namespace orvkit::tools
