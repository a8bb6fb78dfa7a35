// The file operations of the stream tools, behind one interface so that tests can make any
// single operation fail, or end the process there, and check what is left on disk.
#ifndef ORVKIT_TOOLS_FILE_SYSTEM_H
#define ORVKIT_TOOLS_FILE_SYSTEM_H

#include "base/native_path.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::tools {

// Names reach the file system through the base's one conversion.
using base::JoinPath;
using base::NativePath;

// A file being written. Nothing is at its name until Finish has flushed it to the disk and put
// it there; a file already at that name stays as it was until then.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool Write(const void* bytes, std::size_t count) = 0;
    virtual bool Finish() = 0;
};

// A file made at its own name rather than through a temporary twin, for a writer that records
// the files it makes and puts them in place, or removes them, itself (a merge that commits
// several files as one). It is at its name from the start; Finish flushes it to the disk.
class NewOutputFile : public OutputFile {
public:
    // Appends count bytes of the file at source from offset on, by the file system's own copy
    // where it has one; false when the source holds fewer.
    virtual bool CopyFrom(const std::string& source, std::uint64_t offset, std::uint64_t count) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A new file for the name; null when it cannot be written there.
    virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
    // Null when anything is at the name already, or the file cannot be made.
    virtual std::unique_ptr<NewOutputFile> CreateNew(const std::string& path) = 0;
    virtual std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) = 0;
    // Fails when the target exists, unless replace is set.
    virtual bool Rename(const std::string& from, const std::string& to, bool replace) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Replaces a target that exists only once the whole copy is on the disk.
    virtual bool Copy(const std::string& from, const std::string& to) = 0;
    virtual bool MakeDirectory(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    // The names of the regular files of a folder that end in the suffix (compared without
    // regard to case, as Windows does), in byte order; nothing when the folder cannot be read.
    virtual std::optional<std::vector<std::string>> List(const std::string& folder,
                                                         std::string_view suffix) = 0;
};

FileSystem& RealFileSystem();

// Writes the bytes as the file at path; a failed write leaves the previous file as it was.
bool WriteFileReplacing(FileSystem& fs, const std::string& path, const void* bytes,
                        std::size_t count);

}  // namespace orvkit::tools

#endif
