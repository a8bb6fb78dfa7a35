/*
 * Lists the regular files of one folder that match an extension, in an order that does not depend
 * on the file system. The directory walk turns each entry's name into a FoundFile, tests the
 * narrow name and keeps it beside an upper-cased copy that serves as the sort key. Sorting runs
 * over these pairs, after which the keys are dropped. Letters are folded for ASCII alone, so no
 * locale changes the matches or their order.
 */
#include "base/folder_search.h"

#include "base/native_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvkit::base {

namespace {

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes as many characters from b as a has,
    // and would run past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

std::string Folded(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), Upper);
    return folded;
}

#if defined(_WIN32)
// UTF-8 of a wide name; a lone surrogate is written in the three-byte form of its code unit, which
// no UTF-8 reader accepts, so that it cannot pass for a character.
std::string Utf8Of(const std::wstring& wide)
{
    std::string out;
    const auto put = [&](std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t unit = static_cast<std::uint16_t>(wide[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // 0 stands for "no next unit"; it lies outside the low surrogate range, so a high
        // surrogate at the end is written on its own.
        const std::uint32_t next =
            i + 1 < wide.size() ? static_cast<std::uint16_t>(wide[i + 1]) : 0;
        if (high && next >= 0xDC00 && next <= 0xDFFF) {
            // A pair carries ten bits in each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600. The low half is then skipped, or it would be written a second time.
            put(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else {
            put(unit);
        }
    }
    return out;
}
#endif

FoundFile Found(const std::filesystem::path& fileName)
{
#if defined(_WIN32)
    FoundFile found{NarrowName(fileName), Utf8Of(fileName.native())};
    // Widening the narrow name again shows whether narrowing lost anything, since a substituted
    // character does not come back as it was.
    found.hasNarrowName = NativePath(found.name) == fileName;
    return found;
#else
    return FoundFile{fileName.native(), fileName.native()};
#endif
}

}  // namespace

bool MatchesExtension(std::string_view name, std::string_view extension)
{
    const std::size_t dot = name.rfind('.');
    // A name without a dot never matches, not even an empty extension; "name." does match an empty
    // one.
    if (dot == std::string_view::npos)
        return false;
    const std::string_view last = name.substr(dot + 1);
    if (SameLetters(last, extension))
        return true;
    // With "txt", "a.txt1" matches, but with "jpeg", "a.jpeg1" does not: only three-character
    // extensions match by prefix.
    return extension.size() == 3 && last.size() > 3 && SameLetters(last.substr(0, 3), extension);
}

std::vector<FoundFile> FindFilesWithExtension(std::string_view folder, std::string_view extension)
{
    // Each file with its sort key.
    std::vector<std::pair<std::string, FoundFile>> matches;
    std::error_code error;
    std::filesystem::directory_iterator entries(NativePath(folder), error);
    // A failed open gives no matches, while a failed increment ends the walk and keeps those
    // gathered so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        FoundFile file = Found(entries->path().filename());
        // A separate error code, so that an entry whose type cannot be read is skipped without
        // ending the walk.
        std::error_code typeError;
        if (MatchesExtension(file.name, extension) && entries->is_regular_file(typeError))
            matches.emplace_back(Folded(file.name), std::move(file));
    }
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        // "a.tga" and "A.tga" share the key "A.TGA"; the byte comparison puts "A.tga" first, where
        // the sort alone would leave their order open.
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<FoundFile> found;
    found.reserve(matches.size());
    for (auto& match : matches)
        found.push_back(std::move(match.second));
    return found;
}

}  // namespace orvkit::base
