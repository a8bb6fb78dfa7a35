// Writing a shape's geometry file (.ru): the image that covers the shape, with its texture
// transform, and the triangles it is drawn with. Read back by geometry_file.h.
#ifndef ORVKIT_FORMATS_GEOMETRY_GEOMETRY_WRITER_H
#define ORVKIT_FORMATS_GEOMETRY_GEOMETRY_WRITER_H

#include "base/text_out.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvkit::formats {

// Three corners, x:y each.
using GeometryTriangle = std::array<std::int32_t, 6>;

// "c"; "s tc:255:255:255:255:<image>:<transform>", the transform being six numbers separated by
// ":" as the caller spells them; one "t x1:y1:x2:y2:x3:y3" per triangle.
void WriteGeometry(base::TextOut& out, std::uint32_t image, std::string_view transform,
                   std::span<const GeometryTriangle> triangles);

// The two triangles that cover the rectangle from (0, 0) to (width, height).
std::array<GeometryTriangle, 2> RectangleTriangles(std::int32_t width, std::int32_t height);

}  // namespace orvkit::formats

#endif
