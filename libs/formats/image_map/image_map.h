// The image map (.dat): which rectangle of which texture each image of a movie shows.
#ifndef ORVKIT_FORMATS_IMAGE_MAP_IMAGE_MAP_H
#define ORVKIT_FORMATS_IMAGE_MAP_IMAGE_MAP_H

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvkit::formats {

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

}  // namespace orvkit::formats

#endif
