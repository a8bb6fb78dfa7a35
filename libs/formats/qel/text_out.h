// Text output with the suite's number forms. Every line feed written, inside a movie's texts too,
// leaves as carriage return and line feed on every platform.
#ifndef ORVKIT_FORMATS_QEL_TEXT_OUT_H
#define ORVKIT_FORMATS_QEL_TEXT_OUT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvkit::formats {

class TextOut {
public:
    // Output collected in memory, taken with Take().
    TextOut() = default;
    // Output written to an open binary stream as it grows; Flush() reports whether all of it went.
    explicit TextOut(std::FILE* file) : file_(file) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }

    bool Flush();
    std::string Take() { return std::move(buffer_); }

private:
    std::FILE* file_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

// "%d": the 32-bit word as a signed decimal number.
std::string Dec(uint32_t value);
// "%d" of an unsigned value that fits (one-byte and 16-bit operands).
std::string Unsigned(uint32_t value);
// "0x%08x".
std::string Hex(uint32_t value);
// "%f": fixed notation with six decimals whatever the locale; "nan", "-nan", "inf", "-inf".
std::string Fixed(float value);

}  // namespace orvkit::formats

#endif
