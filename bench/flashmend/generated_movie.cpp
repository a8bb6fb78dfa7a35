/*
 * Builds a compressed movie of a requested inflated size for use as test input. Small helpers
 * append little-endian numbers and tags to byte vectors, and the script, placement and button
 * builders nest these into a scene of fixed size whose random generator alters only byte values.
 * Scenes are deflated into the file one after another, so the whole movie is never held in memory.
 * The length in the header is known only at the end, so finishing flushes the deflater, patches
 * that field and then commits the file.
 */
#include "generated_movie.h"

#include <zlib.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "base/byte_order.h"
#include "base/file_replace.h"

namespace orvkit::tools {
namespace {

using Bytes = std::vector<uint8_t>;

// Longest run of zero image bytes put before each scene of a sparse movie.
constexpr uint64_t kSparseStride = uint64_t{64} << 20;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

void AppendU16(Bytes& out, uint16_t value)
{
    Append(out, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

void AppendU32(Bytes& out, uint32_t value)
{
    AppendU16(out, static_cast<uint16_t>(value));
    AppendU16(out, static_cast<uint16_t>(value >> 16));
}

// Writes a tag with the long header: the low six bits all set announce a 32-bit length. Code 12
// gives 12 * 64 + 63 = 0x033F, stored as 3F 03.
void LongTag(Bytes& out, uint16_t code, const Bytes& body)
{
    AppendU16(out, static_cast<uint16_t>(code << 6 | 0x3F));
    AppendU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Actions of a typical script: a pool, pushes, calls, a loop, functions; ends with ActionEnd
// when `end` is set.
Bytes Script(std::mt19937& random, int functions, bool end)
{
    // The length 0x12 covers the two-byte count and the 16 bytes of strings below; the three must
    // change together.
    Bytes block = {0x88, 0x12, 0x00, 0x02, 0x00};
    // The explicit 16 keeps both embedded zero terminators; without it the string would stop after
    // "_global".
    for (char c : std::string("_global\0onPress\0", 16))
        block.push_back(static_cast<uint8_t>(c));
    for (int i = 0; i < functions; ++i) {
        // These 30 bytes hold a backward branch: 0xFFF1 is -15, counted from offset 22 just after
        // the branch, so it lands on the 0x71 at offset 7. Inserting bytes between the two means
        // changing the distance.
        const Bytes body = {
            0xA1, 0x04, 0x00, 'a',  'b',  'c',  0x00, 0x71,
            0xB0, 0x01, 0x00, 0x01, 0xB5, 0x01, 0x00, static_cast<uint8_t>(random()),
            0x73, 0x9D, 0x02, 0x00, 0xF1, 0xFF, 0x5A, 0xA4,
            0x02, 0x00, 'x',  0x00, 0x72, 0x76};
        // The body's size is written as one byte with a zero high byte, so the body must stay
        // below 256 bytes.
        Append(block,
               {0x9B, 0x06, 0x00, 'f', 0x00, 0x00, 0x00, static_cast<uint8_t>(body.size()), 0x00});
        block.insert(block.end(), body.begin(), body.end());
        Append(block, {0x99, 0x02, 0x00, 0x02, 0x00, 0x70, 0x59});
        Append(block, {0xA2, 0x01, 0x00, static_cast<uint8_t>(random()), 0xAE, 0x01, 0x00, 0x01,
                       0xB6, 0x02, 0x00, static_cast<uint8_t>(random()), 0x01, 0x5B});
    }
    if (end)
        block.push_back(0x00);
    return block;
}

// PlaceObject2 with a character, a matrix and two clip action records, the second for a key.
Bytes Placement(std::mt19937& random)
{
    Bytes body = {0x86, 0x01, 0x00, 0x02, 0x00};
    body.push_back(0x00);  // matrix: no scale, rotation or translation
    // The event mask 0x00020001 is the union of the two records' events below.
    Append(body, {0x00, 0x00, 0x01, 0x00, 0x02, 0x00});  // reserved, all events
    for (uint32_t events : {0x00000001u, 0x00020000u}) {
        const bool key = events == 0x00020000u;
        Bytes block = Script(random, 8, true);
        AppendU32(body, events);
        // The key byte counts in the record's length: 502 for the first record, 503 for the
        // second.
        AppendU32(body, static_cast<uint32_t>(block.size() + (key ? 1 : 0)));
        if (key)
            body.push_back(0x41);
        body.insert(body.end(), block.begin(), block.end());
    }
    AppendU32(body, 0);
    return body;
}

// DefineButton2 with one button record and two condition records, the last of size 0.
Bytes Button(std::mt19937& random)
{
    Bytes body = {0x05, 0x00, 0x00};
    // Counted from this field itself: its own 2 bytes plus the 8 that follow.
    AppendU16(body, 0x0A);  // past the button record and its end
    Append(body, {0x08, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00});
    Bytes first = Script(random, 6, true);
    // Distance to the next condition record, including this field and the two condition bytes: 382
    // + 4 = 386.
    AppendU16(body, static_cast<uint16_t>(first.size() + 4));
    Append(body, {0x08, 0x00});
    body.insert(body.end(), first.begin(), first.end());
    Bytes last = Script(random, 6, true);
    AppendU16(body, 0);
    Append(body, {0x00, 0x08});
    body.insert(body.end(), last.begin(), last.end());
    return body;
}

// One scene: a frame script, a sprite with scripts of its own, a button and a placement.
Bytes Scene(std::mt19937& random)
{
    Bytes tags;
    LongTag(tags, 12, Script(random, 200, true));
    Bytes sprite = {0x01, 0x00, 0x01, 0x00};
    LongTag(sprite, 12, Script(random, 100, true));
    LongTag(sprite, 26, Placement(random));
    Append(sprite, {0x40, 0x00, 0x00, 0x00});
    LongTag(tags, 39, sprite);
    // The script is preceded by the id of the sprite it initialises, defined just above.
    Bytes init = {0x01, 0x00};
    Bytes initScript = Script(random, 50, true);
    init.insert(init.end(), initScript.begin(), initScript.end());
    LongTag(tags, 59, init);
    LongTag(tags, 34, Button(random));
    LongTag(tags, 26, Placement(random));
    Append(tags, {0x40, 0x00});
    return tags;
}

// Deflates what it is given into the file, after the 8 bytes of the CWS header.
class CwsWriter {
public:
    explicit CwsWriter(const std::string& path) : file_(path)
    {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK || !file_.IsOpen())
            throw std::runtime_error(path + ": cannot be written");
        const uint8_t header[8] = {'C', 'W', 'S', 7, 0, 0, 0, 0};
        Check(file_.Write(header, sizeof header));
    }
    ~CwsWriter() { deflateEnd(&stream_); }

    // Consumes all the input before returning, so a temporary buffer may be passed.
    void Put(const uint8_t* bytes, size_t count)
    {
        length_ += count;
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(count);
        Drain(Z_NO_FLUSH);
    }
    void Put(const Bytes& bytes) { Put(bytes.data(), bytes.size()); }
    uint64_t length() const { return length_; }

    GeneratedMovie Finish()
    {
        Drain(Z_FINISH);
        uint8_t stored[4];
        base::StoreU32le(stored, static_cast<uint32_t>(length_));
        Check(file_.Overwrite(4, stored));
        Check(file_.Commit());
        return {length_, 8 + stream_.total_out};
    }

private:
    void Drain(int flush)
    {
        uint8_t out[1 << 16];
        do {
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            deflate(&stream_, flush);
            // A completely filled buffer means that output may still be pending, hence another
            // round.
            Check(file_.Write(out, sizeof out - stream_.avail_out));
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && stream_.avail_in > 0));
    }
    void Check(bool done)
    {
        if (!done)
            throw std::runtime_error(file_.target() + ": cannot be written");
    }

    base::ReplacingFile file_;
    // Zeroed so that zlib uses its default allocators.
    z_stream stream_{};
    uint64_t length_ = 8;  // the header counts
};

}  // namespace

GeneratedMovie WriteGeneratedMovie(GeneratedKind kind, uint64_t movieBytes, const std::string& path)
{
    // Seeded by the size, so equal arguments give the same movie content.
    std::mt19937 random(static_cast<uint32_t>(movieBytes));
    CwsWriter movie(path);
    // The 550 x 400 rectangle, 12 frames a second, one frame.
    movie.Put({0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00});
    const Bytes zeros(1 << 20, 0);
    const uint64_t end = movieBytes - 4;  // room for the End tag
    // The size is a minimum: the last scene is written whole and may overrun it by up to about 24
    // KB.
    while (movie.length() < end) {
        if (kind == GeneratedKind::Sparse) {
            const uint64_t image = std::min<uint64_t>(end - movie.length(), kSparseStride);
            Bytes header;
            AppendU16(header, 36 << 6 | 0x3F);
            AppendU32(header, static_cast<uint32_t>(image));
            movie.Put(header);
            for (uint64_t done = 0; done < image; done += zeros.size())
                movie.Put(zeros.data(), std::min<uint64_t>(zeros.size(), image - done));
        }
        movie.Put(Scene(random));
    }
    movie.Put({0x40, 0x00, 0x00, 0x00});
    return movie.Finish();
}

}  // namespace orvkit::tools
