// The four files of a stream: their names and the writer of a built stream.
#ifndef ORVKIT_STREAMFUSE_STREAM_FILES_H
#define ORVKIT_STREAMFUSE_STREAM_FILES_H

#include "file_system.h"
#include "fuse_build.h"

#include <array>
#include <string>
#include <string_view>

namespace orvkit::tools {

// In the order the stream's files are replaced.
inline constexpr std::array<std::string_view, 4> StreamFileExtensions = {".manifest", ".bin",
                                                                         ".imp", ".relo"};

// "%s<suffix><extension>" from the base path: suffix "" for the stream's own files, "_temp"
// and "_old" for those of a merge in progress.
std::string StreamFileName(const std::string& base, std::string_view suffix,
                           std::string_view extension);

// The bytes of the .manifest file of the built stream.
std::vector<std::uint8_t> ManifestBytes(const FuseOutput& output);

// Writes "%s_temp.manifest", "%s_temp.imp", "%s_temp.bin" and "%s_temp.relo" completely and
// flushes them to the disk; on any failure removes what it made and gives false. The output's
// last records are the stream's own, whose data lies in its .bin file as streamData says.
bool WriteStreamFiles(const FuseOutput& output, const StreamData& streamData,
                      const std::string& base, FileSystem& fs, std::string& error);

}  // namespace orvkit::tools

#endif
