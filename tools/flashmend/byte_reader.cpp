/*
 * Reads multi-byte values, texts and nested ranges inside the reader's bounds; a failed read
 * throws before the position moves.
 */
#include "byte_reader.h"

#include <algorithm>

namespace flashmend {

void ByteReader::Overrun()
{
    throw MalformedMovie("a record runs past the end of its container");
}

uint32_t ByteReader::U32()
{
    Require(4);
    uint32_t value = 0;
    // The highest byte is taken first, so the stored order is little-endian: 01 02 00 00 gives
    // 513.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | data_[position_ + i];
    position_ += 4;
    return value;
}

std::span<const uint8_t> ByteReader::Text()
{
    // The search is bounded by end_, not by data_, so a later record's zero cannot end this text.
    auto first = data_.begin() + static_cast<std::ptrdiff_t>(position_);
    auto last = data_.begin() + static_cast<std::ptrdiff_t>(end_);
    auto zero = std::find(first, last, uint8_t{0});
    if (zero == last)
        throw MalformedMovie("a text has no terminating zero inside its record");
    return Take(static_cast<size_t>(zero - first) + 1);
}

ByteReader ByteReader::Sub(size_t count)
{
    Require(count);
    ByteReader sub(data_, position_, position_ + count);
    position_ += count;
    return sub;
}

}  // namespace flashmend
