/*
 * Appends, patches and parses fixture bytes, moves them to and from disk, and gives a test its own
 * temporary folder. The integer and text helpers go through orvkit::base, so fixtures share the
 * library's byte-order code. Writing a file throws on failure, while reading one that cannot be
 * opened gives empty bytes.
 */
#include "support/byte_writer.h"

#include "base/byte_writer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace orvtest {

void AppendU16le(Bytes& bytes, uint16_t value)
{
    orvkit::base::ByteWriter(bytes).u16le(value);
}

void AppendU32le(Bytes& bytes, uint32_t value)
{
    orvkit::base::ByteWriter(bytes).u32le(value);
}

void AppendU32be(Bytes& bytes, uint32_t value)
{
    orvkit::base::ByteWriter(bytes).u32be(value);
}

void AppendText(Bytes& bytes, const std::string& text)
{
    orvkit::base::ByteWriter(bytes).cstring(text);
}

void PutU32le(Bytes& bytes, size_t offset, uint32_t value)
{
    orvkit::base::ByteWriter(bytes).patchU32le(offset, value);
}

void PutU32be(Bytes& bytes, size_t offset, uint32_t value)
{
    // at() checks the last of the four bytes and throws std::out_of_range before anything is
    // stored; stepping back 3 then gives the address of offset. For offset 4 the vector needs at
    // least 8 bytes.
    orvkit::base::StoreU32be(&bytes.at(offset + 3) - 3, value);
}

Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    // Spaces are gone by now, so pairs form across them: "1 0F B" gives 10 FB.
    if (digits.size() % 2)
        throw std::invalid_argument("odd number of hexadecimal digits");
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes FromText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TempFolder::TempFolder()
{
    // Test cases run as parallel processes: a random part keeps their folders apart.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("orvkit-test-" + std::to_string(stamp) + "-" + std::to_string(random()) + "-" +
             std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvtest
