// Replacing a file only once its new contents are safely on disk: the bytes go to a temporary
// file created beside the target, are flushed to the disk, and only then is the temporary file
// renamed over the target (and, on POSIX, the folder flushed). A failure at any step removes the
// temporary file and leaves a file already at the target as it was; a writer killed at any moment
// leaves the target either old or new, never cut.
//
// The temporary file is created exclusively, so a file or link planted at its name is never
// followed or overwritten. Its name is short and of a fixed length whatever the target's (a legal
// target name never fails for it), derived from the target's file name so that the next writer of
// the same target removes what a killed one left, and held open (locked on POSIX) while it is
// written, so that two writers of one target never share it.
#ifndef ORVKIT_BASE_FILE_REPLACE_H
#define ORVKIT_BASE_FILE_REPLACE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvkit::base {

class ReplacingFile {
public:
    // Creates the temporary file beside target (a narrow name, see native_path.h).
    explicit ReplacingFile(std::string target);
    // Without a successful Commit the temporary file is removed and the target stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the temporary file could not be created; every later call then fails.
    bool IsOpen() const { return open_; }
    // Buffered; a failure is remembered and makes Commit fail.
    bool Write(const void* bytes, std::size_t count);
    bool Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes the bytes to the disk and renames the temporary file over the target. True when the
    // target now holds exactly what was written.
    bool Commit();

    const std::string& target() const { return target_; }
    // The name of the temporary file, for tests.
    const std::string& temporary() const { return temporary_; }

private:
    bool WriteOut(const std::uint8_t* bytes, std::size_t count);
    void Abandon();

    std::string target_;
    std::string temporary_;
    std::intptr_t handle_ = -1;
    bool open_ = false;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

// The whole contents in one call.
bool ReplaceFileContents(const std::string& target, std::span<const std::uint8_t> bytes);
bool ReplaceFileContents(const std::string& target, std::string_view text);

// The steps at which a test can make the next replace fail, to see that the old file stays.
enum class ReplaceStep { None, Create, Write, Flush, Rename };
void FailNextReplaceAt(ReplaceStep step);

}  // namespace orvkit::base

#endif
