// Copying one loaded archive entry into a file being written. A stored entry is copied from the
// archive's file by the file system, without passing through this process where the system can;
// the bytes of a packed one, which the library unpacks into memory, are read in small pieces, so
// that no entry is ever held in memory twice.
#ifndef ORVKIT_TOOLS_ENTRY_COPY_H
#define ORVKIT_TOOLS_ENTRY_COPY_H

#include "base/file_replace.h"
#include "orvkit/orvkit.h"

#include <cstdint>
#include <memory>

namespace orvkit::tools {

// The most bytes read from an entry at once.
inline constexpr uint32_t CopyPieceSize = 100000000;
// The pieces of an entry held in memory already (a packed one, unpacked): small enough for the
// buffer to stay in the processor's cache, and never a second copy of the entry in memory.
inline constexpr uint32_t MemoryPieceSize = 1u << 20;

// The buffer that pieces are read into, kept from one entry to the next, so that copying many
// entries does not fault in fresh memory for every one.
class PieceBuffer {
public:
    // At least size bytes, zero-filled; null when they cannot be had.
    uint8_t* Zeroed(uint32_t size);

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t size_ = 0;
};

// Copies the entry from its first byte into the file. A stored entry of an archive is copied
// from the archive's file; any other entry is read from its data in pieces, each into zeros: of
// at most MemoryPieceSize bytes when the entry is held in memory, else of at most CopyPieceSize.
// True when every byte was copied; false when a write failed (the copy ends there), when the
// entry's file failed, or when the archive no longer holds the entry's stored bytes (it was cut
// since the entry was loaded). Bytes that could not be read are never taken from stale memory.
bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file, PieceBuffer& pieces);
bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file);

}  // namespace orvkit::tools

#endif
