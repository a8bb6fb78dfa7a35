// The stream files as the reader takes them: the .manifest parsed into a stream of a Manifest,
// and the side-file names.
#ifndef ORVKIT_STREAM_FILES_H
#define ORVKIT_STREAM_FILES_H

#include "orvkit/orvkit.h"

#include <memory>
#include <string>
#include <vector>

namespace orvkit {

// The bytes of one stream as read from disk or an archive; bin stands for the .bin file, of
// binSize bytes.
struct StreamContents {
    std::vector<uint8_t> manifest;
    std::vector<uint8_t> relo;
    std::vector<uint8_t> imp;
    FileClass* bin = nullptr;
    uint32_t binSize = 0;
};

// Parses a stream's files into a stream record for owner. Null when the manifest is shorter than
// its header announces, or an entry's references, data, relocation or import block lies outside
// the bytes held.
std::unique_ptr<ManifestStream> ParseStream(const std::string& base, StreamContents& contents,
                                            Manifest* owner);

}  // namespace orvkit

#endif
