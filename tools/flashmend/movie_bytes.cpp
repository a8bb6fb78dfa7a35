#include "movie_bytes.h"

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
    const size_t start = position();
    base::ByteReader part;
    if (!bytes_.sub(count, part))
        Overrun();
    return MovieReader(part, start);
}

}  // namespace orvkit::tools
