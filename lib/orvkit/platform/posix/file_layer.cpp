// POSIX back end of the file layer.
#include "platform/file_layer.h"

#include "base/native_path.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvkit::os {

bool OpenForReading(const std::string& path, FileHandle& handle)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
    int fd = ::open(base::FileSystemName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    handle = fd;
    return true;
}

void Close(FileHandle handle)
{
    ::close(static_cast<int>(handle));
}

bool FileSize(FileHandle handle, uint64_t& size)
{
    struct stat info;
    if (::fstat(static_cast<int>(handle), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

int64_t ReadAt(FileHandle handle, uint64_t position, void* buffer, uint32_t count)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < count) {
        // One read() takes at most about 2 GiB on Linux; a request may be up to 4 GiB - 1.
        size_t piece = static_cast<size_t>(std::min<uint64_t>(count - done, 1u << 30));
        ssize_t got = ::pread(static_cast<int>(handle), bytes + done, piece,
                              static_cast<off_t>(position + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<uint64_t>(got);
    }
    return static_cast<int64_t>(done);
}

}  // namespace orvkit::os
