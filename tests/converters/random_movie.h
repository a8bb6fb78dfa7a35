// Movies built through the library's model and writer, for round trips.
#ifndef CONVERTERS_RANDOM_MOVIE_H
#define CONVERTERS_RANDOM_MOVIE_H

#include <orvkit/orvkit.h>

#include <cstdint>
#include <memory>

namespace converters_test {

struct RandomMovieOptions {
    uint32_t seed = 1;
    // Only what the description carries, with floats that six decimals print exactly, so that a
    // rebuilt movie is byte for byte the original.
    bool canonical = false;
    // Texts of ASCII and UTF-8 only; otherwise also 8-bit bytes of other encodings.
    bool utf8Texts = true;
};

std::unique_ptr<Movie> RandomMovie(const RandomMovieOptions& options);

}  // namespace converters_test

#endif
