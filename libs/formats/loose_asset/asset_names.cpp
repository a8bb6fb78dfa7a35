#include "formats/loose_asset/asset_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace orvkit::formats {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Characters that a Windows file name cannot hold, besides the control characters.
bool IsForbidden(char c)
{
    static constexpr std::string_view forbidden = "<>:\"/\\|?*";
    return static_cast<unsigned char>(c) < 0x20 || forbidden.find(c) != std::string_view::npos;
}

// Names that open a device on Windows whatever folder they are created in, with any extension.
bool IsDeviceName(std::string_view part)
{
    static constexpr std::array<std::string_view, 22> devices = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    return std::any_of(devices.begin(), devices.end(), [&](std::string_view device) {
        return std::equal(
            base.begin(), base.end(), device.begin(), device.end(),
            [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    });
}

}  // namespace

std::string_view ItemText(std::string_view assetName)
{
    const std::size_t colon = assetName.find(':');
    return colon == std::string_view::npos ? assetName : assetName.substr(colon + 1);
}

std::string CutAtLastDot(std::string_view path)
{
    return std::string(path.substr(0, path.rfind('.')));
}

std::string LooseFileName(std::uint32_t typeId, std::uint32_t instanceId)
{
    char name[40];
    std::snprintf(name, sizeof name, "%x.%x.asset", static_cast<unsigned>(typeId),
                  static_cast<unsigned>(instanceId));
    return name;
}

std::string SideFileName(std::uint32_t typeId, std::uint32_t typeHash, std::uint32_t instanceId,
                         std::uint32_t instanceHash)
{
    char name[48];
    std::snprintf(name, sizeof name, "%08x.%08x.%08x.%08x.cdata", static_cast<unsigned>(typeId),
                  static_cast<unsigned>(typeHash), static_cast<unsigned>(instanceId),
                  static_cast<unsigned>(instanceHash));
    return name;
}

std::optional<std::string> SafeFileStem(std::string_view name)
{
    if (name.empty() || IsSeparator(name.front()))
        return std::nullopt;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (part == "." || part == ".." || IsDeviceName(part))
            return std::nullopt;
        start = end + 1;
    }
    std::string stem(name);
    std::replace_if(stem.begin(), stem.end(), IsForbidden, '_');
    return stem;
}

std::optional<std::string> ListingFileName(std::string_view assetName)
{
    std::optional<std::string> stem = SafeFileStem(ItemText(assetName));
    if (!stem)
        return std::nullopt;
    return *stem + ".txt";
}

}  // namespace orvkit::formats
