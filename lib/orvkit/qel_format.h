// Building blocks shared by the .qel and .const writers: stored texts and float bit patterns.
#ifndef ORVKIT_QEL_FORMAT_H
#define ORVKIT_QEL_FORMAT_H

#include <cstdint>
#include <cstring>
#include <string>

namespace orvkit {

// The characters of a text up to its first zero: what a reader of the file will see.
inline std::uint64_t TextLength(const std::string& text)
{
    return std::strlen(text.c_str());
}

// A stored text is its characters and at least one zero byte, filled to a multiple of 4.
inline std::uint64_t StoredTextSize(std::uint64_t length)
{
    return (length & ~std::uint64_t{3}) + 4;
}

inline std::uint64_t StoredTextSize(const std::string& text)
{
    return StoredTextSize(TextLength(text));
}

inline std::uint64_t RoundUp4(std::uint64_t size)
{
    return (size + 3) & ~std::uint64_t{3};
}

// Floats travel as their bit pattern, never through a conversion. Taken by reference: passing a
// float by value may go through the x87 registers of a 32-bit build, which quiet a signalling
// not-a-number.
inline std::uint32_t FloatBits(const float& value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Offsets in both files are 32 bits wide; a larger file cannot be written.
constexpr std::uint64_t MaxFileSize = 0xFFFFFFFFu;

}  // namespace orvkit

#endif
