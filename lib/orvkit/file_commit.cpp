#include "file_commit.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace orvkit {

namespace {

bool WriteWhole(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    written = std::fflush(file) == 0 && written;
    // A close can still fail to put buffered bytes on disk, so it counts like a write.
    written = std::fclose(file) == 0 && written;
    return written;
}

bool ReplaceFile(const std::string& from, const char* to)
{
#if defined(_WIN32)
    // The C library's rename refuses to replace an existing file on Windows.
    return MoveFileExA(from.c_str(), to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to) == 0;
#endif
}

}  // namespace

bool CommitFile(const char* path, const std::uint8_t* data, std::size_t size) noexcept
{
    if (!path || !*path)
        return false;
    try {
        const std::string temporary = std::string(path) + ".partial";
        if (WriteWhole(temporary, data, size) && ReplaceFile(temporary, path))
            return true;
        std::remove(temporary.c_str());
    } catch (...) {
        // Only the name of the temporary file can fail to be made; nothing was created then.
    }
    return false;
}

}  // namespace orvkit
