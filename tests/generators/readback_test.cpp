// What the generators write, read back by the suite's own converters: qelprint prints it,
// qelexport describes it, qelbuild rebuilds the same movie from the description.
#include "generator_fixture.h"

namespace orvkit::tools {
namespace {

using converters_test::Golden;
using converters_test::ReadFile;
using converters_test::RunTool;

TEST_F(GeneratorTest, QelprintPrintsTheMiniMapOfOneTheater)
{
    ASSERT_EQ(GenerateTowMiniMapUi(1, "Kavor", Out().string()).outcome, Outcome::Written);
    const auto printed = RunTool("qelprint", "TowMiniMapKavor");  // in the output folder
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.out, Golden("TowMiniMapKavor_1.print.txt"));
}

TEST_F(GeneratorTest, QelprintReadsTheMissionSelectImagesAndGeometry)
{
    const TowMission mission{"RightCenter", 100.0f, 50.0f, 0.5f, 2, 5};
    ASSERT_EQ(GenerateTowUi(3, "Alien", Out().string(), std::vector{mission}).outcome,
              Outcome::Written);
    const auto printed = RunTool("qelprint", "TowAlien_3");
    EXPECT_EQ(printed.exitCode, 0);
    for (const char* line : {"qel_TowAlien_3_1.tga", "qel_TowAlien_3_2.tga", "qel_TowAlien_3_3.tga",
                             "s tc:255:255:255:255:12:1:0:0:1:0:1\r\n", "\tLabel \"_revealAll\"",
                             "ZelSetStringVar \"RightCenter\"", "ActionGotoExpression 1"})
        EXPECT_NE(printed.out.find(line), std::string::npos) << line;
}

// Exported, checked by xmllint, rebuilt, and the rebuilt movie compared with the generated one.
// The description has no absent frame: a frame absent from the generated movie (stored with no
// item list) comes back as a frame without items, whose entry names where its empty list would
// be; every other byte is the same.
// The movie goes under another name, since its description would take the name of the asset
// declaration.
void RoundTrip(const std::string& base, std::size_t absentFrames)
{
    const std::string generated = ReadFile(base + ".qel");
    converters_test::WriteFile("copy.qel", generated);
    converters_test::WriteFile("copy.const", ReadFile(base + ".const"));
    EXPECT_EQ(RunTool("qelexport", "copy").exitCode, 0);
    if (converters_test::XmllintAvailable()) {
        EXPECT_TRUE(converters_test::WellFormed("copy.xml"));
    }
    EXPECT_EQ(RunTool("qelbuild", "copy").exitCode, 0);
    const std::string rebuilt = ReadFile("copy.qel");
    ASSERT_EQ(rebuilt.size(), generated.size());
    std::size_t differing = 0;
    for (std::size_t at = 0; at + 8 <= generated.size(); at += 4)
        if (generated.compare(at, 4, rebuilt, at, 4) != 0) {
            ++differing;
            EXPECT_EQ(generated.substr(at - 4, 8), std::string(8, '\0')) << "at " << at;
        }
    EXPECT_EQ(differing, absentFrames);
}

TEST_F(GeneratorTest, BothMoviesRoundTripThroughTheirDescription)
{
    ASSERT_EQ(GenerateTowMiniMapUi(3, "Kavor", Out().string()).outcome, Outcome::Written);
    RoundTrip("TowMiniMapKavor", 0);
    ASSERT_EQ(GenerateTowUi(3, "Alien", Out().string(), {}).outcome, Outcome::Written);
    RoundTrip("TowAlien_3", 33 + 68);
}

TEST_F(GeneratorTest, TheDeclarationsAreWellFormed)
{
    if (!converters_test::XmllintAvailable())
        GTEST_SKIP() << "xmllint is not installed";
    ASSERT_EQ(GenerateTowMiniMapUi(3, "Kavor", Out().string()).outcome, Outcome::Written);
    ASSERT_EQ(GenerateTowUi(3, "Alien", Out().string(), {}).outcome, Outcome::Written);
    EXPECT_TRUE(converters_test::WellFormed(Out() / "TowMiniMapKavor.xml"));
    EXPECT_TRUE(converters_test::WellFormed(Out() / "TowAlien_3.xml"));
}

}  // namespace
}  // namespace orvkit::tools
