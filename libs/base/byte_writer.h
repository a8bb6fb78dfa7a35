// Appending fixed-width values to a growing byte buffer, and patching them in place once a later
// field (a length, an offset) is known.
#ifndef ORVKIT_BASE_BYTE_WRITER_H
#define ORVKIT_BASE_BYTE_WRITER_H

#include "base/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvkit::base {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    std::size_t position() const { return out_.size(); }

    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16le(std::uint16_t value) { StoreU16le(grow(2), value); }
    void u32le(std::uint32_t value) { StoreU32le(grow(4), value); }
    void u16be(std::uint16_t value) { StoreU16be(grow(2), value); }
    void u32be(std::uint32_t value) { StoreU32be(grow(4), value); }
    void f32(float value) { StoreF32le(grow(4), value); }
    void bytes(std::span<const std::uint8_t> bytes)
    {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    // The text and its terminating zero.
    void cstring(std::string_view text)
    {
        out_.insert(out_.end(), text.begin(), text.end());
        out_.push_back(0);
    }
    void zeros(std::size_t count) { out_.resize(out_.size() + count, 0); }

    // Overwrites a value written before; the position must lie inside what was written.
    void patchU16le(std::size_t at, std::uint16_t value)
    {
        StoreU16le(&out_.at(at + 1) - 1, value);
    }
    void patchU32le(std::size_t at, std::uint32_t value)
    {
        StoreU32le(&out_.at(at + 3) - 3, value);
    }

private:
    std::uint8_t* grow(std::size_t width)
    {
        out_.resize(out_.size() + width);
        return out_.data() + out_.size() - width;
    }

    std::vector<std::uint8_t>& out_;
};

}  // namespace orvkit::base

#endif
