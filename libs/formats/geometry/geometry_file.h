// A shape's geometry file (.ru): a text beside the movie, in the folder "<movie>_geometry", named
// after the shape's geometry number, that the game reads line by line.
#ifndef ORVKIT_FORMATS_GEOMETRY_GEOMETRY_FILE_H
#define ORVKIT_FORMATS_GEOMETRY_GEOMETRY_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::formats {

// "%s_geometry\%d.ru" of the movie's path without extension and the geometry number.
std::string GeometryFileName(std::string_view movie, std::uint32_t geometry);

// The lines of the geometry file at path, split as the game splits them; nothing when it cannot
// be read.
std::optional<std::vector<std::string>> ReadGeometryLines(const std::string& path);

}  // namespace orvkit::formats

#endif
