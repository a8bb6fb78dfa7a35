// A bounds-checked view over bytes held in memory: the one reader of the archive and stream
// parsers. Every read either succeeds inside the view or fails and leaves the view where it was.
#ifndef ORVKIT_BYTE_VIEW_H
#define ORVKIT_BYTE_VIEW_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvkit {

class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return position_; }
    size_t remaining() const { return size_ - position_; }
    const uint8_t* here() const { return bytes_ + position_; }

    bool skip(size_t count)
    {
        if (count > remaining())
            return false;
        position_ += count;
        return true;
    }

    bool u8(uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = bytes_[position_++];
        return true;
    }

    bool u16le(uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        value = static_cast<uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return true;
    }

    bool u32le(uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        value = LoadU32le(here());
        position_ += 4;
        return true;
    }

    bool u32be(uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        const uint8_t* p = here();
        value = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        position_ += 4;
        return true;
    }

    // A text up to its zero byte, which is consumed; fails when the view ends first.
    bool cstring(std::string_view& text)
    {
        if (remaining() == 0)
            return false;
        const void* zero = std::memchr(here(), 0, remaining());
        if (!zero)
            return false;
        size_t length = static_cast<const uint8_t*>(zero) - here();
        text = std::string_view(reinterpret_cast<const char*>(here()), length);
        position_ += length + 1;
        return true;
    }

    // count bytes from here as a view of their own.
    bool sub(size_t count, ByteView& part)
    {
        if (count > remaining())
            return false;
        part = ByteView(here(), count);
        position_ += count;
        return true;
    }

    static uint32_t LoadU32le(const uint8_t* p)
    {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

private:
    const uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
};

}  // namespace orvkit

#endif
