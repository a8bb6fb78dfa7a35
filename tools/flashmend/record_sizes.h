#pragma once
// Lengths of the bit-packed SWF records that the tag rewriter copies without decoding.

#include <cstddef>
#include <cstdint>

#include "movie_bytes.h"

namespace orvkit::tools {

// Reads bit fields most significant bit first, taking a new byte when the current one is spent.
class BitReader {
public:
    explicit BitReader(MovieReader bytes) : bytes_(bytes) {}
    uint32_t ReadBits(unsigned count);

private:
    MovieReader bytes_;
    uint8_t current_ = 0;
    unsigned unread_ = 0;
};

// Each measures the record that starts at `at` (on a byte boundary) and returns its length in
// bytes; a record that would run past the reader's end is refused.
size_t MatrixSize(MovieReader at);
size_t CxformWithAlphaSize(MovieReader at);
size_t RectSize(MovieReader at);

}  // namespace orvkit::tools
