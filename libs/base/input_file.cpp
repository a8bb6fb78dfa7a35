/*
 * Reads an opened file either onward from its position or at a given offset, with separate Windows
 * and POSIX bodies. A failed open leaves handle_ at -1, which Size and the destructor test for;
 * the reads do not test it and report the system call's failure as -1. One read returns at most
 * ReadPiece bytes and may return fewer, so a caller that needs an exact count has to loop.
 */
#include "base/input_file.h"

#include "base/native_path.h"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvkit::base {

namespace {

// Large reads are made in pieces that every system takes in one call.
constexpr std::size_t ReadPiece = std::size_t(1) << 30;

}  // namespace

#if defined(_WIN32)
InputFile::InputFile(const std::string& path)
{
    // Without FILE_SHARE_DELETE, the file cannot be deleted or renamed while it is open here. The
    // sequential flag is only a caching hint.
    HANDLE file =
        CreateFileW(NativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        handle_ = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile()
{
    if (IsOpen())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// A folder does not open without backup semantics; a device is refused here.
bool InputFile::Size(std::uint64_t& size) const
{
    const auto file = reinterpret_cast<HANDLE>(handle_);
    LARGE_INTEGER value;
    if (!IsOpen() || GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &value))
        return false;
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

long long InputFile::Read(std::uint8_t* into, std::size_t count) const
{
    DWORD got = 0;
    // The cap also keeps the count within a DWORD: 4 GiB would otherwise be cast to 0 and look
    // like the end of the file.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into,
                  static_cast<DWORD>(std::min(count, ReadPiece)), &got, nullptr))
        return -1;
    return got;
}

long long InputFile::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t count) const
{
    OVERLAPPED at{};
    // The offset travels in two halves: 0x100000002 becomes Offset 2 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into,
                  static_cast<DWORD>(std::min(count, ReadPiece)), &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}
#else
// O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which Size can then
// refuse.
InputFile::InputFile(const std::string& path)
    : handle_(open(FileSystemName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
}

InputFile::~InputFile()
{
    if (IsOpen())
        close(static_cast<int>(handle_));
}

bool InputFile::Size(std::uint64_t& size) const
{
    struct stat status;
    // A folder can be opened read-only on POSIX, so the type is checked here, on the descriptor
    // and not on a name that may have changed.
    if (!IsOpen() || fstat(static_cast<int>(handle_), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

long long InputFile::Read(std::uint8_t* into, std::size_t count) const
{
    ssize_t got;
    // A signal that arrives before any data is no failure, so the call is repeated.
    do
        got = read(static_cast<int>(handle_), into, std::min(count, ReadPiece));
    while (got < 0 && errno == EINTR);
    return got;
}

long long InputFile::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t count) const
{
    ssize_t got;
    // pread takes its own offset, so calls to Read in between go on from where they were.
    do
        got = pread(static_cast<int>(handle_), into, std::min(count, ReadPiece),
                    static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got;
}
#endif

}  // namespace orvkit::base
