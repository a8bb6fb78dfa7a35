#pragma once
// The movie's bytes as flashmend reads and writes them: the suite's bounded reader, with every
// failed read turned into a MalformedMovie, and the little-endian fields appended to a buffer.
// Positions are absolute in the buffer the first reader was made over, so that an action's
// position means the same in every reader of its block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "base/byte_order.h"
#include "base/byte_reader.h"

namespace orvkit::tools {

using Bytes = std::vector<uint8_t>;

// A movie that cannot be converted safely; the message says why, for the one line of report.
class MalformedMovie : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MovieReader {
public:
    explicit MovieReader(std::span<const uint8_t> data) : bytes_(data) {}

    size_t position() const { return origin_ + bytes_.position(); }
    size_t end() const { return origin_ + bytes_.size(); }
    size_t remaining() const { return bytes_.remaining(); }
    bool AtEnd() const { return bytes_.atEnd(); }

    uint8_t PeekU8() const
    {
        if (AtEnd())
            Overrun();
        return *bytes_.here();
    }
    uint8_t U8()
    {
        uint8_t value;
        if (!bytes_.u8(value))
            Overrun();
        return value;
    }
    uint16_t U16()
    {
        uint16_t value;
        if (!bytes_.u16le(value))
            Overrun();
        return value;
    }
    uint32_t U32()
    {
        uint32_t value;
        if (!bytes_.u32le(value))
            Overrun();
        return value;
    }
    std::span<const uint8_t> Take(size_t count)
    {
        std::span<const uint8_t> taken;
        if (!bytes_.bytes(count, taken))
            Overrun();
        return taken;
    }
    void Skip(size_t count)
    {
        if (!bytes_.skip(count))
            Overrun();
    }
    // The bytes of a zero-terminated text, its zero included.
    std::span<const uint8_t> Text();
    // A reader over the next `count` bytes, which this reader steps over.
    MovieReader Sub(size_t count);
    // The rest of this reader's range, without stepping over it.
    std::span<const uint8_t> Rest() const { return {bytes_.here(), bytes_.remaining()}; }
    // The rest of this reader's range as bytes, which it steps over.
    std::span<const uint8_t> TakeRest() { return Take(remaining()); }

private:
    MovieReader(base::ByteReader bytes, size_t origin) : bytes_(bytes), origin_(origin) {}
    [[noreturn]] static void Overrun();

    base::ByteReader bytes_;
    size_t origin_ = 0;
};

// The converted movie as it is written: a growing buffer that takes the room for a whole record
// at once (one capacity check, no zero fill first), and in which a field written before can be
// filled in once what it counts is there.
class MovieWriter {
public:
    size_t size() const { return size_; }
    std::span<const uint8_t> bytes() const { return {data_.get(), size_}; }

    // Room for `count` more bytes at the end, to be filled through the pointer returned; Commit
    // then takes as many of them as were written.
    uint8_t* Room(size_t count)
    {
        if (capacity_ - size_ < count)
            Grow(count);
        return data_.get() + size_;
    }
    void Commit(size_t count) { size_ += count; }
    // Room for `count` more bytes, taken at once.
    uint8_t* Extend(size_t count)
    {
        uint8_t* at = Room(count);
        size_ += count;
        return at;
    }
    void U8(uint8_t value) { *Extend(1) = value; }
    void U16(uint16_t value) { base::StoreU16le(Extend(2), value); }
    void U32(uint32_t value) { base::StoreU32le(Extend(4), value); }
    void Append(std::span<const uint8_t> bytes)
    {
        if (!bytes.empty())
            std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    }

    // Fields written before, at a position from the start.
    uint8_t* At(size_t position, size_t count)
    {
        if (position > size_ || count > size_ - position)
            throw std::logic_error("a field is filled in outside what was written");
        return data_.get() + position;
    }
    void PatchU8(size_t position, uint8_t value) { *At(position, 1) = value; }
    void PatchU16(size_t position, uint16_t value) { base::StoreU16le(At(position, 2), value); }
    void PatchU32(size_t position, uint32_t value) { base::StoreU32le(At(position, 4), value); }

    // Drops what was written from `size` on.
    void Truncate(size_t size) { size_ = std::min(size, size_); }
    void Clear() { size_ = 0; }

private:
    void Grow(size_t count);

    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace orvkit::tools
