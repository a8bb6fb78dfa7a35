#include "extraction.h"

#include "base/file_replace.h"
#include "base/native_path.h"
#include "base/safe_path.h"
#include "entry_copy.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace orvkit::tools {

namespace {

// Loads, copies and releases one entry.
bool CopyOut(MubFile* archive, int index, const std::string& path)
{
    MubFileEntry* entry = MubLoadEntry(archive, index);
    if (!entry)
        return false;
    base::ReplacingFile file(path);
    const bool copied = CopyEntryToFile(*entry, file) && file.Commit();
    entry->data.reset();
    return copied;
}

// folder\part for every folder part, each made when missing: the folder that the file goes into,
// or nothing when one cannot be made (a file of that name is in the way, or no rights).
std::optional<std::string> MakeFolders(std::string folder, const std::vector<std::string>& parts)
{
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        folder = base::JoinPath(folder, parts[i]);
        const std::filesystem::path native = base::NativePath(folder);
        std::error_code error;
        std::filesystem::create_directory(native, error);
        if (!std::filesystem::is_directory(native, error))
            return std::nullopt;
    }
    return folder;
}

}  // namespace

std::string DefaultFileName(std::string_view entryName)
{
    const size_t separator = entryName.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? entryName
                                                           : entryName.substr(separator + 1));
}

bool ExtractEntry(MubFile* archive, int index, const std::string& path)
{
    return archive && CopyOut(archive, index, path);
}

ExtractionCount ExtractAll(MubFile* archive, const std::string& folder)
{
    ExtractionCount count;
    const unsigned entries = MubGetNumElements(archive);
    for (unsigned i = 0; i < entries; ++i) {
        const auto index = static_cast<int>(i);
        const std::optional<std::vector<std::string>> parts =
            base::SafePathParts(MubGetFilename(archive, index));
        if (!parts) {
            ++count.refused;
            continue;
        }
        const std::optional<std::string> into = MakeFolders(folder, *parts);
        if (into && CopyOut(archive, index, base::JoinPath(*into, parts->back())))
            ++count.written;
        else
            ++count.failed;
    }
    return count;
}

std::string CompletionText(const ExtractionCount& count)
{
    const uint32_t notWritten = count.refused + count.failed;
    if (notWritten == 0)
        return "Extraction Complete";
    return "Extraction Complete\n" + std::to_string(notWritten) +
           (notWritten == 1 ? " file could not be written." : " files could not be written.");
}

}  // namespace orvkit::tools
