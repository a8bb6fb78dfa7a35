// A regular file opened for reading: what a whole-file read reads, and the source of a byte range
// that a ReplacingFile copies in.
#ifndef ORVKIT_BASE_INPUT_FILE_H
#define ORVKIT_BASE_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvkit::base {

class InputFile {
public:
    // Opens the file at path (a narrow name, see native_path.h), sharing it with readers and
    // writers. A file that cannot be opened gives an object that is not open.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    // Only regular files: false for a folder, a FIFO or a device, before anything is read.
    bool Size(std::uint64_t& size) const;
    // Reads on from the file position: bytes read, 0 at the end, -1 on a failure.
    long long Read(std::uint8_t* into, std::size_t count) const;
    // Reads at offset, leaving the file position alone: bytes read, 0 at the end, -1 on a
    // failure.
    long long ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t count) const;

    // The platform's handle: a descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t handle() const { return handle_; }

private:
    std::intptr_t handle_ = -1;
};

}  // namespace orvkit::base

#endif
