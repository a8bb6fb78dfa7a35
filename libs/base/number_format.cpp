#include "base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace orvkit::base {

namespace {

char* WriteHexDigits(char* at, std::uint32_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i, value >>= 4)
        at[i] = Digits[value & 0xF];
    return at + 8;
}

char* WriteText(char* at, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    return at + length;
}

}  // namespace

char* WriteDec(char* at, std::uint32_t value)
{
    return std::to_chars(at, at + MaxNumberLength, static_cast<std::int32_t>(value)).ptr;
}

char* WriteUnsigned(char* at, std::uint32_t value)
{
    return std::to_chars(at, at + MaxNumberLength, value).ptr;
}

char* WriteHex(char* at, std::uint32_t value)
{
    at[0] = '0';
    at[1] = 'x';
    return WriteHexDigits(at + 2, value);
}

char* WriteFixed(char* at, float value)
{
    if (std::isnan(value))
        return WriteText(at, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value))
        return WriteText(at, std::signbit(value) ? "-inf" : "inf");
    // A float has 24 significant bits and a million fits in 20, so the float times a million is
    // exact in a double, and rounding that to a whole number (ties to even) rounds the float to
    // six decimals as "%f" does. Beyond what the whole number can hold, the general conversion.
    const double millionths = std::fabs(double(value)) * 1e6;
    if (millionths >= 0x1p62)
        return std::to_chars(at, at + MaxNumberLength, double(value), std::chars_format::fixed, 6)
            .ptr;
    const auto whole = static_cast<std::uint64_t>(std::nearbyint(millionths));
    if (std::signbit(value))
        *at++ = '-';
    at = std::to_chars(at, at + MaxNumberLength, whole / 1000000).ptr;
    *at++ = '.';
    std::uint32_t fraction = static_cast<std::uint32_t>(whole % 1000000);
    for (int i = 5; i >= 0; --i, fraction /= 10)
        at[i] = char('0' + fraction % 10);
    return at + 6;
}

std::string Dec(std::uint32_t value)
{
    char text[MaxNumberLength];
    return std::string(text, WriteDec(text, value));
}

std::string Unsigned(std::uint32_t value)
{
    char text[MaxNumberLength];
    return std::string(text, WriteUnsigned(text, value));
}

std::string Hex8(std::uint32_t value)
{
    char text[8];
    return std::string(text, WriteHexDigits(text, value));
}

std::string Hex(std::uint32_t value)
{
    char text[MaxNumberLength];
    return std::string(text, WriteHex(text, value));
}

std::string Fixed(float value)
{
    char text[MaxNumberLength];
    return std::string(text, WriteFixed(text, value));
}

}  // namespace orvkit::base
