// The side files of the two screens: image maps, geometry texts and asset declarations, each as
// the CR LF text that is written to its file.
#ifndef ORVKIT_GENERATORS_SIDE_FILES_H
#define ORVKIT_GENERATORS_SIDE_FILES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace orvkit::tools {

// "Tow<side>_<theater>" and "TowMiniMap<side>".
std::string MissionSelectBaseName(std::string_view side, std::uint32_t theater);
std::string MiniMapBaseName(std::string_view side);

// The geometry numbers of the mission-select shapes, in the order their files are written, and
// the image that covers each.
struct ScreenShape {
    std::uint32_t geometry;
    std::uint32_t image;
};
inline constexpr ScreenShape MissionSelectShapes[] = {{6, 5}, {9, 8}, {13, 12}};

std::string MissionSelectImageMap();
std::string MissionSelectDeclaration(std::string_view base);
std::string MissionSelectGeometry(std::uint32_t image);

std::string MiniMapImageMap(std::uint32_t theaterCount);
std::string MiniMapDeclaration(std::string_view base, std::uint32_t theaterCount);
std::string MiniMapGeometry(std::uint32_t image);

// "<base>_geometry\<number>.ru", relative to the output folder.
std::string GeometryName(std::string_view base, std::uint32_t geometry);

}  // namespace orvkit::tools

#endif
