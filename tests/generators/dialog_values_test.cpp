// What the generator dialogs make of the texts typed into them, and when a mission is taken.
#include "generators/mission.h"
#include "generators/side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace orvkit::tools {
namespace {

TEST(DialogValues, UnsignedNumbersAreDigitsBetweenBlanks)
{
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},           {"0", 0},   {"3", 3},      {" 3", 3},    {"3 ", 3},
        {"+3", 0},         {"-3", 0},  {"3x", 0},     {"12abc", 0}, {"4294967295", 4294967295u},
        {"4294967296", 0}, {"abc", 0}, {"00042", 42}, {"1 2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDialogUnsigned(c.text), c.value) << '"' << c.text << '"';
}

TEST(DialogValues, FloatsAreReadAsDecimalTextUpToTheFirstCharacterThatDoesNotFit)
{
    // The text read as a double, then narrowed.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},
        {"  -3", -3.0},
        {"+2", 2.0},
        {"1e3", 1000.0},
        {"1.5e-2", 0.015},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},  // an exponent without digits is not part of the number
        {"2.5kg", 2.5},
        {"abc", 0.0},
        {"", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"nan", 0.0},  // no names of special values
        {"inf", 0.0},
        {"0x1p3", 0.0},    // no hexadecimal floats: the 0 before the x
        {"1e-50", 1e-50},  // a double that narrows to 0
        {"1e39", 1e39},    // and one that narrows to infinity
        {"1e400", inf},
        {"45.1", 45.1},
        {"1234567890123456789", 1234567890123456789.0},  // 19 characters: read whole
        {"12345678901234567890", 0.0},                   // 20: refused, not cut
        {"100000000000000000000", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDialogFloat(c.text), static_cast<float>(c.value)) << '"' << c.text << '"';
}

TEST(DialogValues, AMissionNeedsItsNamePositionAndEveryValueNonZero)
{
    const MissionTexts complete{"LeftCenter", "12.5", "-3", "7", "2", "0.5"};
    const std::optional<TowMission> mission = AcceptMission(complete);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->namePosition, "LeftCenter");
    EXPECT_EQ(mission->x, 12.5f);
    EXPECT_EQ(mission->y, -3.0f);
    EXPECT_EQ(mission->frame, 7u);
    EXPECT_EQ(mission->depth, 2u);
    EXPECT_EQ(mission->morphRatio, 0.5f);
    EXPECT_EQ(MissionListLine(*mission), "LeftCenter 12.500000 -3.000000");

    MissionTexts texts[6] = {complete, complete, complete, complete, complete, complete};
    texts[0].namePosition.reset();
    texts[1].x = "0.0";
    texts[2].y = "0";
    texts[3].frame = "0";
    texts[4].depth = "x";
    texts[5].morphRatio = "1e-50";  // zero once narrowed
    for (const MissionTexts& refused : texts)
        EXPECT_FALSE(AcceptMission(refused));

    MissionTexts huge = complete;
    huge.x = "1e39";  // infinity is not zero
    ASSERT_TRUE(AcceptMission(huge));
    EXPECT_EQ(MissionListLine(*AcceptMission(huge)), "LeftCenter inf -3.000000");
}

TEST(DialogValues, TheSideIsThatOfTheFirstCheckedButtonInTestingOrder)
{
    const auto checked = [](std::set<int> buttons) {
        return ChosenSide([buttons](int button) { return buttons.count(button) > 0; });
    };
    EXPECT_EQ(checked({1005}), "Kavor");
    EXPECT_EQ(checked({1008}), "Teshk");
    EXPECT_EQ(checked({1007}), "Alien");  // the button labelled Vyrn
    EXPECT_EQ(checked({1007, 1008}), "Teshk");
    EXPECT_FALSE(checked({}));
    EXPECT_FALSE(checked({1013}));
}

}  // namespace
}  // namespace orvkit::tools
