// Extract and Extract All: entries of an open archive copied out as files, each written through a
// temporary file so that a failed entry leaves nothing cut under its name.
#ifndef ORVKIT_TOOLS_EXTRACTION_H
#define ORVKIT_TOOLS_EXTRACTION_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvkit::tools {

// Extract's default file name: the entry name after its last separator, the whole name when it
// holds none.
std::string DefaultFileName(std::string_view entryName);

// Copies the entry at index into the file at path. False when the entry does not load or the
// file cannot be written whole; whatever was at path before then stays as it was.
bool ExtractEntry(MubFile* archive, int index, const std::string& path);

struct ExtractionCount {
    uint32_t written = 0;
    // Entries whose names would leave the folder or name a device: refused, nothing written.
    uint32_t refused = 0;
    // Entries that did not load, or whose folder or file could not be made or written whole.
    uint32_t failed = 0;
};

// Every entry in directory order into folder, re-creating the folders its name holds, level by
// level. Each entry's data is released once it has been copied, so that the archive is never
// held in memory. No archive gives an empty count.
ExtractionCount ExtractAll(MubFile* archive, const std::string& folder);

// The announcement at the end of Extract All: "Extraction Complete", with a second line giving
// how many files could not be written when there are any.
std::string CompletionText(const ExtractionCount& count);

}  // namespace orvkit::tools

#endif
