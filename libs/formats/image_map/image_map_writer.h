// Writing an image map (.dat): the text that tells which texture, and which rectangle of it,
// each image number of a movie shows. Read back by image_map.h.
#ifndef ORVKIT_FORMATS_IMAGE_MAP_IMAGE_MAP_WRITER_H
#define ORVKIT_FORMATS_IMAGE_MAP_IMAGE_MAP_WRITER_H

#include "base/text_out.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvkit::formats {

// The comment line that the suite's writers open (and close) an image map with.
inline constexpr std::string_view ImageMapCreatedComment = " Created by QelExport.";

// ";" and the text.
void WriteImageMapComment(base::TextOut& out, std::string_view text);
// "%d->%d": image takes its picture from the texture file of the image numbered texture.
void WriteImageLink(base::TextOut& out, std::int32_t image, std::int32_t texture);
// "%d=%d %d %d %d": image takes the rectangle of its own texture file.
void WriteImageRect(base::TextOut& out, std::int32_t image,
                    const std::array<std::int32_t, 4>& rect);

}  // namespace orvkit::formats

#endif
