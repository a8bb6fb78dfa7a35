// The mission-select screen of one theater of war: its movie, built from the missions entered,
// and the constants its scripts use.
#ifndef ORVKIT_GENERATORS_MISSION_SELECT_MOVIE_H
#define ORVKIT_GENERATORS_MISSION_SELECT_MOVIE_H

#include "generators/mission.h"
#include "generators/script_table.h"
#include "orvkit/orvkit.h"

#include <memory>
#include <span>

namespace orvkit::tools {

// The scripts of the movie, as the action functions append them.
extern const Script HideScript;
extern const Script NavigationScript;
extern const Script TraceScript;     // with the frame's trace text
extern const Script PositionScript;  // with the mission's name position
extern const Script RevealScript;
extern const Script StopScript;

// Frames of the mission sprite that show a mission, and the frames of the movie and the sprite.
inline constexpr std::uint32_t FirstMissionFrame = 2;
inline constexpr std::uint32_t LastMissionFrame = 59;
inline constexpr std::uint32_t MissionSelectFrameCount = 40;
inline constexpr std::uint32_t MissionSpriteFrameCount = 71;

// Each mission's frame shows the last mission entered for it.
std::unique_ptr<Movie> BuildMissionSelectMovie(std::span<const TowMission> missions);
// The movie record lies at byte 116 of every mission-select movie.
std::unique_ptr<QelConstData> MissionSelectConstants();

}  // namespace orvkit::tools

#endif
