// Win32 back end of the file layer.
#include "platform/file_layer.h"

#include <windows.h>

namespace orvkit::os {

// Opens disk files and reads them at positions the caller names, carrying the Win32 HANDLE as an
// integer that ToHandle turns back. FileSize and ReadAt need a handle that OpenForReading has
// filled in, and Close ends its use.
static HANDLE ToHandle(FileHandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

bool OpenForReading(const std::string& path, FileHandle& handle)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return false;
    }
    handle = reinterpret_cast<FileHandle>(file);
    return true;
}

void Close(FileHandle handle)
{
    CloseHandle(ToHandle(handle));
}

bool FileSize(FileHandle handle, uint64_t& size)
{
    LARGE_INTEGER value;
    if (!GetFileSizeEx(ToHandle(handle), &value))
        return false;
    size = static_cast<uint64_t>(value.QuadPart);
    return true;
}

int64_t ReadAt(FileHandle handle, uint64_t position, void* buffer, uint32_t count)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < count) {
        uint64_t at = position + done;
        // The position travels with each call, split into halves: 0x100000005 gives Offset 5 and
        // OffsetHigh 1.
        OVERLAPPED where = {};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD piece = static_cast<DWORD>(count - done);
        DWORD got = 0;
        if (!ReadFile(ToHandle(handle), bytes + done, piece, &got, &where)) {
            // With an OVERLAPPED, a synchronous read that starts at the end of the file fails with
            // this error; it ends the loop and the bytes read so far are returned.
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<int64_t>(done);
}

}  // namespace orvkit::os
