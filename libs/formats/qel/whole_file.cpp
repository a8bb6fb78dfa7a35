/*
 * Reads a file into zero-filled 32-bit words and returns it only when its contents match the size
 * found beforehand. LoadWholeFile checks the name through std::filesystem but opens it with fopen,
 * so FileSystemPath and FileSystemName must lead to the same file. A failure at any step gives an
 * empty optional, never a partial buffer.
 */
#include "formats/qel/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvkit::formats {

std::optional<WholeFile> LoadWholeFile(const std::string& path, bool extraZero)
{
    const std::filesystem::path name = FileSystemPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error))
        return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(name, error);
    if (error || size >= (uintmax_t(1) << 32))
        return std::nullopt;

    std::FILE* file = std::fopen(FileSystemName(path).c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(size);
    // Rounds up to whole words: 4 bytes and the extra zero need (4 + 1 + 3) / 4 = 2 words, and the
    // zero fill supplies that last byte.
    std::vector<uint32_t> words((bytes + (extraZero ? 1 : 0) + 3) / 4, 0);
    const std::size_t read = bytes == 0 ? 0 : std::fread(words.data(), 1, bytes, file);
    // The next read must hit the end, which catches a file that grew after file_size. fgetc also
    // returns EOF on an error, so ferror tells the two apart.
    const bool whole = read == bytes && std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    if (!whole)
        return std::nullopt;
    return WholeFile(std::move(words), bytes);
}

std::string FileSystemName(std::string path)
{
#ifndef _WIN32
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
#endif
    return path;
}

std::filesystem::path FileSystemPath(const std::string& path)
{
#ifdef _WIN32
    // The code page in which CreateFileA, and with it fopen, reads a narrow name.
    const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int size = int(path.size());
    // This call only measures; an empty path gives 0 and skips the conversion below.
    const int wide = MultiByteToWideChar(codePage, 0, path.data(), size, nullptr, 0);
    std::wstring text(std::size_t(wide), L'\0');
    if (wide > 0)
        MultiByteToWideChar(codePage, 0, path.data(), size, text.data(), wide);
    return std::filesystem::path(text);
#else
    return std::filesystem::path(FileSystemName(path));
#endif
}

}  // namespace orvkit::formats
