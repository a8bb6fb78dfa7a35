// Copying one loaded archive entry into a file being written, in pieces, so that an entry kept on
// disk is never read into memory whole.
#ifndef ORVKIT_TOOLS_ENTRY_COPY_H
#define ORVKIT_TOOLS_ENTRY_COPY_H

#include "base/file_replace.h"
#include "orvkit/orvkit.h"

#include <cstdint>

namespace orvkit::tools {

// The most bytes read from an entry at once.
inline constexpr uint32_t CopyPieceSize = 100000000;

// Reads the entry from its first byte, in pieces of at most CopyPieceSize bytes, into the file.
// True when every byte was read from the entry and written; false when a write failed (the copy
// ends there), when the entry's file failed, or when the archive no longer holds the entry's
// stored bytes (it was cut since the entry was loaded). Bytes that could not be read are never
// taken from stale memory.
bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file);

}  // namespace orvkit::tools

#endif
