#include "entry_copy.h"

#include <algorithm>
#include <memory>
#include <new>

namespace orvkit::tools {

namespace {

// The archive is measured again after the copy: a disk entry of a file cut meanwhile reads short
// without failing.
bool ArchiveStillHolds(const MubFileEntry& entry)
{
    return !entry.owner || !entry.owner->file ||
           uint64_t(entry.offset) + entry.storedSize <= entry.owner->file->Size();
}

}  // namespace

bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file)
{
    if (!entry.data)
        return false;
    FileClass& data = *entry.data;
    data.Seek(0);
    for (uint32_t position = 0; position < entry.size;) {
        const uint32_t piece = std::min(CopyPieceSize, entry.size - position);
        // Zero-filled: a read that ends early leaves zeros, never what the heap held.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[piece]());
        if (!bytes)
            return false;
        data.Read(bytes.get(), piece);
        if (!file.Write(bytes.get(), piece))
            return false;
        position += piece;
    }
    return data.IsOpen() && ArchiveStillHolds(entry);
}

}  // namespace orvkit::tools
