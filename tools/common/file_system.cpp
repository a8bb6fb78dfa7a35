#include "file_system.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvkit::tools {

namespace fs = std::filesystem;

std::filesystem::path NativePath(std::string_view path)
{
#if defined(_WIN32)
    return fs::path(std::string(path));
#else
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return fs::path(native);
#endif
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
#if defined(_WIN32)
    constexpr char separator = '\\';
#else
    constexpr char separator = '/';
#endif
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/')
        joined += separator;
    joined += name;
    return joined;
}

namespace {

class StdioOutputFile final : public OutputFile {
public:
    explicit StdioOutputFile(std::FILE* file) : file_(file)
    {
        // Large buffers: the stream writer interleaves four sequential files.
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    }
    ~StdioOutputFile() override
    {
        if (file_)
            std::fclose(file_);
    }
    bool Write(const void* bytes, std::size_t count) override
    {
        if (!file_)
            return false;
        // Written in pieces; where the system allows, each is sent on to the disk as soon as
        // it is complete, so that the flush in Finish waits for little more than the last one.
        const auto* piece = static_cast<const std::uint8_t*>(bytes);
        while (count > 0) {
            const auto length = static_cast<std::size_t>(
                std::min<std::uint64_t>(count, WritebackPiece - (written_ - startedWriteback_)));
            if (std::fwrite(piece, 1, length, file_) != length)
                return false;
            written_ += length;
            piece += length;
            count -= length;
            if (written_ - startedWriteback_ == WritebackPiece && !StartWriteback())
                return false;
        }
        return true;
    }
    bool Finish() override
    {
        if (!file_)
            return false;
        bool ok = std::fflush(file_) == 0;
#if defined(_WIN32)
        ok = ok && _commit(_fileno(file_)) == 0;
#else
        ok = ok && fsync(fileno(file_)) == 0;
#endif
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        return ok;
    }

private:
    static constexpr std::uint64_t WritebackPiece = 8 << 20;

    // False when the buffered bytes cannot be handed to the system.
    bool StartWriteback()
    {
        if (std::fflush(file_) != 0)
            return false;
#if defined(__linux__)
        // Only a start: Finish still waits for every byte and reports what failed.
        sync_file_range(fileno(file_), static_cast<off64_t>(startedWriteback_),
                        static_cast<off64_t>(written_ - startedWriteback_), SYNC_FILE_RANGE_WRITE);
#endif
        startedWriteback_ = written_;
        return true;
    }

    std::FILE* file_;
    std::uint64_t written_ = 0;
    std::uint64_t startedWriteback_ = 0;
};

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Plain descriptors for whole-file reads: no stdio buffer between the file and its bytes.
#if defined(_WIN32)
int OpenForReading(const fs::path& path)
{
    return _open(path.string().c_str(), _O_RDONLY | _O_BINARY);
}
std::size_t SizeOfOpenFile(int file)
{
    struct _stat64 status;
    return _fstat64(file, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}
std::int64_t ReadSome(int file, std::uint8_t* into, std::size_t count)
{
    return _read(file, into, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}
void CloseFile(int file)
{
    _close(file);
}
#else
int OpenForReading(const fs::path& path)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
std::size_t SizeOfOpenFile(int file)
{
    struct stat status;
    return fstat(file, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}
std::int64_t ReadSome(int file, std::uint8_t* into, std::size_t count)
{
    ssize_t got;
    do
        got = read(file, into, std::min<std::size_t>(count, 1u << 30));
    while (got < 0 && errno == EINTR);
    return got;
}
void CloseFile(int file)
{
    close(file);
}
#endif

class RealFiles final : public FileSystem {
public:
    std::unique_ptr<OutputFile> Create(const std::string& path) override
    {
        std::FILE* file = std::fopen(NativePath(path).string().c_str(), "wb");
        if (!file)
            return nullptr;
        return std::make_unique<StdioOutputFile>(file);
    }

    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override
    {
        const int file = OpenForReading(NativePath(path));
        if (file < 0)
            return std::nullopt;
        // One read straight into a buffer of the file's size; a file that grows meanwhile is
        // read on to its end.
        std::vector<std::uint8_t> bytes(SizeOfOpenFile(file));
        std::size_t filled = 0;
        std::int64_t got = 1;
        while (filled < bytes.size() &&
               (got = ReadSome(file, bytes.data() + filled, bytes.size() - filled)) > 0)
            filled += static_cast<std::size_t>(got);
        bytes.resize(filled);
        std::uint8_t chunk[4096];
        while (got > 0 && (got = ReadSome(file, chunk, sizeof chunk)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        CloseFile(file);
        if (got < 0)
            return std::nullopt;
        return bytes;
    }

    bool Rename(const std::string& from, const std::string& to, bool replace) override
    {
#if defined(_WIN32)
        // MoveFileEx refuses a file that another program holds open without delete sharing,
        // which is what keeps a stream in use from being half replaced.
        return MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
#else
        std::error_code error;
        if (!replace && fs::exists(NativePath(to), error))
            return false;
        fs::rename(NativePath(from), NativePath(to), error);
        return !error;
#endif
    }

    bool Remove(const std::string& path) override
    {
        std::error_code error;
        return fs::remove(NativePath(path), error) && !error;
    }

    bool Copy(const std::string& from, const std::string& to) override
    {
        std::error_code error;
        fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::overwrite_existing,
                      error);
        return !error;
    }

    bool MakeDirectory(const std::string& path) override
    {
        std::error_code error;
        fs::create_directory(NativePath(path), error);
        return !error && fs::is_directory(NativePath(path), error);
    }

    bool Exists(const std::string& path) override
    {
        std::error_code error;
        return fs::exists(NativePath(path), error);
    }

    bool IsDirectory(const std::string& path) override
    {
        std::error_code error;
        return fs::is_directory(NativePath(path), error);
    }

    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string_view suffix) override
    {
        std::error_code error;
        fs::directory_iterator it(NativePath(folder), error);
        if (error)
            return std::nullopt;
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error)
                return std::nullopt;
            std::string name = it->path().filename().string();
            if (it->is_regular_file(error) && EndsWithIgnoringCase(name, suffix))
                names.push_back(std::move(name));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

FileSystem& RealFileSystem()
{
    static RealFiles files;
    return files;
}

bool WriteFileReplacing(FileSystem& fs, const std::string& path, const void* bytes,
                        std::size_t count)
{
    const std::string temporary = path + ".tmp";
    std::unique_ptr<OutputFile> file = fs.Create(temporary);
    if (!file)
        return false;
    const bool written = file->Write(bytes, count);
    if (!file->Finish() || !written || !fs.Rename(temporary, path, true)) {
        fs.Remove(temporary);
        return false;
    }
    return true;
}

}  // namespace orvkit::tools
