#pragma once
// Builds the byte fixtures of the flashmend tests: hexadecimal text, tags and whole movies.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace orvkit::tools {

using Bytes = std::vector<uint8_t>;

// "96 02 00 08 05" -> the five bytes; spaces are ignored.
Bytes Hex(std::string_view text);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Repeat(const Bytes& part, size_t times);
Bytes U16(uint16_t value);
Bytes U32(uint32_t value);
// The text's bytes and its terminating zero.
Bytes Text(std::string_view text);

// A tag with the short header when its body is below 63 bytes, the long one otherwise.
Bytes Tag(uint16_t code, const Bytes& body);
// A tag with the long header whatever its length.
Bytes LongTag(uint16_t code, const Bytes& body);

// The 9-byte frame rectangle of a 550 x 400 pixel movie (15-bit fields).
Bytes StandardRect();

// An uncompressed movie: header with the right file length, the rectangle, frame rate 12,
// one frame, then the tags.
Bytes Movie(uint8_t version, const Bytes& tags, const Bytes& rect = StandardRect());
// The same movie as a CWS file.
Bytes Compress(const Bytes& movie);

}  // namespace orvkit::tools
