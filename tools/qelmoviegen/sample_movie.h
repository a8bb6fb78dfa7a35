// The sample movie of the demo and the benchmarks, made in code: frames of action lists in the
// forms a screen script uses, and the files a movie is read from.
#ifndef ORVKIT_QELMOVIEGEN_SAMPLE_MOVIE_H
#define ORVKIT_QELMOVIEGEN_SAMPLE_MOVIE_H

#include <orvkit/orvkit.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvkit::tools {

// One movie frame per hundred actions, each an action list of mixed operand forms, and a
// placement of a sprite whose frame repeats the list: about actionCount actions in all.
std::unique_ptr<Movie> SampleMovie(std::uint32_t actionCount);

// The movie record's offset in the movie's .qel file: 16, the imports and exports with their
// stored names, 4 bytes per character slot.
std::uint32_t MovieRecordOffset(const Movie& movie);

// Writes base.qel, base.const (with a few constants) and base.dat holding imageMap, as one set.
// False when they could not be written; the files are then as they were.
bool WriteMovie(Movie& movie, const std::string& base, std::string_view imageMap = {});

}  // namespace orvkit::tools

#endif
