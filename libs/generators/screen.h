// Generating a campaign screen: its movie, constants, image map, geometry and asset declaration,
// written into the output folder as a whole.
#ifndef ORVKIT_GENERATORS_SCREEN_H
#define ORVKIT_GENERATORS_SCREEN_H

#include "generators/mission.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvkit::tools {

enum class Outcome {
    Written,
    Refused,       // a value the screen cannot be made for; nothing was touched
    FolderFailed,  // the output folders could not be made; nothing was written
    WriteFailed,   // a file could not be written; every file of the screen is as it was
};

struct GenerateResult {
    Outcome outcome;
    std::string why;  // for a line on the console; empty when written
};

// The mission-select screen "Tow<side>_<theater>" with the missions entered so far.
GenerateResult GenerateTowUi(std::uint32_t theater, std::string_view side,
                             std::string_view folderText, std::span<const TowMission> missions);

// The minimap screen "TowMiniMap<side>" for theaterCount theaters of war.
GenerateResult GenerateTowMiniMapUi(std::uint32_t theaterCount, std::string_view side,
                                    std::string_view folderText);

}  // namespace orvkit::tools

#endif
