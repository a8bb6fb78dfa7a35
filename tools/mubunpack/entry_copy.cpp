#include "entry_copy.h"

#include "base/input_file.h"

#include <algorithm>
#include <cstring>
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

// The library holds packed entries in memory, unpacked; a stored entry is its stored bytes as they
// are.
bool IsInMemory(const MubFileEntry& entry)
{
    return dynamic_cast<const MemFileClass*>(entry.data.get()) != nullptr;
}

bool IsStoredInArchive(const MubFileEntry& entry)
{
    return entry.owner && entry.size == entry.storedSize && !IsInMemory(entry);
}

bool CopyInPieces(MubFileEntry& entry, base::ReplacingFile& file, PieceBuffer& pieces)
{
    FileClass& data = *entry.data;
    const uint32_t most = IsInMemory(entry) ? MemoryPieceSize : CopyPieceSize;
    data.Seek(0);
    for (uint32_t position = 0; position < entry.size;) {
        const uint32_t piece = std::min(most, entry.size - position);
        // Zero-filled: a read that ends early leaves zeros, never what the buffer held.
        uint8_t* bytes = pieces.Zeroed(piece);
        if (!bytes)
            return false;
        data.Read(bytes, piece);
        if (!file.Write(bytes, piece))
            return false;
        position += piece;
    }
    return data.IsOpen() && ArchiveStillHolds(entry);
}

}  // namespace

uint8_t* PieceBuffer::Zeroed(uint32_t size)
{
    if (size > size_) {
        bytes_.reset();  // released first, so that the old and the new are never held together
        bytes_.reset(new (std::nothrow) uint8_t[size]);
        size_ = bytes_ ? size : 0;
        if (!bytes_)
            return nullptr;
    }
    std::memset(bytes_.get(), 0, size);
    return bytes_.get();
}

bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file, PieceBuffer& pieces)
{
    if (!entry.data)
        return false;
    if (IsStoredInArchive(entry)) {
        const base::InputFile archive(entry.owner->path);
        // An archive that cannot be opened a second time is read through the entry's data.
        if (archive.IsOpen())
            return file.CopyFrom(archive, entry.offset, entry.size);
    }
    return CopyInPieces(entry, file, pieces);
}

bool CopyEntryToFile(MubFileEntry& entry, base::ReplacingFile& file)
{
    PieceBuffer pieces;
    return CopyEntryToFile(entry, file, pieces);
}

}  // namespace orvkit::tools
