/*
 * Writes, patches, flushes, copies and closes an open file that is passed around as an integer and
 * cast back to a HANDLE or a descriptor; the platform's set of functions is chosen at compile
 * time. The write functions loop until the whole count is taken, so callers see either full
 * success or failure, though a failure may leave earlier pieces in the file. CopyRange builds on
 * them: on Linux the kernel copies first, and whatever remains is read from the InputFile and
 * passed to WriteHandle. The only state shared between calls is the file's own position, at which
 * WriteHandle and CopyRange write.
 */
#include "base/open_file.h"

#include "base/input_file.h"

#include <algorithm>
#include <memory>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvkit::base {

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 20;

}  // namespace

#if defined(_WIN32)
bool WriteHandle(std::intptr_t handle, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        DWORD wrote = 0;
        // WriteFile takes a 32-bit count, so the cap keeps the cast from cutting a larger one: 2.5
        // GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        // A write that reports success with zero bytes counts as a failure, as the loop would
        // otherwise never end.
        if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes, piece, &wrote, nullptr) ||
            wrote == 0)
            return false;
        bytes += wrote;
        count -= wrote;
    }
    return true;
}

// Writes at an offset, then puts the file position back at the end for the writes that follow.
bool WriteHandleAt(std::intptr_t handle, std::uint64_t offset, const std::uint8_t* bytes,
                   std::size_t count)
{
    while (count > 0) {
        OVERLAPPED at{};
        // The 64-bit offset travels as two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD wrote = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes, piece, &wrote, &at) || wrote == 0)
            return false;
        bytes += wrote;
        count -= wrote;
        offset += wrote;
    }
    // WriteFile moves the position of a synchronous handle even when the offset comes from the
    // OVERLAPPED, so without this seek the next WriteHandle would continue right behind the
    // patched bytes.
    LARGE_INTEGER none{};
    return SetFilePointerEx(reinterpret_cast<HANDLE>(handle), none, nullptr, FILE_END) != 0;
}

bool FlushHandle(std::intptr_t handle)
{
    return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0;
}

// Windows offers no write-back to start without waiting for it.
void StartWriteBack(std::intptr_t) {}

bool CloseHandleOf(std::intptr_t handle)
{
    return CloseHandle(reinterpret_cast<HANDLE>(handle)) != 0;
}

#else
bool WriteHandle(std::intptr_t handle, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t wrote =
            write(static_cast<int>(handle), bytes, std::min<std::size_t>(count, 1u << 30));
        // A signal arrived before anything was written; pointer and count still stand, so the same
        // piece is tried again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool WriteHandleAt(std::intptr_t handle, std::uint64_t offset, const std::uint8_t* bytes,
                   std::size_t count)
{
    while (count > 0) {
        // pwrite leaves the file position alone, so no seek is needed afterwards: a position that
        // was at the end stays there.
        const ssize_t wrote =
            pwrite(static_cast<int>(handle), bytes, std::min<std::size_t>(count, 1u << 30),
                   static_cast<off_t>(offset));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
        offset += static_cast<std::uint64_t>(wrote);
    }
    return true;
}

bool FlushHandle(std::intptr_t handle)
{
    return fsync(static_cast<int>(handle)) == 0;
}

// Only a hint: a failure shows in the flush that follows.
void StartWriteBack(std::intptr_t handle)
{
#if defined(__linux__)
    // Offset 0 with length 0 means the whole file up to its end.
    sync_file_range(static_cast<int>(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)handle;
#endif
}

bool CloseHandleOf(std::intptr_t handle)
{
    return close(static_cast<int>(handle)) == 0;
}

#endif

namespace {

// Copies through a buffer of its own, which only ever holds bytes just read.
bool CopyThroughBuffer(std::intptr_t handle, const InputFile& source, std::uint64_t offset,
                       std::uint64_t count)
{
    // The minimum is taken in 64 bits before the cast, so a count above 4 GiB is not cut where
    // size_t has 32 bits.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(count, BufferSize));
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer && count > 0)
        return false;
    while (count > 0) {
        const long long got = source.ReadAt(
            offset, buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(count, size)));
        // A read of zero bytes means that the source ended before count was reached, which fails
        // the copy rather than leaving it short unnoticed.
        if (got <= 0 || !WriteHandle(handle, buffer.get(), static_cast<std::size_t>(got)))
            return false;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

bool CopyRange(std::intptr_t handle, const InputFile& source, std::uint64_t offset,
               std::uint64_t count)
{
#if defined(__linux__)
    // The file system copies inside the kernel, sharing the blocks where it can. A pair of files
    // it cannot copy between (another file system, on older kernels) goes through the buffer.
    auto from = static_cast<loff_t>(offset);
    // The kernel advances from itself and leaves the source's own position untouched; the null
    // target offset makes it write at the handle's position and move that along.
    while (count > 0) {
        const ssize_t copied = copy_file_range(
            static_cast<int>(source.handle()), &from, static_cast<int>(handle), nullptr,
            static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 30)), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        // Leaving the loop keeps from and count as they are, so the buffer takes over exactly
        // where the kernel stopped, even after some pieces went through.
        if (copied < 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break;
        if (copied <= 0)
            return false;
        count -= static_cast<std::uint64_t>(copied);
    }
    offset = static_cast<std::uint64_t>(from);
#endif
    // After a complete kernel copy count is 0, and this returns true without reading.
    return CopyThroughBuffer(handle, source, offset, count);
}

}  // namespace orvkit::base
