/*
 * Collects text in buffer_ and, when a stream is set, passes it on in large pieces. A failed write
 * stays recorded in failed_, so the last Flush() speaks for the whole output; that call is needed,
 * since no destructor writes the rest.
 */
#include "formats/qel/text_out.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace orvkit::formats {
namespace {
constexpr std::size_t kFlushSize = 1 << 16;
}

TextOut& TextOut::operator<<(std::string_view text)
{
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (lf == nullptr) {
            buffer_.append(text);
            break;
        }
        const std::size_t line = static_cast<const char*>(lf) - text.data();
        buffer_.append(text.data(), line);
        buffer_.append("\r\n");
        // Skips the line feed as well: after "a\nb" the buffer holds "a\r\n" and "b" remains.
        text.remove_prefix(line + 1);
    }
    if (file_ != nullptr && buffer_.size() >= kFlushSize)
        Flush();
    return *this;
}

bool TextOut::Flush()
{
    if (file_ == nullptr)
        return true;
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        failed_ = true;
    }
    buffer_.clear();
    if (std::fflush(file_) != 0 || std::ferror(file_))
        failed_ = true;
    return !failed_;
}

std::string Dec(uint32_t value)
{
    // The cast makes 0xFFFFFFFF print as -1.
    return std::to_string(int32_t(value));
}

std::string Unsigned(uint32_t value)
{
    return std::to_string(value);
}

std::string Hex(uint32_t value)
{
    char text[8];
    static constexpr char kDigits[] = "0123456789abcdef";
    // Fills from the last digit back, so 0x1F keeps its leading zeros: "0000001f".
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = kDigits[value & 0xF];
    return "0x" + std::string(text, 8);
}

std::string Fixed(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return std::signbit(value) ? "-inf" : "inf";
    // Sign, 39 digits, point and six decimals make 47 characters at most, so to_chars() has room.
    char text[64];  // FLT_MAX takes 39 digits before the point
    const auto result =
        std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

}  // namespace orvkit::formats
