// The library's file layer: read-only opening of regular files with 64-bit positions, on the
// platform's own calls. Win32 and POSIX back ends implement it.
#ifndef ORVKIT_PLATFORM_FILE_LAYER_H
#define ORVKIT_PLATFORM_FILE_LAYER_H

#include <cstdint>
#include <string>

namespace orvkit::os {

using FileHandle = std::intptr_t;

// Opens an existing regular file for reading, sharing read access. Directories, devices and
// FIFOs are refused.
bool OpenForReading(const std::string& path, FileHandle& handle);
void Close(FileHandle handle);
// The file's size; false when it cannot be taken.
bool FileSize(FileHandle handle, uint64_t& size);
// Reads up to count bytes at position. Gives the number read (short only at the end of the
// file), or -1 on a read error.
int64_t ReadAt(FileHandle handle, uint64_t position, void* buffer, uint32_t count);

}  // namespace orvkit::os

#endif
