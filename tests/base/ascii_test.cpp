// Case folding of names: only the 26 ASCII capitals fold, whatever the locale, so that bytes of a
// code page or of UTF-8 never compare equal to another byte.
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace orvkit::base {
namespace {

TEST(Ascii, EqualsIgnoringCaseFoldsOnlyAsciiLetters)
{
    struct Case {
        const char* what;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"both empty", "", "", true},
        {"same text", "movie.qel", "movie.qel", true},
        {"capitals against small letters", "MOVIE.QEL", "movie.qel", true},
        {"mixed case both sides", "AbCxYz", "aBcXyZ", true},
        {"different lengths", "abc", "abcd", false},
        {"prefix only", "abcd", "abc", false},
        {"different letters", "abc", "abd", false},
        {"at sign is not a grave accent", "@", "`", false},
        {"brackets are not braces", "[\\]", "{|}", false},
        {"code-page A umlaut is not a umlaut", "\xC4", "\xE4", false},
        {"UTF-8 capital is not its small letter", "\xC3\x84", "\xC3\xA4", false},
        {"same code-page byte", "\xC4", "\xC4", true},
        {"zero bytes inside", std::string("a\0B", 3), std::string("A\0b", 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.what;
}

TEST(Ascii, FoldedAsciiLowersCapitalsAndKeepsOtherBytes)
{
    EXPECT_EQ(FoldedAscii("Orvane \xC4\xD6 MAP.Dat@[Z]"), "orvane \xC4\xD6 map.dat@[z]");
}

}  // namespace
}  // namespace orvkit::base
