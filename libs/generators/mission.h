// One mission entered in the mission-select generator, and how its dialog values are read.
#ifndef ORVKIT_GENERATORS_MISSION_H
#define ORVKIT_GENERATORS_MISSION_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvkit::tools {

struct TowMission {
    std::string namePosition;  // "LeftCenter" or "RightCenter"
    float x = 0, y = 0;
    float morphRatio = 0;
    std::uint32_t frame = 0;  // of the mission sprite; only 2 to 59 are shown
    std::uint32_t depth = 0;
};

// The texts of the mission controls as the user typed them.
struct MissionTexts {
    std::optional<std::string_view> namePosition;  // none when neither side is checked
    std::string_view x, y, frame, depth, morphRatio;
};

// A mission when its name position is set and every value is non-zero, else none.
std::optional<TowMission> AcceptMission(const MissionTexts& texts);

// "%s %f %f": the mission's line in the mission list.
std::string MissionListLine(const TowMission& mission);

// An edit control's text as an unsigned decimal number: blanks around digits; any other text, or
// a number above 4294967295, gives 0.
std::uint32_t ParseDialogUnsigned(std::string_view text);

// An edit control's text as a decimal floating-point number, narrowed to 32 bits: leading blanks,
// a sign, digits with a fraction and an exponent, up to the first character that does not fit;
// 0 for text without a number, and for a text longer than the 19 characters read, which would
// otherwise be cut into another number.
float ParseDialogFloat(std::string_view text);

}  // namespace orvkit::tools

#endif
