// Entry names made into paths below a folder: what is kept, what is mended and what is refused.
#include "base/safe_path.h"

#include <gtest/gtest.h>

namespace orvkit::base {
namespace {

using Parts = std::vector<std::string>;

// Both separators split a name, even mixed in one. Dots inside a longer part are harmless, and a
// device name counts only as a whole: COM10 and CONSOLE stay.
TEST(SafePathParts, OrdinaryNamesAndLookAlikesKeepTheirParts)
{
    // Each forbidden character or control becomes one underscore: in b<c>|"?*.txt one stands
    // before the c and five after it, giving b_c_____.txt.
    const std::pair<const char*, Parts> cases[] = {
        {"readme.txt", {"readme.txt"}},
        {"art\\textures\\a.tga", {"art", "textures", "a.tga"}},
        {"art/textures\\a.tga", {"art", "textures", "a.tga"}},
        {"..name\\ok.txt", {"..name", "ok.txt"}},
        {"dir\\a..b.txt", {"dir", "a..b.txt"}},
        {"CONSOLE\\COM10", {"CONSOLE", "COM10"}},
        {".hidden", {".hidden"}},
        {"ab:stream", {"ab_stream"}},
        {"a\\b<c>|\"?*.txt", {"a", "b_c_____.txt"}},
        {"tab\there", {"tab_here"}},
    };
    for (const auto& [name, parts] : cases) {
        SCOPED_TRACE(name);
        // A refusal is an empty optional, which equals no list of parts, not even an empty one.
        EXPECT_EQ(SafePathParts(name), parts);
    }
}

// One bad part refuses the whole name; nothing is dropped to rescue the rest. An empty part counts
// as bad, so a doubled, leading or trailing separator is enough. A colon after a single leading
// character is refused as well, while the one in ab:stream above is mended.
TEST(SafePathParts, NamesThatWouldLeaveTheFolderOrOpenADeviceAreRefused)
{
    for (const char* name : {"",
                             "..\\..\\x",
                             "..",
                             ".",
                             "a\\..\\..\\b",
                             "a/../../b",
                             "a\\.\\b",
                             "../fwd",
                             "\\root",
                             "/abs",
                             "\\\\srv\\share\\x",
                             "C:\\x",
                             "C:rel",
                             "c:",
                             "x:stream",
                             "a\\\\b",
                             "dir\\",
                             ". .\\x",
                             "a\\...",
                             "CON",
                             "con.txt",
                             "dir\\NUL",
                             "COM1.tar.gz",
                             "LPT9 ",
                             "aux\\x",
                             "CONIN$",
                             "conout$.log",
                             "COM\xB9",              // superscript digits, as Windows reads them:
                             "LPT\xB3.txt",          // in the Western code page
                             "dir\\com\xC2\xB2"}) {  // and in UTF-8
        SCOPED_TRACE(name);
        EXPECT_EQ(SafePathParts(name), std::nullopt);
    }
}

// The name ends at its first dot for this check, so NUL.a.b is still NUL, and a trailing blank
// does not hide Aux.
TEST(IsDeviceName, OnlyDevicesWhateverTheirCaseAndExtension)
{
    for (const char* name :
         {"CON", "prn.txt", "Aux ", "NUL.a.b", "CONIN$", "COM1", "lpt9", "COM\xB2", "LPT\xC2\xB9"})
        EXPECT_TRUE(IsDeviceName(name)) << name;
    // Near misses: no digit, 0 or two digits, a byte that is no superscript digit, and a UTF-8
    // lead byte without its second byte.
    for (const char* name :
         {"CONSOLE", "COM", "COM0", "COM10", "LPT\xB4", "XCON", "CONIN", "con_", "COM\xC2"})
        EXPECT_FALSE(IsDeviceName(name)) << name;
}

}  // namespace
}  // namespace orvkit::base
