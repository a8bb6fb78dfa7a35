// A movie laid out by hand that holds every kind of character, frame item and action operand
// form, with its constant file, image map and geometry file.
#ifndef CONVERTERS_KITCHEN_MOVIE_H
#define CONVERTERS_KITCHEN_MOVIE_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace converters_test {

struct MovieFiles {
    std::vector<uint8_t> qel;
    std::vector<uint8_t> constants;
    std::string dat;
    std::string geometry;  // the text of the one geometry file, number 5
};

MovieFiles KitchenMovie();

// The smallest movie: itself in slot 0, no frames, imports or exports (80 bytes); and the same
// with one frame holding an action item whose block is the end action alone (108 bytes).
MovieFiles SmallestMovie();
MovieFiles OneFrameMovie();

// Writes base.qel, base.const, base.dat and base_geometry/5.ru.
void WriteMovieFiles(const MovieFiles& files, const std::filesystem::path& folder,
                     const std::string& name);

// The constant file: a header, movieOffset, and items of {type, value or text}.
struct ConstEntry {
    uint32_t type;
    uint32_t value;
    std::string text;
};
std::vector<uint8_t> ConstFile(uint32_t movieOffset, const std::vector<ConstEntry>& items);

}  // namespace converters_test

#endif
