#include "base/new_file.h"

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

constexpr std::size_t BufferSize = std::size_t(1) << 20;
// The largest piece handed to the system at once, which 32-bit sizes can hold.
constexpr std::size_t LargestPiece = std::size_t(1) << 30;

#if defined(_WIN32)
HANDLE AsHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

void CloseFile(std::intptr_t handle)
{
    CloseHandle(AsHandle(handle));
}

std::intptr_t CreateExclusive(const std::string& path)
{
    HANDLE file = CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(file);
}

bool WriteAll(std::intptr_t handle, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        DWORD wrote = 0;
        const DWORD piece = static_cast<DWORD>(std::min(count, LargestPiece));
        if (!WriteFile(AsHandle(handle), bytes, piece, &wrote, nullptr) || wrote == 0)
            return false;
        bytes += wrote;
        count -= wrote;
    }
    return true;
}

// Windows has no copy of a run between two open files: it goes through memory.
bool SystemCopy(std::intptr_t, std::intptr_t, std::uint64_t&, std::uint64_t&, bool& unsupported)
{
    unsupported = true;
    return false;
}

bool FlushAndClose(std::intptr_t handle)
{
    const bool flushed = FlushFileBuffers(AsHandle(handle)) != 0;
    return CloseHandle(AsHandle(handle)) != 0 && flushed;
}
#else
void CloseFile(std::intptr_t handle)
{
    close(static_cast<int>(handle));
}

std::intptr_t CreateExclusive(const std::string& path)
{
    return open(FileSystemName(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0666);
}

bool WriteAll(std::intptr_t handle, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t wrote = write(static_cast<int>(handle), bytes, std::min(count, LargestPiece));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// The kernel copies between the page caches of the two files (or shares the blocks, on file
// systems that can). Where it cannot (another file system, an old kernel), unsupported is set
// before anything was copied, and the caller goes through memory.
bool SystemCopy(std::intptr_t source, std::intptr_t target, std::uint64_t& offset,
                std::uint64_t& count, bool& unsupported)
{
#if defined(__linux__)
    bool first = true;
    while (count > 0) {
        off_t from = static_cast<off_t>(offset);
        const ssize_t copied =
            copy_file_range(static_cast<int>(source), &from, static_cast<int>(target), nullptr,
                            std::min<std::uint64_t>(count, LargestPiece), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && first &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            unsupported = true;
            return false;
        }
        if (copied <= 0)
            return false;
        first = false;
        offset += static_cast<std::uint64_t>(copied);
        count -= static_cast<std::uint64_t>(copied);
    }
    return true;
#else
    (void)source, (void)target, (void)offset, (void)count;
    unsupported = true;
    return false;
#endif
}

bool FlushAndClose(std::intptr_t handle)
{
    const bool flushed = fsync(static_cast<int>(handle)) == 0;
    return close(static_cast<int>(handle)) == 0 && flushed;
}
#endif

}  // namespace

NewFile::NewFile(const std::string& path) : handle_(CreateExclusive(path))
{
    if (handle_ != -1)
        buffer_.reserve(BufferSize);
}

NewFile::~NewFile()
{
    if (handle_ != -1)
        CloseFile(handle_);
}

bool NewFile::WriteOut(const std::uint8_t* bytes, std::size_t count)
{
    failed_ = failed_ || !WriteAll(handle_, bytes, count);
    return !failed_;
}

bool NewFile::Emit()
{
    const bool written = WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written;
}

bool NewFile::Write(const void* bytes, std::size_t count)
{
    if (!IsOpen() || failed_)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (buffer_.size() + count <= BufferSize) {
        buffer_.insert(buffer_.end(), data, data + count);
        return true;
    }
    if (!Emit())
        return false;
    if (count >= BufferSize)
        return WriteOut(data, count);
    buffer_.insert(buffer_.end(), data, data + count);
    return true;
}

bool NewFile::Fail()
{
    failed_ = true;
    return false;
}

namespace {

// Reads the whole count at offset, or fails.
bool ReadAt(const InputFile& source, std::uint64_t offset, std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const long long got = source.ReadAt(offset, bytes, count);
        if (got <= 0)
            return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

bool NewFile::CopyFrom(const InputFile& source, std::uint64_t offset, std::uint64_t count)
{
    if (!IsOpen() || failed_)
        return false;
    std::uint64_t size = 0;
    if (!source.IsOpen() || !source.Size(size) || offset > size || count > size - offset)
        return Fail();
    // A short run costs less read into the buffer than copied in a call of its own.
    if (count < BufferSize / 16) {
        if (buffer_.size() + count > BufferSize && !Emit())
            return false;
        const std::size_t end = buffer_.size();
        buffer_.resize(end + static_cast<std::size_t>(count));
        return ReadAt(source, offset, buffer_.data() + end, static_cast<std::size_t>(count)) ||
               Fail();
    }
    if (!Emit())
        return false;
    bool unsupported = false;
    if (SystemCopy(source.handle(), handle_, offset, count, unsupported))
        return true;
    if (!unsupported)
        return Fail();
    std::vector<std::uint8_t> piece(BufferSize);
    while (count > 0) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(count, BufferSize));
        if (!ReadAt(source, offset, piece.data(), length) || !WriteOut(piece.data(), length))
            return Fail();
        offset += length;
        count -= length;
    }
    return true;
}

bool NewFile::Finish()
{
    if (!IsOpen())
        return false;
    const bool written = !failed_ && Emit();
    const bool closed = FlushAndClose(handle_);
    handle_ = -1;
    return written && closed;
}

void FlushFolder(const std::string& folder)
{
#if !defined(_WIN32)
    const std::string name = FileSystemName(folder.empty() ? std::string(".") : folder);
    const int file = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file >= 0) {
        fsync(file);
        close(file);
    }
#else
    (void)folder;
#endif
}

}  // namespace orvkit::base
