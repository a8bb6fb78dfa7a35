#pragma once
// The movie's bytes as flashmend reads and writes them: the suite's bounded reader, with every
// failed read turned into a MalformedMovie, and the little-endian fields appended to a buffer.
// Positions are absolute in the buffer the first reader was made over, so that an action's
// position means the same in every reader of its block.

#include <cstddef>
#include <cstdint>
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
    // The rest of this reader's range as bytes, which it steps over.
    std::span<const uint8_t> TakeRest() { return Take(remaining()); }

private:
    MovieReader(base::ByteReader bytes, size_t origin) : bytes_(bytes), origin_(origin) {}
    [[noreturn]] static void Overrun();

    base::ByteReader bytes_;
    size_t origin_ = 0;
};

inline void PutU8(Bytes& out, uint8_t value)
{
    out.push_back(value);
}
inline void PutU16(Bytes& out, uint16_t value)
{
    out.resize(out.size() + 2);
    base::StoreU16le(out.data() + out.size() - 2, value);
}
inline void PutU32(Bytes& out, uint32_t value)
{
    out.resize(out.size() + 4);
    base::StoreU32le(out.data() + out.size() - 4, value);
}
inline void PutBytes(Bytes& out, std::span<const uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}
inline void PatchU16(Bytes& out, size_t position, uint16_t value)
{
    base::StoreU16le(&out.at(position + 1) - 1, value);
}

}  // namespace orvkit::tools
