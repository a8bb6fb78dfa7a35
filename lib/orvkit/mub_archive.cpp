// .mub archives: the big-endian directory, read through a buffer, and entries loaded on demand.
#include "mub_unpack.h"
#include "library_boundary.h"
#include "orvkit/orvkit.h"

#include "base/ascii.h"
#include "base/byte_order.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t MubMagic[4] = {'M', 'U', 'B', '4'};
constexpr uint32_t DirectoryStart = 16;
// Every directory entry takes at least its two words and the zero byte of its name.
constexpr uint32_t SmallestDirectoryEntry = 9;
constexpr uint32_t ProbeSize = 20;
// Unpacked entries from this size on stay on disk and are read by the caller in pieces.
constexpr uint32_t LargestMemoryEntry = 100000000;
// The first read of a directory assumes entries of this many bytes at most.
constexpr uint64_t DirectoryGuessPerEntry = 48;
constexpr uint64_t SmallestDirectoryRead = 64 * 1024;

uint32_t LoadU32be(const char* bytes)
{
    return orvkit::base::LoadU32be(reinterpret_cast<const uint8_t*>(bytes));
}

// The directory as read so far: its first held bytes, of which the entries parsed so far take
// the first parsed.
struct DirectoryBytes {
    std::unique_ptr<char[]> bytes;
    size_t held = 0;
    size_t parsed = 0;
};

// Parses entries from the first one not parsed yet until there are entryCount of them (true) or
// the bytes held end inside an entry (false). The names stay where they are, zero-terminated in
// place.
bool ParseEntries(MubFile& archive, DirectoryBytes& directory)
{
    char* bytes = directory.bytes.get();
    size_t at = directory.parsed;
    while (archive.entries.size() < archive.entryCount &&
           directory.held - at >= SmallestDirectoryEntry) {
        char* name = bytes + at + 8;
        const auto* zero = static_cast<const char*>(std::memchr(name, 0, directory.held - at - 8));
        if (!zero)
            break;
        MubFileEntry& entry = archive.entries.emplace_back();
        entry.owner = &archive;
        entry.offset = LoadU32be(bytes + at);
        entry.storedSize = LoadU32be(bytes + at + 4);
        entry.name = name;
        at = static_cast<size_t>(zero - bytes) + 1;
    }
    directory.parsed = at;
    return archive.entries.size() == archive.entryCount;
}

// Reads the directory, which begins at byte 16, and parses it. The first read assumes names of
// a usual length. When they are longer, the rest is read into a larger block, sized by the
// entries parsed so far, and parsing goes on where it stopped: every byte is read and parsed
// once.
bool ReadDirectory(MubFile& archive, uint32_t fileSize)
{
    const uint64_t available = fileSize > DirectoryStart ? fileSize - DirectoryStart : 0;
    uint64_t length = std::min(
        available, std::max(SmallestDirectoryRead, archive.entryCount * DirectoryGuessPerEntry));
    DirectoryBytes directory;
    archive.entries.reserve(archive.entryCount);
    for (;;) {
        std::unique_ptr<char[]> larger(new char[static_cast<size_t>(length)]);
        if (directory.held > 0) {
            std::memcpy(larger.get(), directory.bytes.get(), directory.held);
            for (MubFileEntry& entry : archive.entries)
                entry.name = larger.get() + (entry.name - directory.bytes.get());
        }
        archive.file->Seek(static_cast<uint32_t>(DirectoryStart + directory.held));
        archive.file->Read(larger.get() + directory.held,
                           static_cast<uint32_t>(length - directory.held));
        // A file cut short meanwhile would leave part of the block unread.
        if (!archive.file->IsOpen() || archive.file->Size() < DirectoryStart + length)
            return false;
        directory.bytes = std::move(larger);
        directory.held = static_cast<size_t>(length);
        if (ParseEntries(archive, directory)) {
            archive.directory = std::move(directory.bytes);
            return true;
        }
        if (length == available)
            return false;
        // The entries left at the average length of those parsed, and a quarter more; at least
        // half as much again, so that names that grow along the directory cost few reads.
        const uint64_t parsedCount = archive.entries.size();
        const uint64_t perEntry =
            parsedCount > 0 ? directory.parsed / parsedCount + 1 : SmallestDirectoryEntry;
        const uint64_t left = (archive.entryCount - parsedCount) * perEntry;
        length =
            std::min(available, std::max(directory.parsed + left + left / 4, length + length / 2));
    }
}

// Reads count bytes of the archive at offset, which lie inside the file; false when the file
// fails. Callers pass zeroed buffers, so a file cut short meanwhile leaves no stale memory.
bool ReadArchiveBytes(DiskFileClass& file, uint32_t offset, uint32_t count, uint8_t* bytes)
{
    file.Seek(offset);
    file.Read(bytes, count);
    return file.IsOpen();
}

std::unique_ptr<FileClass> LoadPackedEntry(DiskFileClass& file, const MubFileEntry& entry,
                                           uint32_t unpackedSize)
{
    // Damaged sizes must not make us allocate what the packed bytes could never fill.
    if (unpackedSize > orvkit::LargestUnpackedSize(entry.storedSize))
        return nullptr;
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[entry.storedSize]());
    std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[unpackedSize]);
    if (!packed || !output || !ReadArchiveBytes(file, entry.offset, entry.storedSize, packed.get()))
        return nullptr;
    if (!orvkit::UnpackEntryData(packed.get(), entry.storedSize, output.get(), unpackedSize))
        return nullptr;
    return std::make_unique<MemFileClass>(output.release(), unpackedSize);
}

// A stored entry below the disk threshold, read from the archive's own file when it is read,
// so that a loaded entry holds no copy of its bytes (an Extract All would otherwise hold the
// whole archive) and no file handle of its own. Size, Seek and Read behave as over the entry's
// bytes in memory. Bytes that the archive no longer holds (another program cut it since the
// entry was loaded) read as zeros, and the object is not open from then on.
class StoredEntryFile final : public FileClass {
public:
    StoredEntryFile(DiskFileClass& archive, uint32_t offset, uint32_t size)
        : archive_(archive), offset_(offset), size_(size)
    {
    }

    uint32_t Size() override { return size_; }
    void Seek(uint32_t position) override { cursor_ = position; }

    void Read(void* buffer, uint32_t count) override
    {
        if (cursor_ >= size_)
            return;
        uint32_t wanted = std::min(count, size_ - cursor_);
        uint64_t from = uint64_t(offset_) + cursor_;
        uint64_t held = archive_.Size();
        auto got = static_cast<uint32_t>(from < held ? std::min<uint64_t>(wanted, held - from) : 0);
        if (!open_ || !ReadArchiveBytes(archive_, static_cast<uint32_t>(from), got,
                                        static_cast<uint8_t*>(buffer)))
            got = 0;
        if (got < wanted) {
            std::memset(static_cast<uint8_t*>(buffer) + got, 0, wanted - got);
            open_ = false;
        }
        cursor_ += wanted;
    }

    uint8_t* ReadAll() override
    {
        auto* bytes = new (std::nothrow) uint8_t[size_];
        if (bytes) {
            uint32_t cursor = cursor_;
            cursor_ = 0;
            Read(bytes, size_);
            cursor_ = cursor;
        }
        return bytes;
    }

    bool IsOpen() override { return open_ && archive_.IsOpen(); }

private:
    DiskFileClass& archive_;  // the archive's file, which outlives its entries
    uint32_t offset_;
    uint32_t size_;
    uint32_t cursor_ = 0;
    bool open_ = true;
};

std::unique_ptr<FileClass> LoadStoredEntry(MubFile& archive, const MubFileEntry& entry)
{
    if (entry.storedSize >= LargestMemoryEntry) {
        auto onDisk = std::make_unique<DiskFileClass>(archive.path.c_str(), entry.offset);
        if (!onDisk->IsOpen())
            return nullptr;
        return onDisk;
    }
    return std::make_unique<StoredEntryFile>(*archive.file, entry.offset, entry.storedSize);
}

}  // namespace

static MubFile* MubOpenUnguarded(const char* path)
{
    if (!path)
        return nullptr;
    try {
        auto archive = std::make_unique<MubFile>();
        archive->path = path;
        archive->file = std::make_unique<DiskFileClass>(path, 0);
        DiskFileClass& file = *archive->file;
        file.Read(archive->magic, 4);
        if (!file.IsOpen() || std::memcmp(archive->magic, MubMagic, 4) != 0)
            return nullptr;

        uint32_t fileSize = file.Size();
        uint8_t countBytes[4] = {};
        if (fileSize < 12)
            return nullptr;
        file.Seek(8);
        file.Read(countBytes, 4);
        archive->entryCount = orvkit::ReadMsbFirst(countBytes, 4);
        uint32_t directoryBytes = fileSize > DirectoryStart ? fileSize - DirectoryStart : 0;
        if (archive->entryCount > directoryBytes / SmallestDirectoryEntry)
            return nullptr;
        // A 32-bit build cannot even ask for the entries of a count that a large file allows;
        // the vector would throw length_error rather than bad_alloc.
        if (archive->entryCount > archive->entries.max_size())
            return nullptr;

        if (!ReadDirectory(*archive, fileSize))
            return nullptr;
        return archive.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

MubFile* MubOpen(const char* path)
{
    return orvkit::Guarded<MubFile*>(nullptr, [&] { return MubOpenUnguarded(path); });
}

static unsigned MubGetNumElementsUnguarded(MubFile* archive)
{
    return archive ? archive->entryCount : 0;
}

unsigned MubGetNumElements(MubFile* archive)
{
    return orvkit::Guarded<unsigned>(0, [&] { return MubGetNumElementsUnguarded(archive); });
}

static const char* MubGetFilenameUnguarded(MubFile* archive, int index)
{
    if (!archive || index < 0 || static_cast<uint32_t>(index) >= archive->entryCount)
        return nullptr;
    return archive->entries[index].name;
}

const char* MubGetFilename(MubFile* archive, int index)
{
    return orvkit::Guarded<const char*>(nullptr,
                                        [&] { return MubGetFilenameUnguarded(archive, index); });
}

static MubFileEntry* MubLoadEntryUnguarded(MubFile* archive, int index)
{
    if (!archive || index < 0 || static_cast<uint32_t>(index) >= archive->entryCount)
        return nullptr;
    MubFileEntry& entry = archive->entries[index];
    if (entry.data)
        return &entry;
    // An entry must lie inside the archive: nothing is made up for bytes that are not there.
    if (uint64_t(entry.offset) + entry.storedSize > archive->file->Size())
        return nullptr;
    try {
        // Only the entry's own bytes may be taken for a packed header: an empty entry often
        // shares its offset with the next one.
        uint8_t probe[ProbeSize] = {};
        uint32_t probeSize = std::min(ProbeSize, entry.storedSize);
        if (!ReadArchiveBytes(*archive->file, entry.offset, probeSize, probe))
            return nullptr;
        uint32_t unpackedSize = orvkit::GetUnpackedSize(probe, probeSize);
        std::unique_ptr<FileClass> data = unpackedSize
                                              ? LoadPackedEntry(*archive->file, entry, unpackedSize)
                                              : LoadStoredEntry(*archive, entry);
        if (!data)
            return nullptr;
        entry.size = unpackedSize ? unpackedSize : entry.storedSize;
        entry.data = std::move(data);
        return &entry;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

MubFileEntry* MubLoadEntry(MubFile* archive, int index)
{
    return orvkit::Guarded<MubFileEntry*>(nullptr,
                                          [&] { return MubLoadEntryUnguarded(archive, index); });
}

static MubFileEntry* MubLoadEntryByNameUnguarded(MubFile* archive, const char* name)
{
    if (!archive || !name)
        return nullptr;
    for (uint32_t i = 0; i < archive->entryCount; ++i)
        if (orvkit::base::EqualsIgnoringCase(archive->entries[i].name, name))
            return MubLoadEntry(archive, static_cast<int>(i));
    return nullptr;
}

MubFileEntry* MubLoadEntryByName(MubFile* archive, const char* name)
{
    return orvkit::Guarded<MubFileEntry*>(
        nullptr, [&] { return MubLoadEntryByNameUnguarded(archive, name); });
}

static void MubCloseUnguarded(MubFile* archive)
{
    delete archive;
}

void MubClose(MubFile* archive)
{
    orvkit::Guarded([&] { MubCloseUnguarded(archive); });
}
