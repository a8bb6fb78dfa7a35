// The folder a screen is written into, prepared before any of its files is written.
#ifndef ORVKIT_GENERATORS_OUTPUT_FOLDER_H
#define ORVKIT_GENERATORS_OUTPUT_FOLDER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvkit::tools {

// Paths the game and the dialogs take: 259 characters and the terminating zero.
inline constexpr std::size_t MaxPathLength = 259;

// The folder made absolute, without one trailing separator (a root keeps its own); none when
// the text is empty, or the folder and longestName below it would not fit MaxPathLength: such a
// folder is refused, never cut.
std::optional<std::string> OutputFolderPath(std::string_view text, std::size_t longestName);

// Creates the folder (with every missing folder above it), the geometry folder geometryName and
// "art\textures" in it, and makes it the current directory, so that the next folder chooser
// opens there. False when a folder cannot be created or is no folder; nothing is written then.
bool PrepareOutputFolder(const std::string& folder, std::string_view geometryName);

}  // namespace orvkit::tools

#endif
