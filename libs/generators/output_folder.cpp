/*
 * Checks and creates the folder of a screen. OutputFolderPath makes the path absolute, and
 * PrepareOutputFolder then creates it and makes it the current directory; a relative path would
 * point elsewhere after that change.
 */
#include "generators/output_folder.h"

#include "base/native_path.h"

#include <filesystem>
#include <system_error>

namespace orvkit::tools {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool MakeFolder(const std::string& name)
{
    const fs::path path = base::NativePath(name);
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories also returns false for a folder that already exists, so the result is
    // read from the disk instead.
    return fs::is_directory(path, error);
}

}  // namespace

std::optional<std::string> OutputFolderPath(std::string_view text, std::size_t longestName)
{
    if (text.empty() || text.size() > MaxPathLength)
        return std::nullopt;
    std::error_code error;
    const fs::path absolute = fs::absolute(base::NativePath(text), error);
    if (error)
        return std::nullopt;
    std::string folder = base::NarrowName(absolute);
    const std::string root = base::NarrowName(absolute.root_path());
    // "C:\out\" loses its last separator; "C:\" is no longer than its root and keeps it.
    if (!folder.empty() && IsSeparator(folder.back()) && folder.size() > root.size())
        folder.pop_back();
    const std::size_t separator = IsSeparator(folder.back()) ? 0 : 1;
    // With a folder of 240 characters and one separator, a name of 18 characters just fits: 259.
    if (folder.size() + separator + longestName > MaxPathLength)
        return std::nullopt;
    return folder;
}

bool PrepareOutputFolder(const std::string& folder, std::string_view geometryName)
{
    if (!MakeFolder(folder) || !MakeFolder(base::JoinPath(folder, geometryName)) ||
        !MakeFolder(base::JoinPath(folder, "art\\textures")))
        return false;
    std::error_code error;
    fs::current_path(base::NativePath(folder), error);
    return !error;
}

}  // namespace orvkit::tools
