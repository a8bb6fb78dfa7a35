#pragma once
// The files of a run: the movie read whole, the output name beside it, and a write that never
// leaves a half-written or destroyed file behind.

#include <optional>
#include <span>
#include <string>

#include "byte_reader.h"

namespace flashmend {

// The whole file, or nothing when it cannot be opened or read.
std::optional<Bytes> ReadWholeFile(const std::string& path);

// The input path with its last three characters replaced by "swf"; nothing when the path is
// shorter than that or the replaced characters would include a folder separator.
std::optional<std::string> OutputName(const std::string& input);

// Writes `bytes` to a temporary file in the target's folder and renames it over `path` once
// every write and the close have succeeded; on failure the previous file stays as it was.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace flashmend
