/*
 * Takes an exclusive lock on a named file and keeps a record in that same file. The constructor
 * settles state_, and the record methods and Release work only while it is Taken. Close sets it to
 * Failed, so an object that has let go cannot be used again. The destructor only closes, leaving
 * the file for the next holder to find with leftover_ set, while Release also removes it. Both
 * platforms follow this scheme but close and remove in opposite orders.
 */
#include "base/lock_file.h"

#include "base/native_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvkit::base {

#if defined(_WIN32)
namespace {

HANDLE AsHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

bool MoveTo(HANDLE file, LONGLONG offset, DWORD from)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, from) != 0;
}

}  // namespace

LockFile::LockFile(std::string path) : path_(std::move(path))
{
    // No sharing at all: while the file is open here, every other open of it fails.
    HANDLE file = CreateFileW(NativePath(path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A sharing violation means that another handle has the file open; any other error says
        // nothing about a holder.
        state_ = GetLastError() == ERROR_SHARING_VIOLATION ? State::Busy : State::Failed;
        return;
    }
    // OPEN_ALWAYS reports a file that was already there through the last error even on success, so
    // it is read before another call can change it.
    leftover_ = GetLastError() == ERROR_ALREADY_EXISTS;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    state_ = State::Taken;
}

std::optional<std::vector<std::uint8_t>> LockFile::Record()
{
    LARGE_INTEGER size;
    // The limit of 1 GiB keeps the size within the DWORD that ReadFile takes and bounds the
    // allocation below.
    if (state_ != State::Taken || !GetFileSizeEx(AsHandle(handle_), &size) ||
        size.QuadPart > (1 << 30) || !MoveTo(AsHandle(handle_), 0, FILE_BEGIN))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty record skips the read and comes back as an empty vector, distinct from the nullopt
    // of a failure.
    if (!bytes.empty() && (!ReadFile(AsHandle(handle_), bytes.data(),
                                     static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size()))
        return std::nullopt;
    return bytes;
}

bool LockFile::Append(std::span<const std::uint8_t> bytes, bool durable)
{
    DWORD wrote = 0;
    // The position is set each time because Record and Clear move it. The flush comes last, after
    // the whole span is known to be written; a span too long for a DWORD fails the count
    // comparison.
    return state_ == State::Taken && MoveTo(AsHandle(handle_), 0, FILE_END) &&
           WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                     nullptr) &&
           wrote == bytes.size() && (!durable || FlushFileBuffers(AsHandle(handle_)));
}

bool LockFile::Clear()
{
    // SetEndOfFile cuts the file at the current position, so the move to 0 has to come first.
    return state_ == State::Taken && MoveTo(AsHandle(handle_), 0, FILE_BEGIN) &&
           SetEndOfFile(AsHandle(handle_));
}

bool LockFile::Release()
{
    if (state_ != State::Taken)
        return false;
    // The handle was opened without delete sharing, so the removal would fail while it is still
    // open.
    Close();
    // Another run may open the file between the close and the removal: it then finds the empty
    // record of a holder that ended, and the removal fails harmlessly.
    return DeleteFileW(NativePath(path_).c_str()) != 0;
}

void LockFile::Close()
{
    if (handle_ != -1)
        CloseHandle(AsHandle(handle_));
    // With -1 here, the destructor's Close after a Release does not close the handle twice.
    handle_ = -1;
    state_ = State::Failed;
}
#else
LockFile::LockFile(std::string path) : path_(std::move(path))
{
    const std::string name = FileSystemName(path_);
    // A holder that releases removes the file: a lock taken on the file it removed, opened just
    // before, holds nothing, so the file at the name is checked and taken again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // O_EXCL tells a file made here from one found, which plain O_CREAT would not; leftover_
        // depends on it.
        int file = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool created = file >= 0;
        if (!created && errno == EEXIST)
            file = open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (file < 0) {
            // The file seen by the first open was removed before the second, so creation is tried
            // again. A missing folder gives the same error and ends as Failed after 16 attempts.
            if (errno == ENOENT)
                continue;
            return;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            // Kept because close may overwrite errno before it is examined.
            const int error = errno;
            close(file);
            if (error == EWOULDBLOCK)
                state_ = State::Busy;
            return;
        }
        struct stat opened, named;
        // If this run opened inode 10 and the holder then removed it, another run may have created
        // inode 11 at the name. A lock on 10 would not exclude that run, so both device and inode
        // must agree.
        if (fstat(file, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            handle_ = file;
            leftover_ = !created;
            state_ = State::Taken;
            return;
        }
        close(file);
    }
}

std::optional<std::vector<std::uint8_t>> LockFile::Record()
{
    struct stat status;
    const int file = static_cast<int>(handle_);
    if (state_ != State::Taken || fstat(file, &status) != 0 || status.st_size > (1 << 30))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Reading 0 bytes here means that the file became shorter than fstat reported; that fails
        // instead of returning a record padded with zeros.
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

bool LockFile::Append(std::span<const std::uint8_t> bytes, bool durable)
{
    const int file = static_cast<int>(handle_);
    // Clear leaves the position where it was: after 100 bytes and a Clear, writing without this
    // seek would start at 100 and leave a gap of zeros.
    if (state_ != State::Taken || lseek(file, 0, SEEK_END) < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // Bytes written before a failure stay in the record, so false does not mean that it is
        // unchanged.
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return !durable || fsync(file) == 0;
}

bool LockFile::Clear()
{
    return state_ == State::Taken && ftruncate(static_cast<int>(handle_), 0) == 0;
}

bool LockFile::Release()
{
    if (state_ != State::Taken)
        return false;
    // Removed while still held, so that no other run takes the file in between.
    const bool removed = unlink(FileSystemName(path_).c_str()) == 0;
    // The lock is let go even if the removal failed; the file then stays and the next holder sees
    // it as leftover.
    Close();
    return removed;
}

void LockFile::Close()
{
    if (handle_ != -1)
        close(static_cast<int>(handle_));
    handle_ = -1;
    state_ = State::Failed;
}
#endif

LockFile::~LockFile()
{
    Close();
}

}  // namespace orvkit::base
