#include "base/whole_file.h"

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

#if defined(_WIN32)
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : handle_(CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
    {
    }
    ~OpenFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // Only regular files: a folder does not open without backup semantics, a device is refused.
    bool Size(std::uint64_t& size) const
    {
        LARGE_INTEGER value;
        if (handle_ == INVALID_HANDLE_VALUE || GetFileType(handle_) != FILE_TYPE_DISK ||
            !GetFileSizeEx(handle_, &value))
            return false;
        size = static_cast<std::uint64_t>(value.QuadPart);
        return true;
    }
    // Bytes read, 0 at the end, -1 on a failure.
    long long Read(std::uint8_t* into, std::size_t count) const
    {
        DWORD got = 0;
        if (!ReadFile(handle_, into, static_cast<DWORD>(std::min(count, ReadPiece)), &got, nullptr))
            return -1;
        return got;
    }

private:
    HANDLE handle_;
};
#else
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : file_(open(FileSystemName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~OpenFile()
    {
        if (file_ >= 0)
            close(file_);
    }
    // Only regular files: a folder, a FIFO or a device is refused before any read.
    bool Size(std::uint64_t& size) const
    {
        struct stat status;
        if (file_ < 0 || fstat(file_, &status) != 0 || !S_ISREG(status.st_mode))
            return false;
        size = static_cast<std::uint64_t>(status.st_size);
        return true;
    }
    long long Read(std::uint8_t* into, std::size_t count) const
    {
        ssize_t got;
        do
            got = read(file_, into, std::min(count, ReadPiece));
        while (got < 0 && errno == EINTR);
        return got;
    }

private:
    int file_;
};
#endif

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::uint64_t limit) noexcept
{
    try {
        const OpenFile file(path);
        std::uint64_t size = 0;
        if (!file.Size(size) || size > limit || size > SIZE_MAX)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        std::size_t filled = 0;
        long long got = 1;
        while (filled < bytes.size() &&
               (got = file.Read(bytes.data() + filled, bytes.size() - filled)) > 0)
            filled += static_cast<std::size_t>(got);
        if (got < 0)
            return std::nullopt;
        // A file cut while it was read is read to its new end; one that grew is read to its
        // size at the open, which is what the caller was told to expect.
        bytes.resize(filled);
        return bytes;
    } catch (...) {
        // The buffer could not be had (a 32-bit build may refuse sizes below the limit).
        return std::nullopt;
    }
}

}  // namespace orvkit::base
