// Movies built through the library's model and writer, for round trips and benchmarks.
#ifndef CONVERTERS_RANDOM_MOVIE_H
#define CONVERTERS_RANDOM_MOVIE_H

#include <orvkit/orvkit.h>

#include <cstdint>
#include <memory>
#include <string>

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

// One movie frame per hundred actions, each an action list of mixed operand forms, and a
// placement of a sprite whose frame repeats the list: about actionCount actions in all.
std::unique_ptr<Movie> LargeMovie(uint32_t actionCount);

// The movie record's offset in the movie's .qel file: 16, the imports and exports with their
// stored names, 4 bytes per character slot.
uint32_t MovieRecordOffset(const Movie& movie);

// Writes base.qel, base.const (with a few constants) and an empty base.dat.
void WriteMovie(Movie& movie, const std::string& base);

}  // namespace converters_test

#endif
