/*
 * Converts narrow names to the forms that file calls take, and back. On POSIX only backslashes
 * change; on Windows both directions use the same code page, so a name survives the round trip
 * when that code page can spell it.
 */
#include "base/native_path.h"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace orvkit::base {

#if defined(_WIN32)
namespace {

// The code page in which CreateFileA, and with it fopen, reads a narrow name.
UINT FileCodePage()
{
    // Asked on every conversion, since a process can switch its file functions between the two
    // code pages while running.
    return AreFileApisANSI() ? CP_ACP : CP_OEMCP;
}

}  // namespace
#endif

std::string FileSystemName(std::string_view path)
{
    std::string name(path);
#if !defined(_WIN32)
    std::replace(name.begin(), name.end(), '\\', '/');
#endif
    return name;
}

std::filesystem::path NativePath(std::string_view path)
{
#if defined(_WIN32)
    const int size = static_cast<int>(path.size());
    // The first call measures and the second fills. The explicit length means no terminator is
    // needed or counted; an empty or unconvertible name gives an empty path.
    const int wide = MultiByteToWideChar(FileCodePage(), 0, path.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide > 0 ? wide : 0), L'\0');
    if (wide > 0)
        MultiByteToWideChar(FileCodePage(), 0, path.data(), size, text.data(), wide);
    return std::filesystem::path(text);
#else
    return std::filesystem::path(FileSystemName(path));
#endif
}

std::string NarrowName(const std::filesystem::path& path)
{
#if defined(_WIN32)
    const std::wstring& text = path.native();
    const int size = static_cast<int>(text.size());
    // With no flags and no default character given, what the code page lacks is replaced without
    // an error.
    const int narrow =
        WideCharToMultiByte(FileCodePage(), 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<std::size_t>(narrow > 0 ? narrow : 0), '\0');
    if (narrow > 0)
        WideCharToMultiByte(FileCodePage(), 0, text.data(), size, name.data(), narrow, nullptr,
                            nullptr);
    return name;
#else
    return path.native();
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
    // An empty folder gets no separator, which would turn "a" into a name at the root. Either
    // slash counts as one already present.
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/')
        joined += separator;
    joined += name;
    return joined;
}

}  // namespace orvkit::base
