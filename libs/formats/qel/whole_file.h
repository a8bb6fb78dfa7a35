// Loading a whole file into one buffer that starts on a multiple of 4.
#ifndef ORVKIT_FORMATS_QEL_WHOLE_FILE_H
#define ORVKIT_FORMATS_QEL_WHOLE_FILE_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::formats {

class WholeFile {
public:
    WholeFile(std::vector<uint32_t> words, std::size_t size) : words_(std::move(words)), size_(size)
    {
    }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(words_.data()); }
    std::size_t size() const { return size_; }

private:
    std::vector<uint32_t> words_;  // 32-bit words, so the bytes start 4-aligned
    std::size_t size_;             // without the extra zero byte
};

// The file's bytes, followed by a zero byte when extraZero is set (for texts split into lines).
// Empty when the file cannot be opened or read whole; files of 4 GiB and more are refused, since
// their offsets could not be stored.
std::optional<WholeFile> LoadWholeFile(const std::string& path, bool extraZero);

// A path as the C library's file functions and the suite's library take it: the Windows
// separator "\" becomes "/" on other systems.
std::string FileSystemName(std::string path);

// The same path for std::filesystem. On Windows a narrow path is in the code page of the file
// functions (what fopen reads it in), while std::filesystem would read its bytes as Latin-1 and
// name another file, so it is widened in that code page.
std::filesystem::path FileSystemPath(const std::string& path);

}  // namespace orvkit::formats

#endif
