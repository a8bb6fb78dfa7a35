// Names as the suite's programs take them (narrow, in the Windows form with '\') turned into what
// the file system takes. This is the one place where that happens.
#ifndef ORVKIT_BASE_NATIVE_PATH_H
#define ORVKIT_BASE_NATIVE_PATH_H

#include <filesystem>
#include <string>
#include <string_view>

namespace orvkit::base {

// The name for the C library's and the system's narrow file functions: on POSIX every '\'
// becomes '/'; on Windows it stays as it is.
std::string FileSystemName(std::string_view path);

// The same name for std::filesystem and the wide Windows functions. On Windows a narrow name is in
// the code page of the file functions (what fopen and CreateFileA read it in), while
// std::filesystem would read its bytes as Latin-1 and name another file, so it is widened in
// that code page.
std::filesystem::path NativePath(std::string_view path);

// A std::filesystem path back as a narrow name in the same code page.
std::string NarrowName(const std::filesystem::path& path);

// folder + separator + name, with the platform's separator; no separator is doubled.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace orvkit::base

#endif
