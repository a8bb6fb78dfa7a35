#include "formats/loose_asset/asset_names.h"

#include <gtest/gtest.h>

namespace orvkit::formats {
namespace {

TEST(ItemText, TakesTheTextAfterTheFirstColon)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"a:b", "b"}, {"a:b:c", "b:c"}, {"abc", "abc"}, {":x", "x"}, {"x:", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemText(c.name), c.text) << c.name;
}

TEST(CutAtLastDot, CutsAtTheLastDotEvenInAFolderName)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"C:\\d\\s.manifest", "C:\\d\\s"},
        {"C:\\my.mods\\stream", "C:\\my"},
        {"nodot", "nodot"},
        {"a.b.manifest", "a.b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutAtLastDot(c.path), c.base) << c.path;
}

TEST(FileNames, LooseFilesAreUnpaddedSideFilesZeroFilled)
{
    EXPECT_EQ(LooseFileName(0x21E727DA, 0x12), "21e727da.12.asset");
    EXPECT_EQ(LooseFileName(0, 0), "0.0.asset");
    EXPECT_EQ(SideFileName(0x21E727DA, 1, 0xABC, 0), "21e727da.00000001.00000abc.00000000.cdata");
}

TEST(ListingFileName, KeepsOrdinaryNamesAndNeverLeavesTheFolder)
{
    const struct {
        const char* asset;
        const char* listing;
    } cases[] = {
        {"Object:tank", "tank.txt"},
        {"tank", "tank.txt"},
        {"Object:ab:cd", "ab_cd.txt"},  // no alternate data stream
        {"Object:a/b", "a_b.txt"},
        {"Object:a\\b", "a_b.txt"},
        {"Object:x?y*z|\"<>", "x_y_z____.txt"},
        {"Object:d:foo", nullptr},  // drive prefix
        {"Object:..\\..\\x", nullptr},
        {"Object:a/../b", nullptr},
        {"Object:./x", nullptr},
        {"Object:\\x", nullptr},
        {"Object:/etc/x", nullptr},
        {"Object:CON", nullptr},
        {"Object:nul.txt", nullptr},
        {"Object:Com1", nullptr},
        {"Object:CONSOLE", "CONSOLE.txt"},
        {"Object:", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = ListingFileName(c.asset);
        if (c.listing)
            EXPECT_EQ(name, std::optional<std::string>(c.listing)) << c.asset;
        else
            EXPECT_FALSE(name) << c.asset << " gave " << *name;
    }
}

}  // namespace
}  // namespace orvkit::formats
