// The file objects: a disk file read from a start offset, and an owned memory block.
#include "orvkit/orvkit.h"
#include "platform/file_layer.h"

#include <algorithm>
#include <cstring>
#include <new>

FileClass::~FileClass() = default;

// ---- DiskFileClass -------------------------------------------------------------------------

DiskFileClass::DiskFileClass(const char* path, uint32_t startOffset)
    : handle(0), isOpen(false), start(startOffset), position(startOffset)
{
    if (path)
        isOpen = orvkit::os::OpenForReading(path, handle);
}

DiskFileClass::~DiskFileClass()
{
    // Read clears isOpen when it closes the handle after an error, so the handle is not closed
    // twice.
    if (isOpen)
        orvkit::os::Close(handle);
}

uint32_t DiskFileClass::Size()
{
    uint64_t size = 0;
    if (!isOpen || !orvkit::os::FileSize(handle, size))
        return 0;
    // A file of 4 GiB or more reports UINT32_MAX instead of a size wrapped to its low 32 bits.
    return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

void DiskFileClass::Seek(uint32_t newPosition)
{
    // Widened before the addition, so a start of 0xFFFFFFFF plus 1 gives 0x100000000 and does not
    // wrap to 0.
    if (isOpen)
        position = uint64_t(start) + newPosition;
}

void DiskFileClass::Read(void* buffer, uint32_t count)
{
    if (!isOpen || count == 0)
        return;
    int64_t got = orvkit::os::ReadAt(handle, position, buffer, count);
    if (got < 0) {
        orvkit::os::Close(handle);
        isOpen = false;
        return;
    }
    // After a short read the next one continues where the data stopped.
    position += static_cast<uint64_t>(got);
}

uint8_t* DiskFileClass::ReadAll()
{
    uint32_t size = Size();
    // Zero-filled, so that a read that ends early leaves no stale memory behind.
    auto* bytes = new (std::nothrow) uint8_t[size]();
    if (bytes)
        Read(bytes, size);
    return bytes;
}

bool DiskFileClass::IsOpen()
{
    return isOpen;
}

// ---- MemFileClass --------------------------------------------------------------------------

MemFileClass::MemFileClass(uint8_t* block, uint32_t blockSize)
    : data(block), cursor(0), size(blockSize)
{
}

MemFileClass::~MemFileClass()
{
    delete[] data;
}

uint32_t MemFileClass::Size()
{
    return size;
}

void MemFileClass::Seek(uint32_t position)
{
    cursor = position;
}

void MemFileClass::Read(void* buffer, uint32_t count)
{
    // Seek does not check its position, so this test keeps size - cursor from wrapping. With size
    // 10 and cursor 8, a count of 5 copies 2 bytes.
    if (!data || cursor >= size)
        return;
    uint32_t copied = std::min(count, size - cursor);
    std::memcpy(buffer, data + cursor, copied);
    cursor += copied;
}

uint8_t* MemFileClass::ReadAll()
{
    // Copies from the block's start whatever the cursor is and leaves the cursor alone, whereas
    // DiskFileClass::ReadAll reads from its current position and advances it.
    auto* bytes = new (std::nothrow) uint8_t[size];
    if (bytes && size > 0)
        std::memcpy(bytes, data, size);
    return bytes;
}

bool MemFileClass::IsOpen()
{
    return data != nullptr;
}
