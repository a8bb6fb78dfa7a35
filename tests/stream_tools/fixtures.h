// Streams shared by the stream tools' tests, and the loose files they should give, laid out by
// hand from the file format.
#ifndef ORVKIT_TESTS_STREAM_TOOLS_FIXTURES_H
#define ORVKIT_TESTS_STREAM_TOOLS_FIXTURES_H

#include "support/stream_builder.h"

#include <filesystem>
#include <string>

namespace orvtest {

// Audio stream: "Sound:boom" (type hash 0xA372B6C3, instance 1) with a side file,
// "Sound:bang" (instance 2) without one, "Sound:silent" without data, and a texture.
StreamBuilder AudioStream();
inline const Bytes BoomSideFile = FromText("RIFF-boom-samples");

// Art stream for modelgrab: objects "Object:tank", "Object:jeep", "Object:empty" and
// "Object:ghost" (no data), and art that reaches most corners of the walk (see fixtures.cpp).
StreamBuilder ArtStream();

// The assets of ArtStream by name, as added.
AssetSpec ArtAsset(const std::string& name);

// The loose file of an asset, field by field.
Bytes ExpectedLooseFile(const AssetSpec& asset);

std::string ReadText(const std::filesystem::path& path);

// The regular files of a folder, by name.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace orvtest

#endif
