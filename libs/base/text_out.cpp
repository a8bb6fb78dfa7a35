/*
 * Collects text between buffer_ and end_, with at_ at the next free byte, and turns line ends only
 * when the text leaves. When the buffer is full, Room either enlarges it (memory output) or has
 * Flush convert it into lines_ and write that to the file or stream. Take and Flush both set at_
 * back to the start, so the buffer is used again.
 */
#include "base/text_out.h"

#include "base/console_main.h"
#include "base/file_replace.h"

#include <algorithm>

namespace orvkit::base {

namespace {

// Written out in pieces this large, which the replaced file takes without a copy of its own.
constexpr std::size_t OutputBufferSize = std::size_t(1) << 20;
constexpr std::size_t MemoryBufferSize = std::size_t(1) << 12;

// Copies text to to with every line feed turned into carriage return and line feed; to has room
// for twice the text. Returns the end of the copy.
char* CopyWithCrLf(char* to, std::string_view text)
{
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        // Whole stretches between line feeds are copied at once. A carriage return already in the
        // text is copied like any other byte, so "\r\n" would become "\r\r\n"; callers end lines
        // with a bare line feed.
        const char* lf = static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
        const std::size_t line = std::size_t((lf ? lf : end) - from);
        std::memcpy(to, from, line);
        to += line;
        from += line;
        if (lf) {
            *to++ = '\r';
            *to++ = '\n';
            ++from;
        }
    }
    return to;
}

}  // namespace

TextOut::TextOut()
    : buffer_(new char[MemoryBufferSize]), capacity_(MemoryBufferSize), at_(buffer_.get()),
      end_(at_ + capacity_)
{
}

// lines_ is twice the buffer because in the worst case every byte held is a line feed.
TextOut::TextOut(ReplacingFile& file)
    : file_(&file), name_(file.target()), buffer_(new char[OutputBufferSize]),
      capacity_(OutputBufferSize), at_(buffer_.get()), end_(at_ + capacity_),
      lines_(new char[2 * OutputBufferSize])
{
}

TextOut::TextOut(std::FILE* stream, std::string name)
    : stream_(stream), name_(std::move(name)), buffer_(new char[OutputBufferSize]),
      capacity_(OutputBufferSize), at_(buffer_.get()), end_(at_ + capacity_),
      lines_(new char[2 * OutputBufferSize])
{
}

// Does not write what is still held; a writer to a file or stream has to call Flush() last.
TextOut::~TextOut() = default;

TextOut& TextOut::Append(std::string_view text)
{
    while (!text.empty()) {
        // When writing out, a long text passes through in buffer-sized pieces, so asking for one
        // byte is enough; in memory the buffer grows once for all the rest.
        if (at_ == end_)
            Room(WritesOut() ? 1 : text.size());
        const std::size_t part = std::min(text.size(), std::size_t(end_ - at_));
        std::memcpy(at_, text.data(), part);
        at_ += part;
        text.remove_prefix(part);
    }
    return *this;
}

void TextOut::Room(std::size_t size)
{
    if (WritesOut()) {
        Flush();
        return;
    }
    const std::size_t used = std::size_t(at_ - buffer_.get());
    // With 4096 bytes used and 10000 to come, this gives 14096 rather than the doubled 8192.
    const std::size_t capacity = std::max(2 * capacity_, used + size);
    std::unique_ptr<char[]> larger(new char[capacity]);
    std::memcpy(larger.get(), buffer_.get(), used);
    buffer_ = std::move(larger);
    capacity_ = capacity;
    at_ = buffer_.get() + used;
    end_ = buffer_.get() + capacity_;
}

void TextOut::Flush()
{
    const std::size_t used = std::size_t(at_ - buffer_.get());
    if (used == 0 || !WritesOut())
        return;
    const std::size_t size = std::size_t(
        CopyWithCrLf(lines_.get(), std::string_view(buffer_.get(), used)) - lines_.get());
    // Set back before the write, so text whose write failed is not sent again by a later Flush.
    at_ = buffer_.get();
    const bool written =
        file_ ? file_->Write(lines_.get(), size)
              : std::fwrite(lines_.get(), 1, size, stream_) == size && std::fflush(stream_) == 0;
    if (!written)
        throw Failure(name_ + ": cannot be written");
}

std::string TextOut::Take()
{
    std::string text = WithCrLf(std::string_view(buffer_.get(), std::size_t(at_ - buffer_.get())));
    at_ = buffer_.get();
    return text;
}

std::string WithCrLf(std::string_view text)
{
    std::string out(2 * text.size(), '\0');
    out.resize(std::size_t(CopyWithCrLf(out.data(), text) - out.data()));
    return out;
}

}  // namespace orvkit::base
