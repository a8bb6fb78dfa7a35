// Files written at their own names, for a writer that keeps its own record of the files it makes
// and removes or renames them itself (a merge that commits several files as one): created
// exclusively, so nothing already at the name is touched, and flushed to the disk by Finish.
// Runs of another file are copied by the file system itself where it can (without passing
// through this process's memory), else through a buffer.
#ifndef ORVKIT_BASE_NEW_FILE_H
#define ORVKIT_BASE_NEW_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvkit::base {

class InputFile;

class NewFile {
public:
    // Fails (IsOpen false) when anything is at path already.
    explicit NewFile(const std::string& path);
    // Closes the file without flushing it; it stays at its name.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    // Buffered; a failure is remembered and makes every later call and Finish fail.
    bool Write(const void* bytes, std::size_t count);
    // Appends count bytes of source from offset on; false when the source holds fewer.
    bool CopyFrom(const InputFile& source, std::uint64_t offset, std::uint64_t count);
    // Writes out what is buffered, flushes the file to the disk and closes it. True when the file
    // holds exactly what was written.
    bool Finish();

private:
    bool WriteOut(const std::uint8_t* bytes, std::size_t count);
    bool Emit();
    bool Fail();

    std::intptr_t handle_ = -1;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

// Makes the renames and removals inside a folder durable, where the system offers that (POSIX);
// elsewhere, and where the folder cannot be flushed, nothing happens.
void FlushFolder(const std::string& folder);

}  // namespace orvkit::base

#endif
