// ASCII case folding that does not depend on the user's locale.
#ifndef ORVKIT_FORMATS_QEL_ASCII_H
#define ORVKIT_FORMATS_QEL_ASCII_H

#include <string_view>

namespace orvkit::formats {

inline char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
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

}  // namespace orvkit::formats

#endif
