// Finding a folder's files by extension the way the Windows search matches "*.tga".
#include "base/folder_search.h"

#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvkit::base {
namespace {

namespace fs = std::filesystem;

TEST(FolderSearch, MatchesAsTheWindowsPatternDoes)
{
    struct Case {
        const char* name;
        bool matched;
    };
    const Case cases[] = {
        {"Lake.TGA", true},                        // letter case is ignored
        {"lake.tga", true},   {"a.b.tga", true},   // only the last extension counts
        {"x.tgax", true},                          // through its short name X~1.TGA
        {"x.TgAfoo", true},   {"a.b.tgaz", true},  // short name AB~1.TGA
        {".tga", true},                            // the star matches nothing
        {"a.tga.txt", false}, {"x.tg", false},    {"x.tgb", false},  {"x.atga", false},
        {"tga", false},       {"xtga", false},    {"x.tga.", false},  // POSIX only: an empty last
                                                                      // extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesExtension(c.name, "tga"), c.matched) << c.name;
    // Only a three-letter extension has a short-name form to match through.
    EXPECT_FALSE(MatchesExtension("x.manifests", "manifest"));
    EXPECT_TRUE(MatchesExtension("x.MANIFEST", "manifest"));
}

TEST(FolderSearch, ListsTheMatchingRegularFilesInAFixedOrder)
{
    orvtest::TempFolder folder;
    for (const char* name :
         {"b.tga", "Lake.TGA", "a.b.tga", "x.tgax", "notes.txt", "A.tga", "zz.TGA", "a.tga", "tga"})
        orvtest::WriteFile(folder.path() / name, {});
    fs::create_directory(folder.path() / "pack.tga");
    fs::create_directory(folder.path() / "sub");
    orvtest::WriteFile(folder.path() / "sub" / "inner.tga", {});

    std::vector<std::string> names;
    for (const FoundFile& file : FindFilesWithExtension(folder.path().string(), "tga")) {
        names.push_back(file.name);
        EXPECT_EQ(file.utf8, file.name);
        EXPECT_TRUE(file.hasNarrowName);
    }
    // Folded to upper case, "A.B.TGA" < "A.TGA" since '.' < 'T'; "A.tga" before "a.tga" by bytes.
#if defined(_WIN32)
    // Windows holds "A.tga" and "a.tga" as one file, created first as "A.tga".
    const std::vector<std::string> expected = {"a.b.tga",  "A.tga",  "b.tga",
                                               "Lake.TGA", "x.tgax", "zz.TGA"};
#else
    const std::vector<std::string> expected = {"a.b.tga",  "A.tga",  "a.tga", "b.tga",
                                               "Lake.TGA", "x.tgax", "zz.TGA"};
#endif
    EXPECT_EQ(names, expected);
}

TEST(FolderSearch, AMissingFolderOrAFileGivesNothing)
{
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder.path() / "plain.tga", {});
    EXPECT_TRUE(FindFilesWithExtension((folder.path() / "missing").string(), "tga").empty());
    EXPECT_TRUE(FindFilesWithExtension((folder.path() / "plain.tga").string(), "tga").empty());
}

#if !defined(_WIN32)
TEST(FolderSearch, FollowsLinksToFilesAndSkipsOtherLinks)
{
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder.path() / "real.bin", {});
    fs::create_directory(folder.path() / "dir");
    fs::create_symlink("real.bin", folder.path() / "to-file.tga");
    fs::create_symlink("dir", folder.path() / "to-dir.tga");
    fs::create_symlink("missing", folder.path() / "dangling.tga");
    const auto found = FindFilesWithExtension(folder.path().string(), "tga");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "to-file.tga");
}

TEST(FolderSearch, NamesThatAreNoUtf8ComeAsTheirBytes)
{
    orvtest::TempFolder folder;
    const std::string latin1 = "caf\xE9.tga";
    orvtest::WriteFile(folder.path() / latin1, {});
    const auto found = FindFilesWithExtension(folder.path().string(), "tga");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, latin1);
    EXPECT_EQ(found[0].utf8, latin1);
}
#endif

}  // namespace
}  // namespace orvkit::base
