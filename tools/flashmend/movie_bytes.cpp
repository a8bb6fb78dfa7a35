/*
 * Supplies the less common paths of the bounded reader and the growing output buffer: refusal of
 * reads past the end, texts with their zero, sub-readers with absolute positions, and
 * reallocation.
 */
#include "movie_bytes.h"

#include <new>
#include <string_view>

namespace orvkit::tools {

void MovieReader::Overrun()
{
    throw MalformedMovie("a record runs past the end of its container");
}

std::span<const uint8_t> MovieReader::Text()
{
    const uint8_t* start = bytes_.here();
    std::string_view text;
    if (!bytes_.cstring(text))
        throw MalformedMovie("a text has no terminating zero inside its record");
    return {start, text.size() + 1};
}

MovieReader MovieReader::Sub(size_t count)
{
    // Taken before the bytes are stepped over, so the new reader's origin is where its range
    // begins.
    const size_t start = position();
    base::ByteReader part;
    if (!bytes_.sub(count, part))
        Overrun();
    return MovieReader(part, start);
}

void MovieWriter::Grow(size_t count)
{
    // Checked by subtraction, so that size_ + count below cannot wrap.
    if (count > SIZE_MAX / 2 - size_)
        throw std::bad_alloc();
    const size_t capacity = std::max({size_ + count, 2 * capacity_, size_t{4096}});
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace orvkit::tools
