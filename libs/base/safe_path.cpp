/*
 * Splits a relative name at either separator, refuses the whole name when one part could lead out
 * of the folder or open a device, and replaces forbidden characters in the parts that remain.
 * SafePathParts applies the checks part by part; IsDeviceName and IsForbiddenInFileName also serve
 * single names. No state is kept.
 */
#include "base/safe_path.h"

#include "base/ascii.h"

#include <algorithm>
#include <array>

namespace orvkit::base {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters that a path part cannot hold; the separators have been split off.
bool IsForbiddenInPart(char c)
{
    return c != '/' && c != '\\' && IsForbiddenInFileName(c);
}

// The device digits: 1 to 9, and the superscripts 1, 2, 3 as one Western code-page byte or as
// their two UTF-8 bytes.
bool IsDeviceDigit(std::string_view digit)
{
    static constexpr std::array<std::string_view, 15> digits = {
        "1", "2",    "3",    "4",    "5",        "6",        "7",       "8",
        "9", "\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    return std::find(digits.begin(), digits.end(), digit) != digits.end();
}

bool IsOnlyDotsAndBlanks(std::string_view part)
{
    // Also true for an empty part, which is how "a//b" and "a/" come to be refused.
    return part.find_first_not_of(". ") == std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string>> SafePathParts(std::string_view name)
{
    if (name.empty() || IsSeparator(name.front()))
        return std::nullopt;
    if (name.size() >= 2 && name[1] == ':' && IsLetter(name[0]))
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Without a further separator the search gives npos, which the minimum turns into the
        // name's end.
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // Checking before the replacement is enough: '_' occurs in no device name and is neither
        // dot nor blank, so replacing cannot create a refused part.
        if (IsOnlyDotsAndBlanks(part) || IsDeviceName(part))
            return std::nullopt;
        std::string& safe = parts.emplace_back(part);
        std::replace_if(safe.begin(), safe.end(), IsForbiddenInPart, '_');
        if (end == name.size())
            return parts;
        start = end + 1;
    }
}

bool IsForbiddenInFileName(char c)
{
    static constexpr std::string_view forbidden = "<>:\"/\\|?*";
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without the cast.
    return static_cast<unsigned char>(c) < 0x20 || forbidden.find(c) != std::string_view::npos;
}

bool IsDeviceName(std::string_view name)
{
    // Cut at the first dot, then at trailing blanks: "aux .tar.gz" leaves "aux".
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> named = {"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(named.begin(), named.end(),
                    [&](std::string_view device) { return EqualsIgnoringCase(base, device); }))
        return true;
    // The whole remainder must be one device digit: "COM1" matches, while "COM" and "COM10" do
    // not.
    return base.size() > 3 &&
           (EqualsIgnoringCase(base.substr(0, 3), "COM") ||
            EqualsIgnoringCase(base.substr(0, 3), "LPT")) &&
           IsDeviceDigit(base.substr(3));
}

}  // namespace orvkit::base
