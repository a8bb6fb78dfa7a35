// Text output as the suite writes it on every platform: every line feed leaves as carriage return
// and line feed, into memory or into a file being replaced.
//
// Text and numbers are appended as they stand into one buffer; the line ends are turned into
// carriage return and line feed once per buffer, when it is written out or taken.
#ifndef ORVKIT_BASE_TEXT_OUT_H
#define ORVKIT_BASE_TEXT_OUT_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/number_format.h"

namespace orvkit::base {

class ReplacingFile;

// A number written straight into the output, in a form of number_format.h.
struct AsDec {
    std::uint32_t value;  // "%d" of the 32-bit word
};
struct AsUnsigned {
    std::uint32_t value;  // "%u"
};
struct AsHex {
    std::uint32_t value;  // "0x%08x"
};
struct AsFixed {
    float value;  // "%f"
};

class TextOut {
public:
    // Output collected in memory, taken with Take().
    TextOut();
    // Output written to the file as it grows. The first write that fails throws Failure
    // "<target>: cannot be written", so that a writer stops there rather than going on in vain.
    explicit TextOut(ReplacingFile& file);
    // Output written to an open stream as it grows; name is the stream's in the failure.
    TextOut(std::FILE* stream, std::string name);
    ~TextOut();
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text)
    {
        if (text.size() > std::size_t(end_ - at_))
            return Append(text);
        if (!text.empty())  // an empty view may have no data at all
            std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    TextOut& operator<<(char c)
    {
        if (at_ == end_)
            Room(1);
        *at_++ = c;
        return *this;
    }
    TextOut& operator<<(AsDec number) { return Number(WriteDec, number.value); }
    TextOut& operator<<(AsUnsigned number) { return Number(WriteUnsigned, number.value); }
    TextOut& operator<<(AsHex number) { return Number(WriteHex, number.value); }
    TextOut& operator<<(AsFixed number) { return Number(WriteFixed, number.value); }

    // Writes what is held to the file or stream; throws as a failed write does.
    void Flush();
    // What was written to memory, with its line ends turned.
    std::string Take();

private:
    template <typename Value>
    TextOut& Number(char* (*write)(char*, Value), Value value)
    {
        if (std::size_t(end_ - at_) < MaxNumberLength)
            Room(MaxNumberLength);
        at_ = write(at_, value);
        return *this;
    }
    // A text longer than the room left.
    TextOut& Append(std::string_view text);
    // Makes room for at least size bytes: writes the buffer out, or in memory makes it larger.
    void Room(std::size_t size);
    bool WritesOut() const { return file_ || stream_; }

    ReplacingFile* file_ = nullptr;
    std::FILE* stream_ = nullptr;
    std::string name_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    char* at_ = nullptr;
    char* end_ = nullptr;
    std::unique_ptr<char[]> lines_;  // the buffer with its line ends turned, as it is written out
};

// The text with every line feed turned into carriage return and line feed.
std::string WithCrLf(std::string_view text);

}  // namespace orvkit::base

#endif
