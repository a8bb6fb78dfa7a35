/*
 * Reads a file whole, derives an output name from an input name, and replaces a file's contents in
 * one step. Failures come back as an empty optional or false. A write goes to an unused temporary
 * name first and is renamed over the target only after the close has succeeded.
 */
#include "movie_file.h"

#include <cstdio>
#include <memory>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace flashmend {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/";
#endif

constexpr uint32_t kMaxFileLength = 0xFFFFFFFF;

bool Exists(const std::string& path)
{
    return File(std::fopen(path.c_str(), "rb")) != nullptr;
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // Without this flag the move fails on Windows when the target already exists.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    Bytes bytes;
    // The size the file reports only spares reallocations; the reads decide what is there.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(file.get());
        // The spare byte lets the first read end the loop: a 100-byte file is asked for 101 bytes,
        // and the short count shows the end without another allocation.
        if (size > 0 && uint64_t(size) <= kMaxFileLength)
            bytes.reserve(static_cast<size_t>(size) + 1);
        std::rewind(file.get());
    }
    constexpr size_t kChunk = size_t{1} << 20;
    for (;;) {
        size_t used = bytes.size();
        // A movie states its length in 32 bits; a larger file is none, and is not read further.
        if (uint64_t{used} > kMaxFileLength)
            return std::nullopt;
        // Uses up the reserved room first, then grows by 1 MiB at a time when the reported size
        // was missing or too small.
        size_t chunk = bytes.capacity() > used ? bytes.capacity() - used : kChunk;
        bytes.resize(used + chunk);
        size_t got = std::fread(bytes.data() + used, 1, chunk, file.get());
        bytes.resize(used + got);
        if (got < chunk)
            break;
    }
    // A folder opens on some systems and then fails to read.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> OutputName(const std::string& input)
{
    if (input.size() < 3)
        return std::nullopt;
    std::string name = input;
    // Only the replaced characters matter: "dir/movie.abc" becomes "dir/movie.swf", while "x/ab"
    // is refused because its last three include the separator.
    for (size_t i = name.size() - 3; i < name.size(); ++i) {
        if (kSeparators.find(name[i]) != std::string_view::npos)
            return std::nullopt;
    }
    name.replace(name.size() - 3, 3, "swf");
    return name;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes)
{
    std::string temporary;
    // The empty name forces a first pass; after that, suffixes .tmp0 to .tmp999 are tried until
    // one is free.
    for (int attempt = 0; temporary.empty() || Exists(temporary); ++attempt) {
        if (attempt == 1000)
            return false;
        temporary = path + ".tmp" + std::to_string(attempt);
    }
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    written = std::fflush(file.get()) == 0 && written;
    // The call stands left of && so that the file is closed even after a failed write; release()
    // has already given up ownership, so nothing else would close it.
    written = std::fclose(file.release()) == 0 && written;
    if (!written || !ReplaceFile(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace flashmend
