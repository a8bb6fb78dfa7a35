// Writing a screen as a whole: what a refused value, a folder that cannot be made, and a file
// that cannot be written leave behind, and the folder a screen goes to.
#include "base/file_replace.h"
#include "generator_fixture.h"
#include "generators/minimap_movie.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;

TEST_F(GeneratorTest, ARefusedValueTouchesNothing)
{
    const std::string longFolder = (Out() / std::string(300, 'x')).string();
    // The folder fits, but not with the geometry names below it.
    const std::string nearlyFull =
        (Out() / std::string(259 - Out().string().size() - 1 - 10, 'y')).string();
    const struct {
        const char* what;
        GenerateResult result;
    } cases[] = {
        {"long folder", GenerateTowUi(3, "Kavor", longFolder, {})},
        {"long names", GenerateTowUi(3, "Kavor", nearlyFull, {})},
        {"long minimap names", GenerateTowMiniMapUi(3, "Kavor", nearlyFull)},
        {"too many theaters", GenerateTowMiniMapUi(MaxTheaterCount + 1, "Kavor", Out().string())},
        {"no theater", GenerateTowMiniMapUi(0, "Kavor", Out().string())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.outcome, Outcome::Refused) << c.what;
        EXPECT_FALSE(c.result.why.empty()) << c.what;
    }
    EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(GeneratorTest, AFolderThatCannotBeMadeStopsBeforeAnyFile)
{
    converters_test::WriteFile(Out(), "a file where the folder should be");
    const GenerateResult result = GenerateTowMiniMapUi(2, "Kavor", (Out() / "screens").string());
    EXPECT_EQ(result.outcome, Outcome::FolderFailed);
    EXPECT_TRUE(fs::is_regular_file(Out()));

    // A geometry folder name taken by a file.
    fs::remove(Out());
    fs::create_directories(Out());
    converters_test::WriteFile(Out() / "TowKavor_3_geometry", "");
    EXPECT_EQ(GenerateTowUi(3, "Kavor", Out().string(), {}).outcome, Outcome::FolderFailed);
    EXPECT_EQ(Names(Tree()), (std::vector<std::string>{"TowKavor_3_geometry"}));
}

// A screen of three theaters written before; generating two theaters over it fails at one file.
class OverwriteTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        ASSERT_EQ(GenerateTowMiniMapUi(3, "Kavor", Out().string()).outcome, Outcome::Written);
        before_ = Tree();
    }
    // The tree as it was, but for blockers, and no temporary file.
    void ExpectUnchanged(const std::vector<std::string>& blockers = {})
    {
        auto after = Tree();
        for (const std::string& blocker : blockers) {
            EXPECT_EQ(after[blocker], "/");
            after.erase(blocker);
        }
        auto expected = before_;
        for (const std::string& blocker : blockers)
            expected.erase(blocker);
        EXPECT_EQ(Names(after), Names(expected));
        for (const auto& [name, contents] : expected)
            EXPECT_TRUE(after[name] == contents) << name << " has changed";
    }
    std::map<std::string, std::string> before_;
};

TEST_F(OverwriteTest, AFileTakenByAFolderLeavesEveryFileAsItWas)
{
    for (const char* blocker :
         {"TowMiniMapKavor_geometry/4.ru", "TowMiniMapKavor.qel", "TowMiniMapKavor.xml"}) {
        SCOPED_TRACE(blocker);
        fs::remove(Out() / blocker);
        fs::create_directory(Out() / blocker);
        EXPECT_EQ(GenerateTowMiniMapUi(2, "Kavor", Out().string()).outcome, Outcome::WriteFailed);
        ExpectUnchanged({blocker});
        fs::remove(Out() / blocker);
        converters_test::WriteFile(Out() / blocker, before_.at(blocker));
    }
}

TEST_F(OverwriteTest, AnInterruptedWriteLeavesEveryFileAsItWas)
{
    // The minimap of two theaters is six files: the constants, two geometry texts, the image map,
    // the declaration and the movie. The library writes the first and the last to their staging
    // names (with a fault injector of its own); the set writes the four others and moves all six.
    const struct {
        base::ReplaceStep step;
        int skip;
    } cases[] = {{base::ReplaceStep::Create, 0}, {base::ReplaceStep::Write, 0},
                 {base::ReplaceStep::Write, 3},  {base::ReplaceStep::Rename, 0},
                 {base::ReplaceStep::Rename, 3}, {base::ReplaceStep::Rename, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << " after " << c.skip);
        base::FailNextReplaceAt(c.step, c.skip);
        EXPECT_EQ(GenerateTowMiniMapUi(2, "Kavor", Out().string()).outcome, Outcome::WriteFailed);
        base::FailNextReplaceAt(base::ReplaceStep::None);
        ExpectUnchanged();
    }
}

#if !defined(_WIN32)
TEST_F(OverwriteTest, AReadOnlyFolderLeavesEveryFileAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    chmod(Out().c_str(), 0555);
    EXPECT_EQ(GenerateTowMiniMapUi(2, "Kavor", Out().string()).outcome, Outcome::WriteFailed);
    chmod(Out().c_str(), 0755);
    ExpectUnchanged();
}
#endif

TEST_F(GeneratorTest, TheSameInputsWriteTheSameFilesAndMissionsChangeOnlyTheMovie)
{
    ASSERT_EQ(GenerateTowUi(4, "Kavor", Out().string(), {}).outcome, Outcome::Written);
    const auto first = Tree();
    ASSERT_EQ(GenerateTowUi(4, "Kavor", Out().string(), {}).outcome, Outcome::Written);
    EXPECT_TRUE(Tree() == first);

    const TowMission mission{"LeftCenter", 12.5f, -3.0f, 0.25f, 3, 2};
    ASSERT_EQ(GenerateTowUi(4, "Kavor", Out().string(), std::vector{mission}).outcome,
              Outcome::Written);
    auto changed = Tree();
    EXPECT_NE(changed.at("TowKavor_4.qel"), first.at("TowKavor_4.qel"));
    changed["TowKavor_4.qel"] = first.at("TowKavor_4.qel");
    EXPECT_TRUE(changed == first);
}

TEST_F(GeneratorTest, TheFolderIsMadeAbsoluteLosesOneSeparatorAndBecomesCurrent)
{
    fs::create_directories(folder_.path());
    fs::current_path(folder_.path());
    for (const char* text : {"out", "out/", "out\\", "out//"}) {
        SCOPED_TRACE(text);
        fs::current_path(folder_.path());
        ASSERT_EQ(GenerateTowMiniMapUi(1, "Kavor", text).outcome, Outcome::Written);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), Out()));
        EXPECT_TRUE(fs::is_regular_file(Out() / "TowMiniMapKavor_geometry" / "2.ru"));
    }
    // A folder that does not exist is made with every folder above it.
    const fs::path deep = Out() / "a" / "b" / "c";
    ASSERT_EQ(GenerateTowMiniMapUi(1, "Kavor", deep.string()).outcome, Outcome::Written);
    EXPECT_TRUE(fs::is_directory(deep / "art" / "textures"));
    EXPECT_TRUE(fs::is_regular_file(deep / "TowMiniMapKavor.qel"));
}

}  // namespace
}  // namespace orvkit::tools
