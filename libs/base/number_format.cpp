#include "base/number_format.h"

#include <charconv>
#include <cmath>

namespace orvkit::base {

std::string Dec(std::uint32_t value)
{
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string Unsigned(std::uint32_t value)
{
    return std::to_string(value);
}

std::string Hex8(std::uint32_t value)
{
    char text[8];
    static constexpr char Digits[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = Digits[value & 0xF];
    return std::string(text, 8);
}

std::string Hex(std::uint32_t value)
{
    return "0x" + Hex8(value);
}

std::string Fixed(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return std::signbit(value) ? "-inf" : "inf";
    char text[64];  // FLT_MAX takes 39 digits before the point
    const auto result =
        std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

}  // namespace orvkit::base
