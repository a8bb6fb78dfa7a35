// The minimap screen: one frame per theater of war, each showing its own 165-by-165 picture.
#ifndef ORVKIT_GENERATORS_MINIMAP_MOVIE_H
#define ORVKIT_GENERATORS_MINIMAP_MOVIE_H

#include "generators/script_table.h"
#include "orvkit/orvkit.h"

#include <cstdint>
#include <memory>

namespace orvkit::tools {

extern const Script StartUpScript;    // frame 0
extern const Script FrameStopScript;  // every later frame

// The most theaters a minimap is made for: every count, offset and number stays exact in 32 bits.
inline constexpr std::uint32_t MaxTheaterCount = 9999;

// Theater i has the image 2i + 1 and the shape 2i + 2.
constexpr std::uint32_t TheaterImage(std::uint32_t theater)
{
    return 2 * theater + 1;
}
constexpr std::uint32_t TheaterShape(std::uint32_t theater)
{
    return 2 * theater + 2;
}

std::unique_ptr<Movie> BuildMiniMapMovie(std::uint32_t theaterCount);
// The movie record lies at byte 8 × count + 20.
std::unique_ptr<QelConstData> MiniMapConstants(std::uint32_t theaterCount);

}  // namespace orvkit::tools

#endif
