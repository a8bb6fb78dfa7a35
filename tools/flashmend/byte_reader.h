#pragma once
// Bounded access to the movie buffer. Every read checks the end of the reader's range and
// throws MalformedMovie instead of leaving it; positions are absolute in the movie buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace flashmend {

using Bytes = std::vector<uint8_t>;

// A movie that cannot be converted safely; the message says why, for the one line of report.
class MalformedMovie : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data)
        : data_(data), position_(0), end_(data.size())
    {
    }

    size_t position() const { return position_; }
    size_t end() const { return end_; }
    size_t remaining() const { return end_ - position_; }
    bool AtEnd() const { return position_ == end_; }

    uint8_t PeekU8() const
    {
        Require(1);
        return data_[position_];
    }
    uint8_t U8()
    {
        Require(1);
        return data_[position_++];
    }
    uint16_t U16()
    {
        Require(2);
        auto value = static_cast<uint16_t>(data_[position_] | data_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    uint32_t U32();
    std::span<const uint8_t> Take(size_t count)
    {
        Require(count);
        std::span<const uint8_t> bytes = data_.subspan(position_, count);
        position_ += count;
        return bytes;
    }
    void Skip(size_t count) { Take(count); }
    // The bytes of a zero-terminated text, its zero included.
    std::span<const uint8_t> Text();
    // A reader over the next `count` bytes, which this reader steps over.
    ByteReader Sub(size_t count);
    // The rest of this reader's range as bytes, which it steps over.
    std::span<const uint8_t> TakeRest() { return Take(remaining()); }

private:
    ByteReader(std::span<const uint8_t> data, size_t position, size_t end)
        : data_(data), position_(position), end_(end)
    {
    }
    void Require(size_t count) const
    {
        if (count > remaining())
            Overrun();
    }
    [[noreturn]] static void Overrun();

    std::span<const uint8_t> data_;
    size_t position_;
    size_t end_;
};

inline void PutU8(Bytes& out, uint8_t value)
{
    out.push_back(value);
}
inline void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void PutU32(Bytes& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
inline void PutBytes(Bytes& out, std::span<const uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}
inline void PatchU16(Bytes& out, size_t position, uint16_t value)
{
    out.at(position) = static_cast<uint8_t>(value);
    out.at(position + 1) = static_cast<uint8_t>(value >> 8);
}

}  // namespace flashmend
