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

// Loads and copies one entry into a new file for path, and releases the entry's data; null when
// the entry does not load or cannot be copied whole (its file is then removed).
std::unique_ptr<base::ReplacingFile> CopyOut(MubFile* archive, int index, const std::string& path,
                                             PieceBuffer& pieces)
{
    MubFileEntry* entry = MubLoadEntry(archive, index);
    if (!entry)
        return nullptr;
    auto file = std::make_unique<base::ReplacingFile>(path);
    const bool copied = CopyEntryToFile(*entry, *file, pieces);
    entry->data.reset();
    return copied ? std::move(file) : nullptr;
}

// folder\part for every folder part, each made when missing: the folder that the file goes into,
// or nothing when one cannot be made (a file of that name is in the way, or no rights). Files
// that wait in the queue are committed before a folder is made, so that an entry meets what the
// entries before it left, as if each had been written at once.
std::optional<std::string> MakeFolders(std::string folder, const std::vector<std::string>& parts,
                                       base::ReplacingFileQueue& queue)
{
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        folder = base::JoinPath(folder, parts[i]);
        const std::filesystem::path native = base::NativePath(folder);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(native, error))) {
            queue.CommitWaiting();
            std::filesystem::create_directory(native, error);
        }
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
    if (!archive)
        return false;
    PieceBuffer pieces;
    const std::unique_ptr<base::ReplacingFile> file = CopyOut(archive, index, path, pieces);
    return file && file->Commit();
}

ExtractionCount ExtractAll(MubFile* archive, const std::string& folder)
{
    ExtractionCount count;
    PieceBuffer pieces;
    // Each file's bytes go to the disk while the next entries are copied.
    base::ReplacingFileQueue queue;
    const unsigned entries = MubGetNumElements(archive);
    for (unsigned i = 0; i < entries; ++i) {
        const auto index = static_cast<int>(i);
        const std::optional<std::vector<std::string>> parts =
            base::SafePathParts(MubGetFilename(archive, index));
        if (!parts) {
            ++count.refused;
            continue;
        }
        const std::optional<std::string> into = MakeFolders(folder, *parts, queue);
        std::unique_ptr<base::ReplacingFile> file =
            into ? CopyOut(archive, index, base::JoinPath(*into, parts->back()), pieces) : nullptr;
        if (file)
            queue.Add(std::move(file));
        else
            ++count.failed;
    }
    queue.Finish();
    count.written = queue.replaced();
    count.failed += queue.failed();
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
