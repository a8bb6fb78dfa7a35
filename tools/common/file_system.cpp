/*
 * Carries out the tools' file operations on the real disk. RealFileSystem hands out one shared
 * object without data of its own; what a write in progress needs lives in the writer that Create
 * or CreateNew returns. Create gives a writer that replaces the name on Finish, CreateNew one that
 * works at the name itself. Failures come back as false, null or an empty optional.
 * WriteFileReplacing uses whichever FileSystem it is given, so it also runs on a substitute.
 */
#include "file_system.h"

#include "base/ascii.h"
#include "base/file_replace.h"
#include "base/input_file.h"
#include "base/new_file.h"
#include "base/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvkit::tools {

namespace fs = std::filesystem;

namespace {

// A file written through the base's replace: a temporary file beside the name, flushed to the
// disk and renamed over it by Finish.
class ReplacingOutputFile final : public OutputFile {
public:
    // The constructor cannot report failure, so Create asks IsOpen and hands out no writer that
    // failed to open.
    explicit ReplacingOutputFile(const std::string& path) : file_(path) {}
    bool IsOpen() const { return file_.IsOpen(); }
    bool Write(const void* bytes, std::size_t count) override { return file_.Write(bytes, count); }
    bool Finish() override { return file_.Commit(); }

private:
    base::ReplacingFile file_;
};

// The writer behind CreateNew. Besides the new file it keeps the last source of CopyFrom open, so
// runs from one source need a single open, while a change of source name replaces it.
class DirectOutputFile final : public NewOutputFile {
public:
    explicit DirectOutputFile(const std::string& path) : file_(path) {}
    bool IsOpen() const { return file_.IsOpen(); }
    bool Write(const void* bytes, std::size_t count) override { return file_.Write(bytes, count); }
    bool CopyFrom(const std::string& source, std::uint64_t offset, std::uint64_t count) override
    {
        // Kept open for the runs that follow, which mostly come from the same file.
        if (!source_ || sourceName_ != source) {
            source_ = std::make_unique<base::InputFile>(source);
            sourceName_ = source;
        }
        return file_.CopyFrom(*source_, offset, count);
    }
    bool Finish() override
    {
        // Lets go of the source before finishing, so the writer no longer holds it open
        // afterwards. The name stays behind, but CopyFrom tests the pointer first and would open
        // the source again.
        source_.reset();
        return file_.Finish();
    }

private:
    base::NewFile file_;
    std::string sourceName_;
    std::unique_ptr<base::InputFile> source_;
};

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    // Without this check the unsigned subtraction below would wrap for a short name. For
    // "Save.TXT" and ".txt" it gives 8 - 4 = 4, and the part from there, ".TXT", is compared.
    if (text.size() < suffix.size())
        return false;
    return base::EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

class RealFiles final : public FileSystem {
public:
    // 1,048,576 bytes, the most that Copy holds in memory at a time.
    static constexpr std::size_t CopyPiece = std::size_t(1) << 20;

    std::unique_ptr<OutputFile> Create(const std::string& path) override
    {
        auto file = std::make_unique<ReplacingOutputFile>(path);
        if (!file->IsOpen())
            return nullptr;
        return file;
    }

    std::unique_ptr<NewOutputFile> CreateNew(const std::string& path) override
    {
        auto file = std::make_unique<DirectOutputFile>(path);
        if (!file->IsOpen())
            return nullptr;
        return file;
    }

    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override
    {
        return base::ReadWholeFile(path);
    }

    bool Rename(const std::string& from, const std::string& to, bool replace) override
    {
#if defined(_WIN32)
        // MoveFileEx refuses a file that another program holds open without delete sharing,
        // which is what keeps a stream in use from being half replaced.
        return MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
#else
        const std::string source = base::FileSystemName(from), target = base::FileSystemName(to);
        if (replace)
            return std::rename(source.c_str(), target.c_str()) == 0;
            // Refused at once when anything is at the target, so that no file another run put there
            // between a look and the rename is ever replaced.
#if defined(__linux__)
        if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // These two errors mean that the kernel or the file system lacks the no-replace rename,
        // and only they lead on to the link below. Any other error, such as EEXIST for an occupied
        // target, is final. link also refuses an existing target, so the rule holds on both
        // routes; between link and unlink the file has both names.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
#endif
        // A file system without that rename: a new name that cannot replace, then the old one
        // removed.
        return link(source.c_str(), target.c_str()) == 0 && unlink(source.c_str()) == 0;
#endif
    }

    bool Remove(const std::string& path) override
    {
        std::error_code error;
        // False also when nothing was at the path: remove then reports no error but returns false.
        return fs::remove(NativePath(path), error) && !error;
    }

    bool Copy(const std::string& from, const std::string& to) override
    {
        std::FILE* source = std::fopen(base::FileSystemName(from).c_str(), "rb");
        if (!source)
            return false;
        base::ReplacingFile target(to);
        std::vector<std::uint8_t> piece(CopyPiece);
        std::size_t got;
        bool ok = target.IsOpen();
        // A file of 2.5 MiB arrives as pieces of 1, 1 and 0.5 MiB, then a count of 0 ends the
        // loop. A failed write ends it through ok.
        while (ok && (got = std::fread(piece.data(), 1, piece.size(), source)) > 0)
            ok = target.Write(piece.data(), got);
        // A count of 0 means either the end or a read error; ferror tells them apart and has to be
        // asked before the source is closed. Commit is reached only after a complete read.
        ok = ok && !std::ferror(source);
        std::fclose(source);
        return ok && target.Commit();
    }

    bool MakeDirectory(const std::string& path) override
    {
        std::error_code error;
        fs::create_directory(NativePath(path), error);
        // create_directory returns false for a directory that is already there, so its result is
        // ignored and this check decides: an existing directory counts as success. Only the last
        // level is made; the parent must exist.
        return !error && fs::is_directory(NativePath(path), error);
    }

    bool Exists(const std::string& path) override
    {
        std::error_code error;
        // A path that cannot be examined counts as absent, since the error is dropped.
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
        // An unreadable folder gives no list at all, which callers can tell from an empty one.
        if (error)
            return std::nullopt;
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error)
                return std::nullopt;
            std::string name = base::NarrowName(it->path().filename());
            // The type check keeps out a folder whose name happens to end in the suffix. An entry
            // whose type cannot be read is left out too.
            if (it->is_regular_file(error) && EndsWithIgnoringCase(name, suffix))
                names.push_back(std::move(name));
        }
        // Directory order is unspecified, so sorting makes the result repeatable. Byte order puts
        // "Z" (0x5A) before "a" (0x61).
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

FileSystem& RealFileSystem()
{
    // Built on the first call and kept until the process ends, so callers hold a reference and
    // never delete it.
    static RealFiles files;
    return files;
}

bool WriteFileReplacing(FileSystem& fs, const std::string& path, const void* bytes,
                        std::size_t count)
{
    std::unique_ptr<OutputFile> file = fs.Create(path);
    if (!file)
        return false;
    const bool written = file->Write(bytes, count);
    return file->Finish() && written;
}

}  // namespace orvkit::tools
