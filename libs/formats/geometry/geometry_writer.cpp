/*
 * Writes a geometry text, two opening lines and then one line per triangle, and supplies the
 * triangles for a plain rectangle.
 */
#include "formats/geometry/geometry_writer.h"

#include "base/number_format.h"

namespace orvkit::formats {

void WriteGeometry(base::TextOut& out, std::uint32_t image, std::string_view transform,
                   std::span<const GeometryTriangle> triangles)
{
    out << "c\n"
        << "s tc:255:255:255:255:" << base::Dec(image) << ":" << transform << "\n";
    for (const GeometryTriangle& triangle : triangles) {
        out << "t ";
        // The cast hands a negative coordinate on as its unsigned 32-bit value, -1 as 4294967295.
        for (std::size_t i = 0; i < triangle.size(); ++i)
            out << (i == 0 ? "" : ":") << base::Dec(static_cast<std::uint32_t>(triangle[i]));
        out << "\n";
    }
}

std::array<GeometryTriangle, 2> RectangleTriangles(std::int32_t width, std::int32_t height)
{
    // The two share the diagonal from (width, 0) to (0, height), so they cover the rectangle
    // without overlapping.
    return {GeometryTriangle{0, height, 0, 0, width, 0},
            GeometryTriangle{width, 0, width, height, 0, height}};
}

}  // namespace orvkit::formats
