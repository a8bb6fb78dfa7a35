// The number forms of the suite's text outputs, independent of the user's locale.
#ifndef ORVKIT_BASE_NUMBER_FORMAT_H
#define ORVKIT_BASE_NUMBER_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvkit::base {

// "%d": the 32-bit word as a signed decimal number.
std::string Dec(std::uint32_t value);
// "%u".
std::string Unsigned(std::uint32_t value);
// "0x%08x".
std::string Hex(std::uint32_t value);
// "%08x" without the prefix.
std::string Hex8(std::uint32_t value);
// "%f": fixed notation with six decimals; "nan", "-nan", "inf", "-inf".
std::string Fixed(float value);

// The same forms written at a place that has room for MaxNumberLength bytes, for writers that
// format into a buffer of their own; each returns the end of what it wrote.
inline constexpr std::size_t MaxNumberLength = 48;  // "%f" of the largest float, with its sign
char* WriteDec(char* at, std::uint32_t value);
char* WriteUnsigned(char* at, std::uint32_t value);
char* WriteHex(char* at, std::uint32_t value);
char* WriteFixed(char* at, float value);

}  // namespace orvkit::base

#endif
