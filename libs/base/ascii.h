// ASCII case folding that does not depend on the user's locale: names in files and on the command
// line compare the same whatever code page or language the machine is set to.
#ifndef ORVKIT_BASE_ASCII_H
#define ORVKIT_BASE_ASCII_H

#include <cstddef>
#include <string>
#include <string_view>

namespace orvkit::base {

// The lower-case letter of an ASCII capital; every other byte unchanged.
inline char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string FoldedAscii(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace orvkit::base

#endif
