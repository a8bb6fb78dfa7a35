#include "base/safe_path.h"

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

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters that a Windows file name cannot hold, besides the control characters.
bool IsForbidden(char c)
{
    static constexpr std::string_view forbidden = "<>:\"|?*";
    return static_cast<unsigned char>(c) < 0x20 || forbidden.find(c) != std::string_view::npos;
}

// Names that open a device on Windows in whatever folder, with any extension and trailing blanks.
bool IsDeviceName(std::string_view part)
{
    static constexpr std::array<std::string_view, 22> devices = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    return std::any_of(devices.begin(), devices.end(), [&](std::string_view device) {
        return std::equal(base.begin(), base.end(), device.begin(), device.end(),
                          [](char a, char b) { return Upper(a) == b; });
    });
}

bool IsOnlyDotsAndBlanks(std::string_view part)
{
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
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (IsOnlyDotsAndBlanks(part) || IsDeviceName(part))
            return std::nullopt;
        std::string& safe = parts.emplace_back(part);
        std::replace_if(safe.begin(), safe.end(), IsForbidden, '_');
        if (end == name.size())
            return parts;
        start = end + 1;
    }
}

}  // namespace orvkit::base
