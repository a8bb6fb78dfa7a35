// The image map (.dat) and the line splitting that qelprint also uses for geometry files.
#ifndef QELPRINT_IMAGE_MAP_H
#define QELPRINT_IMAGE_MAP_H

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qelprint {

// The lines of a text, split at every carriage return and line feed; runs of them make no empty
// line. The text ends at its first zero byte.
std::vector<std::string_view> SplitLines(std::string_view text);

// "%d->%d": the image takes its picture from the texture of the linked image number.
struct ImageLink {
    int32_t image, linked;
};

// "%d=%d %d %d %d": the image's rectangle within its own texture.
struct ImageRect {
    int32_t image;
    std::array<int32_t, 4> rect;
};

struct ImageMap {
    // By image number, each in .dat order.
    std::unordered_map<int32_t, std::vector<ImageLink>> links;
    std::unordered_map<int32_t, std::vector<ImageRect>> rects;
};

ImageMap ReadImageMap(std::string_view text);

}  // namespace qelprint

#endif
