// Little helpers for laying out fixture bytes by hand.
#ifndef ORVTEST_BYTE_WRITER_H
#define ORVTEST_BYTE_WRITER_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

using Bytes = std::vector<uint8_t>;

void AppendU16le(Bytes& bytes, uint16_t value);
void AppendU32le(Bytes& bytes, uint32_t value);
void AppendU32be(Bytes& bytes, uint32_t value);
void AppendText(Bytes& bytes, const std::string& text);  // with its zero byte
void PutU32le(Bytes& bytes, size_t offset, uint32_t value);
void PutU32be(Bytes& bytes, size_t offset, uint32_t value);

// Bytes from a text of hexadecimal digit pairs; spaces are ignored ("10 FB 00").
Bytes FromHex(const std::string& hex);
Bytes FromText(const std::string& text);  // without a zero byte

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace orvtest

#endif
