// The registry on systems without one: $XDG_CONFIG_HOME/orvkit/registry.ini (by default
// ~/.config/orvkit/registry.ini), one "[HKEY_LOCAL_MACHINE\key path]" section per key and
// "name=value" lines. Key and value names compare ignoring ASCII case, as the registry's do.
// Rewrites replace the old file only once the new one is complete.
#include "platform/registry.h"

#include "base/ascii.h"
#include "base/file_replace.h"
#include "base/whole_file.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orvkit::os {

// Keeps registry values in a text file that is read afresh for each operation: a RegistryKey holds
// only the file's path and its section name, no open file and no cached lines. ReadString and
// WriteString both load the lines, find the section and then the value inside it; WriteString
// changes or adds one line in memory and writes the whole list back, so unrelated lines survive.
// Neither OpenGameKey nor WriteString creates a missing file or section; both fail instead.
const char* const GameKeyPath = "SOFTWARE\\Quellar\\Quellar\\Orvane";

namespace {

std::string SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset, as the XDG convention has it.
    if (config && config[0])
        return std::string(config) + "/orvkit/registry.ini";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/orvkit/registry.ini";
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    const std::optional<std::vector<std::uint8_t>> bytes = base::ReadWholeFile(path);
    if (!bytes)
        return false;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    while (!text.empty()) {
        // After the last line feed, find gives npos and min turns it into the length of the
        // remaining text, so a final line without a line end is kept too.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return true;
}

bool IsSection(const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The index of the section's header line, or lines.size().
size_t FindSection(const std::vector<std::string>& lines, const std::string& section)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsSection(lines[i]) &&
            base::EqualsIgnoringCase(lines[i].substr(1, lines[i].size() - 2), section))
            return i;
    return lines.size();
}

// The index of the value's line inside the section starting at header, or 0 when absent.
size_t FindValue(const std::vector<std::string>& lines, size_t header, const std::string& name)
{
    // The search stops at the next header, so an equal name in another section is not matched.
    for (size_t i = header + 1; i < lines.size() && !IsSection(lines[i]); ++i) {
        size_t equals = lines[i].find('=');
        if (equals != std::string::npos &&
            base::EqualsIgnoringCase(lines[i].substr(0, equals), name))
            return i;
    }
    // A value's line comes after its header, so its index is at least 1 and 0 is free to mean
    // absent.
    return 0;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return base::ReplaceFileContents(path, std::string_view(text));
}

}  // namespace

struct RegistryKey::Native {
    std::string file;
    std::string section;
};

RegistryKey::RegistryKey(std::unique_ptr<Native> native) : native_(std::move(native)) {}
// Defined here, where Native is complete, because unique_ptr needs the whole type to delete it.
RegistryKey::~RegistryKey() = default;

std::unique_ptr<RegistryKey> RegistryKey::OpenGameKey(bool fullAccess)
{
    auto native = std::make_unique<Native>();
    native->file = SettingsFilePath();
    native->section = std::string("HKEY_LOCAL_MACHINE\\") + GameKeyPath;
    std::vector<std::string> lines;
    if (!ReadLines(native->file, lines) || FindSection(lines, native->section) == lines.size())
        return nullptr;
    if (fullAccess && ::access(native->file.c_str(), W_OK) != 0)
        return nullptr;
    return std::unique_ptr<RegistryKey>(new RegistryKey(std::move(native)));
}

ValueRead RegistryKey::ReadString(const char* name, uint32_t capacity, std::string& value)
{
    std::vector<std::string> lines;
    if (!ReadLines(native_->file, lines))
        return ValueRead::Failed;
    size_t header = FindSection(lines, native_->section);
    if (header == lines.size())
        return ValueRead::Failed;
    size_t line = FindValue(lines, header, name);
    if (line == 0)
        return ValueRead::Missing;
    // Only the first '=' divides name from value, so the line "a=b=c" gives "b=c" for the name a.
    std::string text = lines[line].substr(lines[line].find('=') + 1);
    // The zero byte counts: a text of 4 bytes needs a capacity of 5. Widening first keeps the + 1
    // from wrapping where size_t has 32 bits.
    if (uint64_t(text.size()) + 1 > capacity)
        return ValueRead::TooLong;
    value = text;
    return ValueRead::Found;
}

bool RegistryKey::WriteString(const char* name, const std::string& value)
{
    // One value per line: a line break cannot be kept.
    if (value.find_first_of("\r\n") != std::string::npos)
        return false;
    std::vector<std::string> lines;
    if (!ReadLines(native_->file, lines))
        return false;
    size_t header = FindSection(lines, native_->section);
    if (header == lines.size())
        return false;
    std::string entry = std::string(name) + "=" + value;
    if (size_t line = FindValue(lines, header, name)) {
        lines[line] = entry;
    } else {
        // A new value goes at the end of its own section: with the header at 0, values at 1 and 2
        // and the next header at 3, it is inserted at 3 and that header moves to 4.
        size_t end = header + 1;
        while (end < lines.size() && !IsSection(lines[end]))
            ++end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), entry);
    }
    return WriteLines(native_->file, lines);
}

}  // namespace orvkit::os
