#include "movie_container.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "record_sizes.h"
#include "tag_rewriter.h"

namespace orvkit::tools {
namespace {

constexpr size_t kFixedHeader = 8;  // signature, version, file length
// Deflate cannot expand data by more than about 1032 to 1; a CWS header that announces more
// than its body could produce is refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1032;
// Movies seldom pack better than this; a body that yields more grows its buffer as it goes.
constexpr uint64_t kFirstInflateRatio = 16;

uint32_t StoredLength(std::span<const uint8_t> file)
{
    return static_cast<uint32_t>(file[4] | file[5] << 8 | file[6] << 16 | uint32_t{file[7]} << 24);
}

}  // namespace

Bytes InflateMovie(std::span<const uint8_t> file)
{
    const uint32_t stored = StoredLength(file);
    const uint64_t packed = file.size() - kFixedHeader;
    if (stored < kFixedHeader)
        throw MalformedMovie("the stored movie length is shorter than its header");
    if (stored - kFixedHeader > packed * kMaxInflateRatio)
        throw MalformedMovie("the stored movie length is more than its compressed body can hold");

    // The buffer grows with what the body really yields, up to the stored length, so that a
    // short file which merely announces a huge movie is refused before it costs that memory.
    Bytes movie(static_cast<size_t>(
        std::min<uint64_t>(stored, kFixedHeader + kFirstInflateRatio * packed)));
    std::copy_n(file.begin(), kFixedHeader, movie.begin());
    movie[0] = 'F';

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(file.data() + kFixedHeader);
    stream.avail_in = static_cast<uInt>(packed);
    stream.next_out = movie.data() + kFixedHeader;
    stream.avail_out = static_cast<uInt>(movie.size() - kFixedHeader);
    if (inflateInit(&stream) != Z_OK)
        throw MalformedMovie("the inflater cannot be started");
    std::unique_ptr<z_stream, int (*)(z_stream*)> inflating(&stream, inflateEnd);
    int result = inflate(&stream, Z_FINISH);
    while (result == Z_BUF_ERROR && stream.avail_out == 0 && movie.size() < stored) {
        const size_t filled = movie.size();
        movie.resize(static_cast<size_t>(std::min<uint64_t>(stored, uint64_t{filled} * 4)));
        stream.next_out = movie.data() + filled;
        stream.avail_out = static_cast<uInt>(movie.size() - filled);
        result = inflate(&stream, Z_FINISH);
    }
    const uLong produced = stream.total_out;
    if (result == Z_BUF_ERROR && stream.avail_in == 0)
        throw MalformedMovie("the compressed body is truncated");
    if (result == Z_BUF_ERROR)
        throw MalformedMovie("the compressed body is longer than the stored movie length");
    if (result != Z_STREAM_END)
        throw MalformedMovie("the compressed body is corrupt");
    if (produced != stored - kFixedHeader)
        throw MalformedMovie("the compressed body is shorter than the stored movie length");
    return movie;
}

size_t MovieHeaderLength(std::span<const uint8_t> movie)
{
    MovieReader header(movie);
    header.Skip(kFixedHeader);
    size_t rect = RectSize(header);
    size_t length = kFixedHeader + rect + 4;  // frame rate, frame count
    if (length > movie.size())
        throw MalformedMovie("the movie header is truncated");
    return length;
}

Bytes ConvertMovie(std::span<const uint8_t> file)
{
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

    Bytes inflated;
    std::span<const uint8_t> movie = file;
    if (compressed) {
        inflated = InflateMovie(file);
        movie = inflated;
    }
    const size_t headerLength = MovieHeaderLength(movie);

    Bytes out;
    out.reserve(movie.size() + movie.size() / 4);
    PutBytes(out, movie.first(headerLength));
    MovieReader tags(movie);
    tags.Skip(headerLength);
    TagRewriter rewriter;
    rewriter.RewriteTags(tags, out, false);

    const auto length = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return out;
}

}  // namespace orvkit::tools
