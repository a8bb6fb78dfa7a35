#include "base/text_out.h"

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

TextOut& TextOut::operator<<(std::string_view text)
{
    if (failed_)
        return *this;
    AppendCrLf(buffer_, text);
    if ((file_ || stream_) && buffer_.size() >= FlushSize)
        Flush();
    return *this;
}

bool TextOut::Flush()
{
    if (failed_ || buffer_.empty())
        return !failed_;
    if (file_)
        failed_ = !file_->Write(buffer_.data(), buffer_.size());
    else if (stream_)
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size() ||
                  std::fflush(stream_) != 0;
    else
        return true;
    buffer_.clear();
    return !failed_;
}

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    AppendCrLf(out, text);
    return out;
}

}  // namespace orvkit::base
