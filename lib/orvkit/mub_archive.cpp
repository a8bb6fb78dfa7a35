// .mub archives: the big-endian directory, read through a buffer, and entries loaded on demand.
#include "mub_unpack.h"
#include "orvkit/orvkit.h"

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
constexpr uint32_t DirectoryBufferSize = 64 * 1024;

// Sequential reads of the directory through one buffer, up to a known end of file.
class DirectoryReader {
public:
    DirectoryReader(DiskFileClass& file, uint32_t start, uint32_t end)
        : file_(file), next_(start), end_(end)
    {
        file_.Seek(start);
    }

    bool U32be(uint32_t& value)
    {
        uint8_t bytes[4];
        for (uint8_t& byte : bytes)
            if (!Byte(byte))
                return false;
        value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                bytes[3];
        return true;
    }

    // The bytes up to a zero byte, which is consumed; false when the file ends first.
    bool Text(std::string& text)
    {
        text.clear();
        for (;;) {
            if (at_ == buffer_.size() && !Refill())
                return false;
            const uint8_t* begin = buffer_.data() + at_;
            size_t left = buffer_.size() - at_;
            const void* zero = std::memchr(begin, 0, left);
            size_t length = zero ? static_cast<const uint8_t*>(zero) - begin : left;
            text.append(reinterpret_cast<const char*>(begin), length);
            at_ += length;
            if (zero) {
                ++at_;
                return true;
            }
        }
    }

private:
    bool Byte(uint8_t& byte)
    {
        if (at_ == buffer_.size() && !Refill())
            return false;
        byte = buffer_[at_++];
        return true;
    }

    bool Refill()
    {
        if (next_ >= end_)
            return false;
        buffer_.resize(std::min(DirectoryBufferSize, end_ - next_));
        file_.Read(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
        if (!file_.IsOpen())
            return false;
        next_ += static_cast<uint32_t>(buffer_.size());
        at_ = 0;
        return true;
    }

    DiskFileClass& file_;
    uint32_t next_;
    uint32_t end_;
    std::vector<uint8_t> buffer_;
    size_t at_ = 0;
};

// Reads count bytes of the archive at offset, which lie inside the file; false when the file
// fails. Callers pass zeroed buffers, so a file cut short meanwhile leaves no stale memory.
bool ReadArchiveBytes(DiskFileClass& file, uint32_t offset, uint32_t count, uint8_t* bytes)
{
    file.Seek(offset);
    file.Read(bytes, count);
    return file.IsOpen();
}

bool SameNameIgnoringCase(const std::string& stored, const char* name)
{
    size_t i = 0;
    for (; i < stored.size(); ++i) {
        auto a = static_cast<unsigned char>(stored[i]);
        auto b = static_cast<unsigned char>(name[i]);
        if (b == 0)
            return false;
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return name[i] == 0;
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

std::unique_ptr<FileClass> LoadStoredEntry(MubFile& archive, const MubFileEntry& entry)
{
    if (entry.storedSize >= LargestMemoryEntry) {
        auto onDisk = std::make_unique<DiskFileClass>(archive.path.c_str(), entry.offset);
        if (!onDisk->IsOpen())
            return nullptr;
        return onDisk;
    }
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[entry.storedSize]());
    if (!bytes || !ReadArchiveBytes(*archive.file, entry.offset, entry.storedSize, bytes.get()))
        return nullptr;
    return std::make_unique<MemFileClass>(bytes.release(), entry.storedSize);
}

}  // namespace

MubFile* MubOpen(const char* path)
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

        archive->entries.resize(archive->entryCount);
        DirectoryReader directory(file, DirectoryStart, fileSize);
        for (MubFileEntry& entry : archive->entries) {
            if (!directory.U32be(entry.offset) || !directory.U32be(entry.storedSize) ||
                !directory.Text(entry.name))
                return nullptr;
            entry.owner = archive.get();
        }
        return archive.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

unsigned MubGetNumElements(MubFile* archive)
{
    return archive ? archive->entryCount : 0;
}

const char* MubGetFilename(MubFile* archive, int index)
{
    if (!archive || index < 0 || static_cast<uint32_t>(index) >= archive->entryCount)
        return nullptr;
    return archive->entries[index].name.c_str();
}

MubFileEntry* MubLoadEntry(MubFile* archive, int index)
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

MubFileEntry* MubLoadEntryByName(MubFile* archive, const char* name)
{
    if (!archive || !name)
        return nullptr;
    for (uint32_t i = 0; i < archive->entryCount; ++i)
        if (SameNameIgnoringCase(archive->entries[i].name, name))
            return MubLoadEntry(archive, static_cast<int>(i));
    return nullptr;
}

void MubClose(MubFile* archive)
{
    delete archive;
}
