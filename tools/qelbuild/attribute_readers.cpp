/*
 * Turns the attributes of a description's elements into numbers and strings. The three parsers
 * share one pattern: skip blanks, take at most one sign, read the digits that follow and ignore
 * the rest, so malformed text gives a number and not an error. The attribute functions fetch the
 * text and pass it on; a missing number reads as 0, and RequiredText alone reports a missing
 * attribute, by throwing. The character tests and std::from_chars do not depend on the locale.
 */
#include "attribute_readers.h"

#include <tinyxml.h>

#include <cfloat>
#include <charconv>
#include <cmath>

namespace orvkit::tools {
namespace {

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips blanks and reads a sign; returns whether it was a minus.
bool ReadSign(std::string_view text, std::size_t& at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    // Only one sign is taken: "+-5" leaves at on the '-', no digit follows, and the result is 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return text[at++] == '-';
    return false;
}

}  // namespace

uint32_t ParseUnsigned(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = ReadSign(text, at);
    uint64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + uint64_t(text[at] - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing. Too large a number
        // gives UINT32_MAX even after a minus, while "-1" wraps to 4294967295 below.
        if (magnitude > UINT32_MAX)
            return UINT32_MAX;
    }
    return negative ? 0u - uint32_t(magnitude) : uint32_t(magnitude);
}

int32_t ParseInteger(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = ReadSign(text, at);
    // Unlike ParseUnsigned, this wraps modulo 2^32: "4294967295" gives -1. The sum is unsigned
    // because signed overflow would be undefined.
    uint32_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        magnitude = magnitude * 10 + uint32_t(text[at] - '0');
    return int32_t(negative ? 0u - magnitude : magnitude);
}

float ParseFloat(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = ReadSign(text, at);
    const std::size_t start = at;
    std::size_t digits = 0;
    // The decimal exponent of the first significant digit, to tell overflow from underflow.
    long magnitude = 0;
    // Counted as for 0.d times a power of ten: "250" gives 3, and "0.05" gives -1.
    bool significant = false;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        significant = significant || text[at] != '0';
        if (significant)
            ++magnitude;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
            if (!significant && text[at] == '0')
                --magnitude;
            significant = significant || text[at] != '0';
        }
    }
    // Words such as "inf" and "nan", which std::from_chars would accept, end here as 0.
    if (digits == 0)
        return 0.0f;
    std::size_t end = at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t e = at + 1;
        const bool negativeExponent = e < text.size() && text[e] == '-';
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        // An 'e' without digits after it is no exponent: "2e+" is read as 2.
        if (e < text.size() && IsDigit(text[e])) {
            long exponent = 0;
            for (; e < text.size() && IsDigit(text[e]); ++e) {
                // The exponent stops growing at six digits, so a long run of them cannot overflow
                // it.
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[e] - '0');
            }
            magnitude += negativeExponent ? -exponent : exponent;
            end = e;
        }
    }
    double value = 0.0;
    const std::string_view number = text.substr(start, end - start);
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // The same error stands for too large and too small, and value is left unset, so the counted
    // exponent decides: "1e400" has 401 and becomes infinity, "1e-400" has -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = significant && magnitude > 0 ? HUGE_VAL : 0.0;
    }
    // Narrowing a value beyond the float range is undefined, so the rounding is done here: from
    // the midpoint between the largest float and the next power of two on, it gives infinity.
    const double size = std::fabs(value);
    const float narrowed = size >= 0x1.ffffffp127 ? HUGE_VALF
                           : size > FLT_MAX       ? FLT_MAX
                                                  : float(size);
    // The sign was cut off before the conversion and returns here, so "-0" gives negative zero.
    return negative ? -narrowed : narrowed;
}

uint32_t AttributeUnsigned(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value != nullptr ? ParseUnsigned(value) : 0;
}

int32_t AttributeInteger(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value != nullptr ? ParseInteger(value) : 0;
}

float AttributeFloat(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value != nullptr ? ParseFloat(value) : 0.0f;
}

// Keeps a missing attribute apart from an empty one, which gives an empty string.
std::optional<std::string> AttributeText(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string RequiredText(const TiXmlElement& element, const char* name)
{
    std::optional<std::string> text = AttributeText(element, name);
    if (!text) {
        throw DescriptionError("line " + std::to_string(element.Row()) + ": <" +
                               element.ValueStr() + "> has no \"" + name + "\"");
    }
    // *text is not a plain local name, so without the move the string would be copied.
    return std::move(*text);
}

}  // namespace orvkit::tools
