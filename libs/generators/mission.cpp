/*
 * Turns the texts of the mission dialog into a TowMission, or into none, and writes an accepted
 * mission as a list line. The two parsers report no errors: text they cannot read becomes 0, and
 * AcceptMission treats a 0 in any value as not entered, so one check covers both a typed zero and
 * an unusable text. Nothing is kept between calls.
 */
#include "generators/mission.h"

#include "base/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvkit::tools {

namespace {

// What the dialog reads of a float control's text.
constexpr std::size_t FloatTextLimit = 19;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

}  // namespace

std::uint32_t ParseDialogUnsigned(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    const std::size_t digits = SkipDigits(text, at);
    std::size_t end = digits;
    while (end < text.size() && IsBlank(text[end]))
        ++end;
    std::uint32_t value = 0;
    // The text counts as a whole or not at all: " 12 " gives 12, while "12a", "-3" and blanks
    // alone give 0. from_chars fails for a number above 32 bits.
    if (digits == at || end != text.size() ||
        std::from_chars(text.data() + at, text.data() + digits, value).ec != std::errc())
        return 0;
    return value;
}

float ParseDialogFloat(std::string_view text)
{
    if (text.size() > FloatTextLimit)
        return 0.0f;
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::size_t start = at;
    std::size_t end = SkipDigits(text, at);
    std::size_t mantissaDigits = end - start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = SkipDigits(text, end + 1);
        // The point itself is not a digit: in "1.5" end is 1 and fraction is 3, so 3 - 1 - 1 adds
        // one digit. ".5" and "5." pass, "." does not.
        mantissaDigits += fraction - end - 1;
        end = fraction;
    }
    if (mantissaDigits == 0)
        return 0.0f;
    bool negativeExponent = false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            negativeExponent = text[exponent++] == '-';
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        // An exponent without digits is left out of the number, so "2e" and "2e+" both read as 2.
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    double value = 0.0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    // from_chars leaves value alone here, so the sign of the exponent tells underflow from
    // overflow: "1e-999" gives 0, "1e999" gives infinity, which AcceptMission takes as non-zero.
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return static_cast<float>(negative ? -value : value);
}

std::optional<TowMission> AcceptMission(const MissionTexts& texts)
{
    TowMission mission;
    mission.x = ParseDialogFloat(texts.x);
    mission.y = ParseDialogFloat(texts.y);
    mission.frame = ParseDialogUnsigned(texts.frame);
    mission.depth = ParseDialogUnsigned(texts.depth);
    mission.morphRatio = ParseDialogFloat(texts.morphRatio);
    if (!texts.namePosition || mission.x == 0.0f || mission.y == 0.0f || mission.frame == 0 ||
        mission.depth == 0 || mission.morphRatio == 0.0f)
        return std::nullopt;
    mission.namePosition = std::string(*texts.namePosition);
    return mission;
}

std::string MissionListLine(const TowMission& mission)
{
    return mission.namePosition + " " + base::Fixed(mission.x) + " " + base::Fixed(mission.y);
}

}  // namespace orvkit::tools
