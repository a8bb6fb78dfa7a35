/*
 * Writes a screen into its output folder as one set of files. Both generators check their number,
 * form the base name, prepare the folder, hand each file to a ReplacingFileSet and commit last, so
 * the files are replaced together. Finished contents go in through Add; the constants and the
 * movie are written by library functions to the path that Stage returns.
 */
#include "generators/screen.h"

#include "base/file_replace.h"
#include "base/native_path.h"
#include "base/number_format.h"
#include "generators/minimap_movie.h"
#include "generators/mission_select_movie.h"
#include "generators/output_folder.h"
#include "generators/side_files.h"
#include "orvkit/orvkit.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

namespace orvkit::tools {

namespace {

// The longest of the names a screen writes into its folder.
std::size_t LongestName(std::initializer_list<std::string> names)
{
    std::size_t longest = 0;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    return longest;
}

GenerateResult Refused(std::string why)
{
    return {Outcome::Refused, std::move(why)};
}

// The folder prepared for a screen, or the reason it is not.
struct PreparedFolder {
    // Set only on success. The callers test this and return failure when it is empty.
    std::optional<std::string> path;
    GenerateResult failure;
};

// The path length is checked before any folder is created, so a refusal leaves the disk untouched.
// FolderFailed can leave some of the folders behind, since they are made one after the other.
PreparedFolder Prepare(std::string_view folderText, std::string_view base, std::size_t longestName)
{
    std::optional<std::string> folder = OutputFolderPath(folderText, longestName);
    if (!folder)
        return {std::nullopt, Refused("the folder \"" + std::string(folderText) +
                                      "\" is too long for the names of the screen")};
    if (!PrepareOutputFolder(*folder, std::string(base) + "_geometry"))
        return {std::nullopt, {Outcome::FolderFailed, "cannot create the folder " + *folder}};
    return {folder, {Outcome::Written, {}}};
}

GenerateResult Commit(base::ReplacingFileSet& files, const std::string& folder,
                      std::string_view base)
{
    if (!files.Commit())
        return {Outcome::WriteFailed,
                "cannot write " + std::string(base) + " into " + folder + "; nothing was replaced"};
    return {Outcome::Written, {}};
}

}  // namespace

GenerateResult GenerateTowUi(std::uint32_t theater, std::string_view side,
                             std::string_view folderText, std::span<const TowMission> missions)
{
    // Every name carries the number as a signed one.
    if (theater > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return Refused("the theater number " + base::Unsigned(theater) + " is too large");
    // Formed before the folder is prepared, because its length enters the path check and its text
    // names the geometry folder.
    const std::string base = MissionSelectBaseName(side, theater);
    // 13 is the largest geometry number of this screen and ".const" the longest of its extensions,
    // so these two names stand for all the others in the length check.
    const PreparedFolder folder =
        Prepare(folderText, base, LongestName({GeometryName(base, 13), base + ".const"}));
    if (!folder.path)
        return folder.failure;
    // Dereferences the path, so it is usable only after the check above.
    const auto at = [&](std::string_view name) { return base::JoinPath(*folder.path, name); };

    base::ReplacingFileSet files;
    files.Add(at(base + ".dat"), MissionSelectImageMap());
    {
        const std::unique_ptr<QelConstData> constants = MissionSelectConstants();
        GenerateQelConstFile(constants.get(), files.Stage(at(base + ".const")).c_str());
    }
    files.Add(at(base + ".xml"), MissionSelectDeclaration(base));
    for (const ScreenShape& shape : MissionSelectShapes)
        files.Add(at(GeometryName(base, shape.geometry)), MissionSelectGeometry(shape.image));
    {
        const std::unique_ptr<Movie> movie = BuildMissionSelectMovie(missions);
        GenerateQelQelFile(movie.get(), files.Stage(at(base + ".qel")).c_str());
    }
    return Commit(files, *folder.path, base);
}

GenerateResult GenerateTowMiniMapUi(std::uint32_t theaterCount, std::string_view side,
                                    std::string_view folderText)
{
    // Zero has to be refused before the names are formed: theaterCount - 1 below would wrap to
    // 4294967295.
    if (theaterCount == 0 || theaterCount > MaxTheaterCount)
        return Refused("a minimap is made for at most " + base::Unsigned(MaxTheaterCount) +
                       " theaters and for one at least, not " + base::Unsigned(theaterCount));
    const std::string base = MiniMapBaseName(side);
    // The last theater has the highest geometry number, so its name is the one to measure: 10
    // theaters give 2 * 9 + 2 = 20.
    const PreparedFolder folder =
        Prepare(folderText, base,
                LongestName({GeometryName(base, TheaterShape(theaterCount - 1)), base + ".const"}));
    if (!folder.path)
        return folder.failure;
    const auto at = [&](std::string_view name) { return base::JoinPath(*folder.path, name); };

    base::ReplacingFileSet files;
    {
        const std::unique_ptr<QelConstData> constants = MiniMapConstants(theaterCount);
        GenerateQelConstFile(constants.get(), files.Stage(at(base + ".const")).c_str());
    }
    // The file takes the theater's shape number and its content the image number: theater 0 gives
    // geometry 2 with image 1, theater 3 gives geometry 8 with image 7.
    for (std::uint32_t i = 0; i < theaterCount; ++i)
        files.Add(at(GeometryName(base, TheaterShape(i))), MiniMapGeometry(TheaterImage(i)));
    files.Add(at(base + ".dat"), MiniMapImageMap(theaterCount));
    files.Add(at(base + ".xml"), MiniMapDeclaration(base, theaterCount));
    {
        const std::unique_ptr<Movie> movie = BuildMiniMapMovie(theaterCount);
        GenerateQelQelFile(movie.get(), files.Stage(at(base + ".qel")).c_str());
    }
    return Commit(files, *folder.path, base);
}

}  // namespace orvkit::tools
