// The one bounds-checked view through which every byte of a loaded .qel or .const file is read.
// Offsets stored in a file are followed by reading through the view at that offset; nothing is
// ever turned into an address or written back. Every read past the end throws QelFormatError.
// The view counts the bytes read through it, repeats included; a view with a read limit throws
// ReadLimitReached once the count passes it.
#ifndef ORVKIT_FORMATS_QEL_QEL_VIEW_H
#define ORVKIT_FORMATS_QEL_QEL_VIEW_H

#include "base/byte_order.h"
#include "base/byte_reader.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orvkit::formats {

// A structural fault of a movie file: an offset, count or text that leaves the file.
class QelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More bytes read through a view than its read limit allows.
class ReadLimitReached : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QelView {
public:
    QelView(const uint8_t* data, std::size_t size, std::string name)
        : data_(data), size_(size), name_(std::move(name))
    {
    }

    std::size_t size() const { return size_; }
    const std::string& name() const { return name_; }

    // A view of the same bytes whose count starts at 0 and may not pass readLimit.
    QelView Limited(uint64_t readLimit) const
    {
        QelView limited(data_, size_, name_);
        limited.readLimit_ = readLimit;
        return limited;
    }
    uint64_t bytesRead() const { return read_; }
    // Counts bytes as read without reading them: what a reader takes from an earlier read.
    void Charge(uint64_t bytes) const
    {
        read_ += bytes;
        if (read_ > readLimit_)
            FailLimit();
    }

    // Throws unless count elements of elementSize bytes fit at offset.
    void need(uint64_t offset, uint64_t count, uint64_t elementSize) const
    {
        if (!base::ByteReader(data_, size_).holds(offset, count, elementSize))
            Fail(offset);
    }

    uint8_t u8(uint64_t offset) const
    {
        need(offset, 1, 1);
        Charge(1);
        return data_[offset];
    }
    uint16_t u16le(uint64_t offset) const
    {
        need(offset, 1, 2);
        Charge(2);
        return base::LoadU16le(data_ + offset);
    }
    uint32_t u32le(uint64_t offset) const
    {
        need(offset, 1, 4);
        Charge(4);
        return base::LoadU32le(data_ + offset);
    }
    int32_t i32le(uint64_t offset) const { return int32_t(u32le(offset)); }
    float f32(uint64_t offset) const;

    // The zero-terminated text at offset; throws when no zero byte follows inside the file.
    std::string_view cstring(uint64_t offset) const;

private:
    [[noreturn]] void Fail(uint64_t offset) const;
    [[noreturn]] void FailLimit() const;

    const uint8_t* data_;
    std::size_t size_;
    std::string name_;
    uint64_t readLimit_ = UINT64_MAX;
    mutable uint64_t read_ = 0;
};

}  // namespace orvkit::formats

#endif
