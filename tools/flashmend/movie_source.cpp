#include "movie_source.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "movie_bytes.h"

namespace orvkit::tools {
namespace {

constexpr size_t kFixedHeader = 8;  // signature, version, file length
// Deflate cannot expand data by more than about 1032 to 1; a CWS header that announces more
// than its body could produce is refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1032;
// Pieces this large keep the inflater's calls few while the window stays in the caches; a tag
// larger than it widens the window to hold that tag whole.
constexpr size_t kWindow = size_t{1} << 20;

}  // namespace

InflatedMovie::InflatedMovie(std::span<const uint8_t> file)
{
    length_ = base::LoadU32le(file.data() + 4);
    const uint64_t packed = file.size() - kFixedHeader;
    if (length_ < kFixedHeader)
        throw MalformedMovie("the stored movie length is shorter than its header");
    if (length_ - kFixedHeader > packed * kMaxInflateRatio)
        throw MalformedMovie("the stored movie length is more than its compressed body can hold");

    capacity_ = static_cast<size_t>(std::min<uint64_t>(length_, kWindow));
    window_.reset(new uint8_t[capacity_]);
    std::copy_n(file.begin(), kFixedHeader, window_.get());
    window_[0] = 'F';
    end_ = kFixedHeader;

    stream_.next_in = const_cast<Bytef*>(file.data() + kFixedHeader);
    stream_.avail_in = static_cast<uInt>(packed);
    if (inflateInit(&stream_) != Z_OK)
        throw MalformedMovie("the inflater cannot be started");
}

InflatedMovie::~InflatedMovie()
{
    inflateEnd(&stream_);
}

std::span<const uint8_t> InflatedMovie::Peek(size_t count)
{
    count = static_cast<size_t>(std::min<uint64_t>(count, remaining()));
    if (held() < count)
        Fill(count);
    return {window_.get() + begin_, held()};
}

void InflatedMovie::Consume(size_t count)
{
    begin_ += count;
    position_ += count;
}

void InflatedMovie::Fill(size_t count)
{
    // What the walk has not taken yet moves to the front, and the window widens, as the
    // inflated bytes arrive, until it can hold `count` of them.
    if (begin_ > 0) {
        std::memmove(window_.get(), window_.get() + begin_, held());
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ < count) {
        if (end_ == capacity_) {
            const size_t wider = std::min(capacity_ * 2, count);
            std::unique_ptr<uint8_t[]> window(new uint8_t[wider]);
            std::memcpy(window.get(), window_.get(), end_);
            window_ = std::move(window);
            capacity_ = wider;
        }
        Inflate();
    }
}

void InflatedMovie::Inflate()
{
    // Never more than the movie's own length: what the body holds beyond it is Finish's to see.
    const uint64_t missing = remaining() - held();
    stream_.next_out = window_.get() + end_;
    stream_.avail_out = static_cast<uInt>(std::min<uint64_t>(capacity_ - end_, missing));
    const uInt room = stream_.avail_out;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    const size_t produced = room - stream_.avail_out;
    end_ += produced;
    if (result == Z_OK && produced > 0)
        return;
    if (result == Z_STREAM_END) {
        if (held() == remaining())
            return;
        throw MalformedMovie("the compressed body is shorter than the stored movie length");
    }
    if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
    if ((result == Z_OK || result == Z_BUF_ERROR) && stream_.avail_in == 0)
        throw MalformedMovie("the compressed body is truncated");
    throw MalformedMovie("the compressed body is corrupt");
}

void InflatedMovie::Finish()
{
    uint8_t beyond;
    stream_.next_out = &beyond;
    stream_.avail_out = 1;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (stream_.avail_out == 0)
        throw MalformedMovie("the compressed body is longer than the stored movie length");
    if (result == Z_STREAM_END)
        return;
    if (result == Z_BUF_ERROR && stream_.avail_in == 0)
        throw MalformedMovie("the compressed body is truncated");
    throw MalformedMovie("the compressed body is corrupt");
}

}  // namespace orvkit::tools
