// The side files of both screens, generated into a folder and compared with the golden files
// written by hand, and every name built from the side and the number.
#include "formats/declaration/asset_declaration.h"
#include "generator_fixture.h"

namespace orvkit::tools {
namespace {

using converters_test::Golden;

// Generates with an empty mission list. The name list is compared whole, so an extra file fails as
// surely as a lacking one; the .qel and .const files are checked by name here, and their bytes in
// MoviesAndConstantsAreTheKeptOnes.
TEST_F(GeneratorTest, MissionSelectSideFilesAreTheGoldenOnes)
{
    // An assertion, because the lookups with at() below would throw if nothing had been written.
    ASSERT_EQ(GenerateTowUi(3, "Alien", Out().string(), {}).outcome, Outcome::Written);
    const auto tree = Tree();
    EXPECT_EQ(Names(tree),
              (std::vector<std::string>{"TowAlien_3.const", "TowAlien_3.dat", "TowAlien_3.qel",
                                        "TowAlien_3.xml", "TowAlien_3_geometry",
                                        "TowAlien_3_geometry/13.ru", "TowAlien_3_geometry/6.ru",
                                        "TowAlien_3_geometry/9.ru", "art", "art/textures"}));
    EXPECT_EQ(tree.at("TowAlien_3.dat"), Golden("TowAlien_3.dat"));
    EXPECT_EQ(tree.at("TowAlien_3.xml"), Golden("TowAlien_3.xml"));
    for (const char* geometry : {"6", "9", "13"})
        EXPECT_EQ(tree.at("TowAlien_3_geometry/" + std::string(geometry) + ".ru"),
                  Golden("TowAlien_3_" + std::string(geometry) + ".ru"));
}

// The number 2 handed in appears in no name: 2.ru is called that for number 1 too, as the next
// test shows.
TEST_F(GeneratorTest, MiniMapSideFilesAreTheGoldenOnes)
{
    ASSERT_EQ(GenerateTowMiniMapUi(2, "Kavor", Out().string()).outcome, Outcome::Written);
    const auto tree = Tree();
    EXPECT_EQ(Names(tree),
              (std::vector<std::string>{"TowMiniMapKavor.const", "TowMiniMapKavor.dat",
                                        "TowMiniMapKavor.qel", "TowMiniMapKavor.xml",
                                        "TowMiniMapKavor_geometry", "TowMiniMapKavor_geometry/2.ru",
                                        "TowMiniMapKavor_geometry/4.ru", "art", "art/textures"}));
    EXPECT_EQ(tree.at("TowMiniMapKavor.dat"), Golden("TowMiniMapKavor.dat"));
    EXPECT_EQ(tree.at("TowMiniMapKavor.xml"), Golden("TowMiniMapKavor.xml"));
    EXPECT_EQ(tree.at("TowMiniMapKavor_geometry/2.ru"), Golden("TowMiniMapKavor_2.ru"));
    EXPECT_EQ(tree.at("TowMiniMapKavor_geometry/4.ru"), Golden("TowMiniMapKavor_4.ru"));
}

TEST_F(GeneratorTest, EveryNameCarriesTheSideAndTheNumber)
{
    // Three outputs share one folder, which works because their names differ by side, number or
    // the MiniMap part.
    ASSERT_EQ(GenerateTowUi(12, "Teshk", Out().string(), {}).outcome, Outcome::Written);
    ASSERT_EQ(GenerateTowMiniMapUi(1, "Teshk", Out().string()).outcome, Outcome::Written);
    // 2147483647 is the largest signed 32-bit number, so it must still be accepted, while the one
    // after it is refused below.
    ASSERT_EQ(GenerateTowUi(2147483647, "Kavor", Out().string(), {}).outcome, Outcome::Written);
    const auto tree = Tree();
    for (const char* name :
         {"TowTeshk_12.dat", "TowTeshk_12.qel", "TowTeshk_12.const", "TowTeshk_12.xml",
          "TowTeshk_12_geometry/13.ru", "TowMiniMapTeshk.dat", "TowMiniMapTeshk_geometry/2.ru",
          "TowKavor_2147483647.qel", "TowKavor_2147483647_geometry/6.ru"})
        EXPECT_TRUE(tree.count(name)) << name;
    // The texture's id is the movie name with _3 added, and its File repeats that id before .tga,
    // so both must change with side and number.
    EXPECT_NE(tree.at("TowTeshk_12.xml")
                  .find("id=\"qel_TowTeshk_12_3\" "
                        "File=\"art\\Textures\\qel_TowTeshk_12_3.tga\""),
              std::string::npos);
    // Numbers past the signed range would turn into negative names.
    EXPECT_EQ(GenerateTowUi(2147483648u, "Kavor", Out().string(), {}).outcome, Outcome::Refused);
}

// The movie and constant files, kept once their sizes and offsets had been checked by hand: the
// Linux and the Windows builds write the same bytes.
TEST_F(GeneratorTest, MoviesAndConstantsAreTheKeptOnes)
{
    // The values are the place, x, y, ratio, frame and depth in that order: ratio 0.5 comes before
    // frame 2 and depth 5.
    const TowMission mission{"RightCenter", 100.0f, 50.0f, 0.5f, 2, 5};
    ASSERT_EQ(GenerateTowUi(3, "Alien", Out().string(), std::vector{mission}).outcome,
              Outcome::Written);
    ASSERT_EQ(GenerateTowMiniMapUi(2, "Kavor", Out().string()).outcome, Outcome::Written);
    const auto tree = Tree();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files. The _2
    // in the kept minimap names is the number passed in, which the generated names leave out.
    EXPECT_TRUE(tree.at("TowAlien_3.qel") == Golden("TowAlien_3_one_mission.qel"));
    EXPECT_TRUE(tree.at("TowAlien_3.const") == Golden("TowAlien_3.const"));
    EXPECT_TRUE(tree.at("TowMiniMapKavor.qel") == Golden("TowMiniMapKavor_2.qel"));
    EXPECT_TRUE(tree.at("TowMiniMapKavor.const") == Golden("TowMiniMapKavor_2.const"));
}

TEST(AssetDeclaration, AttributeValuesAreEscaped)
{
    base::TextOut out;
    // One value holds the ampersand, the other both angle brackets and the quote, which would end
    // the attribute early. Each is replaced once: the ampersand that an escape brings in is not
    // escaped again. Spaced gives the blank before the closing slash.
    formats::WriteDeclarationEntry(out, "  ", "Texture", {{"id", "a&b"}, {"File", "<\"x\">.tga"}},
                                   formats::TagEnd::Spaced);
    EXPECT_EQ(out.Take(), "  <Texture id=\"a&amp;b\" File=\"&lt;&quot;x&quot;&gt;.tga\" />\r\n");
}

}  // namespace
}  // namespace orvkit::tools
