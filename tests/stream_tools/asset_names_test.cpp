/*
 * Runs asset names and ids through the functions that make file names of them and compares each
 * result as exact text. ListingFileName is also given the loose file's name, because it falls back
 * on that when the asset's own name yields nothing usable. No case touches the disk.
 */
#include "formats/loose_asset/asset_names.h"

#include <gtest/gtest.h>

namespace orvkit::formats {
namespace {

// A name without a colon comes back whole, while one that ends in its colon gives an empty text,
// so callers must expect an empty result from a name that is not empty.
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

// A dot counts wherever it stands: the last one in C:\my.mods\stream is in the folder, so the
// file's name goes with the cut and C:\my is left.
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
    // Ids are lower-case hexadecimal without leading zeros: 0x12 gives 12, and a zero id still
    // gives one digit.
    EXPECT_EQ(LooseFileName(0x21E727DA, 0x12), "21e727da.12.asset");
    EXPECT_EQ(LooseFileName(0, 0), "0.0.asset");
    // Each of the four numbers takes eight digits, so 0xABC becomes 00000abc.
    EXPECT_EQ(SideFileName(0x21E727DA, 1, 0xABC, 0), "21e727da.00000001.00000abc.00000000.cdata");
}

TEST(FileNames, SideFilesLieInTheCdataFolderOfTheirStream)
{
    Asset asset;
    asset.typeId = 0x166B084D;
    asset.typeHash = 0xA372B6C3;
    asset.instanceId = 1;
    asset.streamBase = "data\\s";
    // Separated by '\\' as the archives store the name, whatever the system.
    EXPECT_EQ(SideFilePath(asset), "data\\s\\cdata\\166b084d.a372b6c3.00000001.00000000.cdata");
}

TEST(ListingFileName, IsAlwaysOneFileInsideTheFolder)
{
    // Too long for a file name: the expected listing keeps 251 letters, which with the four
    // characters of .txt make 255.
    const std::string longText(300, 'n');
    const struct {
        std::string asset;
        std::string listing;
    } cases[] = {
        {"Object:tank", "tank.txt"},
        {"tank", "tank.txt"},
        {"Object:ab:cd", "ab_cd.txt"},  // no alternate data stream
        {"Sound:a:b", "a_b.txt"},       // a letter before a colon is no drive inside a folder
        {"Object:d:foo", "d_foo.txt"},
        {"Object:a/b", "a_b.txt"},
        {"Object:a\\b", "a_b.txt"},
        {"Object:x?y*z|\"<>", "x_y_z____.txt"},
        {"Object:..\\..\\x", ".._.._x.txt"},
        {"Object:a/../b", "a_.._b.txt"},
        {"Object:\\x", "_x.txt"},
        {"Object:/etc/x", "_etc_x.txt"},
        {"Sound:..", "...txt"},
        {"Object:CONSOLE", "CONSOLE.txt"},
        {"Sound:" + longText, std::string(251, 'n') + ".txt"},
        // Nothing left, or a device: the loose file's own name.
        {"Object:", "166b084d.1.txt"},
        {"Sound:CON", "166b084d.1.txt"},
        {"Object:nul.txt", "166b084d.1.txt"},
        {"Object:Com1", "166b084d.1.txt"},
        {"Object:CONIN$", "166b084d.1.txt"},
        {"Object:COM\xB9", "166b084d.1.txt"},        // superscript one in the Western code page
        {"Object:lpt\xC2\xB2.x", "166b084d.1.txt"},  // superscript two in UTF-8
    };
    // The second argument is the fallback; its .asset gives way to .txt, which makes
    // 166b084d.1.txt.
    for (const auto& c : cases)
        EXPECT_EQ(ListingFileName(c.asset, "166b084d.1.asset"), c.listing) << c.asset;
}

}  // namespace
}  // namespace orvkit::formats
