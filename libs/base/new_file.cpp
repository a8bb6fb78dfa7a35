/*
 * Writes a newly created file through a buffer of 1 MiB. Small writes and short copies gather in
 * buffer_; larger ones go straight to the handle, but only after Emit has written what was
 * gathered, so bytes land in call order. The first failure sets failed_ for good. Finish has to be
 * called to keep the buffered bytes, because the destructor drops them.
 */
#include "base/new_file.h"

#include "base/input_file.h"
#include "base/native_path.h"
#include "base/open_file.h"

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

#if defined(_WIN32)
std::intptr_t CreateExclusive(const std::string& path)
{
    HANDLE file = CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(file);
}
#else
std::intptr_t CreateExclusive(const std::string& path)
{
    // O_EXCL refuses a symbolic link at the name too, even one that leads nowhere. The process's
    // umask narrows the 0666.
    return open(FileSystemName(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0666);
}
#endif

}  // namespace

NewFile::NewFile(const std::string& path) : handle_(CreateExclusive(path))
{
    // The buffer never grows past this size and clear keeps its capacity, so it is allocated once.
    if (handle_ != -1)
        buffer_.reserve(BufferSize);
}

NewFile::~NewFile()
{
    if (handle_ != -1)
        CloseHandleOf(handle_);
}

bool NewFile::WriteOut(const std::uint8_t* bytes, std::size_t count)
{
    // After a failure nothing more is written, so no later bytes follow a gap.
    failed_ = failed_ || !WriteHandle(handle_, bytes, count);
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
    // With 1,000,000 bytes buffered, 48,576 more fill it exactly and stay; one byte beyond that
    // makes it write out first.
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
        // The end of the source before the count is reached is a failure too, not a shorter copy.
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
    // Offset is checked first so that size - offset cannot wrap, and the subtraction avoids an
    // overflowing offset + count. For size 100, offset 90 and count 20, 20 > 10 fails before
    // anything is appended.
    if (!source.IsOpen() || !source.Size(size) || offset > size || count > size - offset)
        return Fail();
    // A short run costs less read into the buffer than copied in a call of its own.
    if (count < BufferSize / 16) {
        if (buffer_.size() + count > BufferSize && !Emit())
            return false;
        // The buffer is extended and read into directly. If the read fails, its tail holds bytes
        // that are not the source's, and Fail keeps them from being written out.
        const std::size_t end = buffer_.size();
        buffer_.resize(end + static_cast<std::size_t>(count));
        return ReadAt(source, offset, buffer_.data() + end, static_cast<std::size_t>(count)) ||
               Fail();
    }
    if (!Emit())
        return false;
    return CopyRange(handle_, source, offset, count) || Fail();
}

bool NewFile::Finish()
{
    if (!IsOpen())
        return false;
    // Flush and close run even after a failure, so the handle is released either way.
    const bool written = !failed_ && Emit();
    const bool flushed = FlushHandle(handle_);
    // The close stands first in the condition because a failed flush would otherwise skip it.
    const bool closed = CloseHandleOf(handle_) && flushed;
    handle_ = -1;
    return written && closed;
}

void FlushFolder(const std::string& folder)
{
#if !defined(_WIN32)
    // An empty folder means the current one, as in a path without a folder part.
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
