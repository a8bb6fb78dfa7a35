/*
 * Walks a movie front to back and passes it on with its actions converted. The header and the
 * rewritten tags gather in a pending buffer, while a large tag that needs no rebuilding is
 * streamed from the source to the sink. Pending bytes are flushed before such a copy, which keeps
 * the output in order. The length is known only after the last write, so the header's field is
 * filled in at the very end.
 */
#include "movie_container.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/byte_order.h"
#include "movie_source.h"

#include "record_sizes.h"
#include "tag_rewriter.h"

namespace orvkit::tools {
namespace {

constexpr size_t kFixedHeader = 8;  // signature, version, file length
// The frame rectangle is at most 17 bytes long.
constexpr size_t kLongestHeader = kFixedHeader + 17 + 4;
constexpr size_t kLongestTagHeader = 6;
// Converted tags gather in memory until there are this many bytes to write at once; a copied
// tag this large goes from the movie to the output without them.
constexpr size_t kWriteLength = size_t{1} << 20;

// Counts what goes out, which a movie states in 32 bits.
class CountingSink {
public:
    explicit CountingSink(MovieSink& sink) : sink_(sink) {}
    void Write(std::span<const uint8_t> bytes)
    {
        // The 64-bit sum cannot wrap here, and it is checked before the sink sees the bytes that
        // would exceed the limit.
        written_ += bytes.size();
        if (written_ > UINT32_MAX)
            throw MalformedMovie("the converted movie would exceed 4 GiB");
        sink_.Write(bytes);
    }
    void Write(MovieWriter& pending)
    {
        Write(pending.bytes());
        pending.Clear();
    }
    uint32_t written() const { return static_cast<uint32_t>(written_); }

private:
    MovieSink& sink_;
    uint64_t written_ = 0;
};

class MemorySink : public MovieSink {
public:
    void Write(std::span<const uint8_t> bytes) override
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // at(7) throws unless bytes 4 to 7 are all there; stepping back 3 then gives byte 4, where the
    // length field starts.
    void WriteFileLength(uint32_t length) override { base::StoreU32le(&bytes_.at(7) - 3, length); }
    Bytes bytes_;
};

}  // namespace

size_t MovieHeaderLength(std::span<const uint8_t> movie)
{
    MovieReader header(movie);
    header.Skip(kFixedHeader);
    // RectSize works on a copy of the reader, so the length is summed here, and the check below
    // covers the four bytes nothing has read.
    size_t rect = RectSize(header);
    size_t length = kFixedHeader + rect + 4;  // frame rate, frame count
    if (length > movie.size())
        throw MalformedMovie("the movie header is truncated");
    return length;
}

void ConvertMovie(std::span<const uint8_t> file, MovieSink& sink)
{
    // Must come first: the signature checks and the compressed source read these eight bytes
    // without a bounds check of their own.
    if (file.size() < kFixedHeader)
        throw MalformedMovie("the file is too short to be a movie");
    if (file.size() > UINT32_MAX)
        throw MalformedMovie("the file is larger than a movie can be");
    const bool compressed = file[0] == 'C';
    if (!(file[0] == 'F' || compressed) || file[1] != 'W' || file[2] != 'S')
        throw MalformedMovie("the file is not a Flash movie");
    if (file[3] != 6 && file[3] != 7)
        throw MalformedMovie("movies of version " + std::to_string(file[3]) +
                             " are not converted, only versions 6 and 7");

    std::unique_ptr<MovieSource> movie;
    if (compressed)
        movie = std::make_unique<InflatedMovie>(file);
    else
        movie = std::make_unique<StoredMovie>(file);

    CountingSink out(sink);
    MovieWriter pending;
    const std::span<const uint8_t> front = movie->Peek(kLongestHeader);
    const size_t headerLength = MovieHeaderLength(front);
    pending.Append(front.first(headerLength));
    movie->Consume(headerLength);

    TagRewriter rewriter;
    while (!movie->AtEnd()) {
        MovieReader head(movie->Peek(kLongestTagHeader));
        const TagHeader header = ReadTagHeader(head);
        // Added in 64 bits, so that a huge stated length fails the comparison below instead of
        // wrapping to a small one.
        const uint64_t whole = uint64_t{header.headerLength} + header.length;
        if (whole > movie->remaining())
            throw MalformedMovie("a record runs past the end of its container");
        if (whole < kWriteLength || TagRewriter::Rebuilds(header.code)) {
            // Peek may show more than was asked for, so the view is cut to this one tag. It is
            // used up before Consume moves the walk on.
            rewriter.RewriteTag(MovieReader(movie->Peek(whole).first(whole)), pending, false);
            movie->Consume(whole);
            if (pending.size() >= kWriteLength)
                out.Write(pending);
            continue;
        }
        out.Write(pending);
        for (uint64_t left = whole; left > 0;) {
            // Asking for one byte takes whatever the source already holds and never widens its
            // window to the whole tag. A 3 MiB tag in a compressed movie thus leaves in several
            // pieces of at most 1 MiB, unless an earlier tag widened the window.
            const std::span<const uint8_t> piece = movie->Peek(1);
            const size_t taken = static_cast<size_t>(std::min<uint64_t>(piece.size(), left));
            out.Write(piece.first(taken));
            movie->Consume(taken);
            left -= taken;
        }
    }
    // A compressed body that does not end here throws before the final length is written.
    movie->Finish();
    out.Write(pending);
    sink.WriteFileLength(out.written());
}

Bytes ConvertMovie(std::span<const uint8_t> file)
{
    MemorySink sink;
    ConvertMovie(file, sink);
    // A member is not moved implicitly on return, so without std::move the whole movie would be
    // copied.
    return std::move(sink.bytes_);
}

}  // namespace orvkit::tools
