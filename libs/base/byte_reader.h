// The one bounds-checked reader over bytes held in memory. Every read either succeeds inside the
// range or fails and leaves the reader where it was; nothing is ever read past the end. A format's
// reader turns a failed read into its own error value or exception.
#ifndef ORVKIT_BASE_BYTE_READER_H
#define ORVKIT_BASE_BYTE_READER_H

#include "base/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace orvkit::base {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes.data()), size_(bytes.size())
    {
    }

    std::size_t size() const { return size_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }
    bool atEnd() const { return position_ == size_; }
    const std::uint8_t* here() const { return bytes_ + position_; }

    // Moves to an offset from the start of the range; fails beyond its end.
    bool seek(std::uint64_t offset)
    {
        if (offset > size_)
            return false;
        position_ = static_cast<std::size_t>(offset);
        return true;
    }

    bool skip(std::uint64_t count)
    {
        if (count > remaining())
            return false;
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    bool u8(std::uint8_t& value)
    {
        return read(value, 1, [](const std::uint8_t* p) { return *p; });
    }
    bool u16le(std::uint16_t& value) { return read(value, 2, LoadU16le); }
    bool u32le(std::uint32_t& value) { return read(value, 4, LoadU32le); }
    bool u16be(std::uint16_t& value) { return read(value, 2, LoadU16be); }
    bool u32be(std::uint32_t& value) { return read(value, 4, LoadU32be); }
    bool f32(float& value) { return read(value, 4, LoadF32le); }

    // count bytes from here, which the reader steps over.
    bool bytes(std::uint64_t count, std::span<const std::uint8_t>& taken)
    {
        if (count > remaining())
            return false;
        taken = {here(), static_cast<std::size_t>(count)};
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    // A text up to its zero byte, which is consumed; fails when the range ends first.
    bool cstring(std::string_view& text)
    {
        if (remaining() == 0)
            return false;
        const void* zero = std::memchr(here(), 0, remaining());
        if (!zero)
            return false;
        const std::size_t length =
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - here());
        text = std::string_view(reinterpret_cast<const char*>(here()), length);
        position_ += length + 1;
        return true;
    }

    // count bytes from here as a reader of their own, which this reader steps over.
    bool sub(std::uint64_t count, ByteReader& part)
    {
        std::span<const std::uint8_t> taken;
        if (!bytes(count, taken))
            return false;
        part = ByteReader(taken);
        return true;
    }

    // Whether count elements of elementSize bytes fit at offset from the start of the range.
    // 64-bit arithmetic: stored counts and offsets are 32-bit, so the product cannot wrap.
    bool holds(std::uint64_t offset, std::uint64_t count, std::uint64_t elementSize) const
    {
        return offset <= size_ && count * elementSize <= size_ - offset;
    }

private:
    template <typename T, typename Load>
    bool read(T& value, std::size_t width, Load load)
    {
        if (remaining() < width)
            return false;
        value = load(here());
        position_ += width;
        return true;
    }

    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

}  // namespace orvkit::base

#endif
