// Entry names made into paths below a folder: what is kept, what is mended and what is refused.
#include "base/safe_path.h"

#include <gtest/gtest.h>

namespace orvkit::base {
namespace {

using Parts = std::vector<std::string>;

TEST(SafePathParts, OrdinaryNamesAndLookAlikesKeepTheirParts)
{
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
        EXPECT_EQ(SafePathParts(name), parts);
    }
}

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
                             "aux\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SafePathParts(name), std::nullopt);
    }
}

}  // namespace
}  // namespace orvkit::base
