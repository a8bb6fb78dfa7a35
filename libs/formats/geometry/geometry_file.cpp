/*
 * Builds the path of a shape's geometry file and loads that file whole, cut into lines that the
 * caller owns.
 */
#include "formats/geometry/geometry_file.h"

#include "base/number_format.h"
#include "base/text_lines.h"
#include "base/whole_file.h"

namespace orvkit::formats {

std::string GeometryFileName(std::string_view movie, std::uint32_t geometry)
{
    return std::string(movie) + "_geometry\\" + base::Dec(geometry) + ".ru";
}

std::optional<std::vector<std::string>> ReadGeometryLines(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> file = base::ReadWholeFile(path);
    if (!file)
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
    std::vector<std::string> lines;
    // Each line is copied into its own string, since text views the local file buffer, which is
    // gone once the function returns.
    for (std::string_view line : base::SplitLines(text))
        lines.emplace_back(line);
    return lines;
}

}  // namespace orvkit::formats
