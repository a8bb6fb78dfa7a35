// A movie root as every builder of the suite makes it: character 0 of itself, with the usual
// screen size and values, and nothing else yet.
#ifndef ORVTEST_MOVIE_ROOT_H
#define ORVTEST_MOVIE_ROOT_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <memory>

namespace orvtest {

constexpr std::uint32_t CharacterSignature = 0x09876543;

inline std::unique_ptr<Movie> NewMovie()
{
    auto movie = std::make_unique<Movie>();
    movie->kind = CharacterKind::Movie;
    movie->signature = CharacterSignature;
    movie->width = 1024;
    movie->height = 768;
    movie->unknown = 33;
    movie->characters.push_back(movie.get());
    movie->characterCount = 1;
    return movie;
}

}  // namespace orvtest

#endif
