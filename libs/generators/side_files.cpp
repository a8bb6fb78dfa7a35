/*
 * Builds the texts that accompany the two generated screens, and the names those files go by. Each
 * text function fills its own TextOut through the formats writers and hands back the finished
 * string, so no state is shared between calls. The declarations refer to the other files by names
 * made from one base name, so the base passed in has to be the one those files are written under.
 */
#include "generators/side_files.h"

#include "base/number_format.h"
#include "base/text_out.h"
#include "formats/declaration/asset_declaration.h"
#include "formats/geometry/geometry_writer.h"
#include "formats/image_map/image_map_writer.h"
#include "generators/minimap_movie.h"

namespace orvkit::tools {

namespace {

using formats::TagEnd;

// Single quotes and a lower-case encoding name, as the mod kit has always been given them.
constexpr std::string_view XmlDeclaration = "<?xml version='1.0' encoding='utf-8'?>";
// Handed to WriteGeometry as text, not as numbers, so the two screens can spell their values
// differently.
constexpr std::string_view MissionSelectTransform = "1:0:0:1:0:1";
constexpr std::string_view MiniMapTransform =
    "1.000015:0.000015:-0.000015:1.000015:0.000000:0.000000";

// The movie, constants and image map entries: the same three lines in both declarations.
void WriteFileEntries(base::TextOut& out, std::string_view base)
{
    // With the base "TowKavor_1" the first entry gets the id "TowKavor_1_qel" and the file
    // "TowKavor_1.qel".
    const std::string name(base);
    formats::WriteDeclarationEntry(
        out, "\t", "QelQelData", {{"id", name + "_qel"}, {"File", name + ".qel"}}, TagEnd::Spaced);
    formats::WriteDeclarationEntry(out, "\t", "QelConstData",
                                   {{"id", name + "_const"}, {"File", name + ".const"}},
                                   TagEnd::Spaced);
    formats::WriteDeclarationEntry(
        out, "\t", "QelDatData", {{"id", name + "_dat"}, {"File", name + ".dat"}}, TagEnd::Spaced);
}

void WriteTextureEntry(base::TextOut& out, std::string_view base, std::string_view folder,
                       std::uint32_t texture)
{
    // The id doubles as the file's stem, so the two cannot drift apart: base "TowMiniMapKavor" and
    // texture 3 give "qel_TowMiniMapKavor_3" and a .tga of that name in the folder.
    const std::string id = "qel_" + std::string(base) + "_" + base::Dec(texture);
    formats::WriteDeclarationEntry(out, "\t", "Texture",
                                   {{"id", id},
                                    {"File", std::string(folder) + "\\" + id + ".tga"},
                                    {"OutputFormat", "A8R8G8B8"},
                                    {"GenerateMipMaps", "false"},
                                    {"AllowAutomaticResize", "false"}},
                                   TagEnd::Tight);
}

// The caller picks the tag ending because the screens differ: Tight for mission select, Spaced for
// the minimap.
void WriteGeometryEntry(base::TextOut& out, std::string_view base, std::uint32_t geometry,
                        TagEnd end)
{
    const std::string number = base::Dec(geometry);
    formats::WriteDeclarationEntry(out, "\t", "QelGeometryData",
                                   {{"id", std::string(base) + "_" + number},
                                    {"File", GeometryName(base, geometry)},
                                    {"QelID", number}},
                                   end);
}

std::string Geometry(std::uint32_t image, std::string_view transform, std::int32_t width,
                     std::int32_t height)
{
    base::TextOut out;
    formats::WriteGeometry(out, image, transform, formats::RectangleTriangles(width, height));
    return out.Take();
}

}  // namespace

std::string MissionSelectBaseName(std::string_view side, std::uint32_t theater)
{
    return "Tow" + std::string(side) + "_" + base::Dec(theater);
}

std::string MiniMapBaseName(std::string_view side)
{
    return "TowMiniMap" + std::string(side);
}

// WriteGeometryEntry takes its File value from here, so a geometry file written under this name is
// the one the declaration points to. Base "TowKavor_1" and geometry 13 give
// "TowKavor_1_geometry\13.ru".
std::string GeometryName(std::string_view base, std::uint32_t geometry)
{
    return std::string(base) + "_geometry\\" + base::Dec(geometry) + ".ru";
}

std::string MissionSelectImageMap()
{
    base::TextOut out;
    formats::WriteImageMapComment(out, formats::ImageMapCreatedComment);
    formats::WriteImageMapComment(out, formats::ImageMapCreatedComment);
    // The first numbers are the images of MissionSelectShapes, the second the textures 1 to 3 that
    // MissionSelectDeclaration lists. A change to either set has to be made in all three places.
    formats::WriteImageLink(out, 8, 2);
    formats::WriteImageLink(out, 12, 3);
    formats::WriteImageLink(out, 5, 1);
    return out.Take();
}

std::string MissionSelectDeclaration(std::string_view base)
{
    base::TextOut out;
    formats::WriteDeclarationHead(out, XmlDeclaration);
    WriteFileEntries(out, base);
    // The same geometries as in MissionSelectShapes, but in the declaration's own order, so the
    // table cannot simply be looped over here.
    for (const std::uint32_t geometry : {13u, 6u, 9u})
        WriteGeometryEntry(out, base, geometry, TagEnd::Tight);
    for (const std::uint32_t texture : {1u, 2u, 3u})
        WriteTextureEntry(out, base, "art\\Textures", texture);
    formats::WriteDeclarationEnd(out);
    return out.Take();
}

std::string MissionSelectGeometry(std::uint32_t image)
{
    return Geometry(image, MissionSelectTransform, 1024, 768);
}

std::string MiniMapImageMap(std::uint32_t theaterCount)
{
    base::TextOut out;
    formats::WriteImageMapComment(out, formats::ImageMapCreatedComment);
    // The rectangle has the 165 by 165 size that MiniMapGeometry draws; keep the two equal. A
    // count of zero leaves just the two comment lines.
    for (std::uint32_t i = 0; i < theaterCount; ++i)
        formats::WriteImageRect(out, static_cast<std::int32_t>(TheaterImage(i)), {0, 0, 165, 165});
    formats::WriteImageMapComment(out, formats::ImageMapCreatedComment);
    return out.Take();
}

std::string MiniMapDeclaration(std::string_view base, std::uint32_t theaterCount)
{
    base::TextOut out;
    formats::WriteDeclarationHead(out, XmlDeclaration);
    WriteFileEntries(out, base);
    // Geometry and texture alternate theater by theater, where the mission-select declaration
    // lists its geometries first and its textures after them.
    for (std::uint32_t i = 0; i < theaterCount; ++i) {
        WriteGeometryEntry(out, base, TheaterShape(i), TagEnd::Spaced);
        WriteTextureEntry(out, base, "art\\textures", TheaterImage(i));
    }
    formats::WriteDeclarationEnd(out);
    return out.Take();
}

std::string MiniMapGeometry(std::uint32_t image)
{
    return Geometry(image, MiniMapTransform, 165, 165);
}

}  // namespace orvkit::tools
