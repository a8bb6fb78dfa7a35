#include "base/text_out.h"

#include "base/console_main.h"
#include "base/file_replace.h"

#include <cstring>

namespace orvkit::base {

namespace {

constexpr std::size_t FlushSize = std::size_t(1) << 16;

void AppendCrLf(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (!lf) {
            out.append(text);
            return;
        }
        const std::size_t line =
            static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        out.append(text.data(), line);
        out.append("\r\n");
        text.remove_prefix(line + 1);
    }
}

}  // namespace

TextOut::TextOut(ReplacingFile& file) : file_(&file), name_(file.target()) {}

TextOut& TextOut::operator<<(std::string_view text)
{
    AppendCrLf(buffer_, text);
    if ((file_ || stream_) && buffer_.size() >= FlushSize)
        Flush();
    return *this;
}

void TextOut::Flush()
{
    if (buffer_.empty() || !(file_ || stream_))
        return;
    const bool written =
        file_ ? file_->Write(buffer_.data(), buffer_.size())
              : std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size() &&
                    std::fflush(stream_) == 0;
    buffer_.clear();
    if (!written)
        throw Failure(name_ + ": cannot be written");
}

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    AppendCrLf(out, text);
    return out;
}

}  // namespace orvkit::base
