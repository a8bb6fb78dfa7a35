// Converting a generated 64 MiB compressed movie, against the floor of the same job: inflating
// its body with zlib and writing the result.
//
// The movie mixes what real interface movies hold: large binary tags copied unchanged, and
// action tags and sprites full of extended opcodes and branches (one part in fifteen).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "base/file_replace.h"
#include "movie_bytes.h"
#include "movie_container.h"
#include "program.h"

namespace {

using orvkit::tools::Bytes;
namespace fs = std::filesystem;

constexpr size_t kMovieBytes = size_t{64} << 20;

void Tag(Bytes& out, uint16_t code, const Bytes& body)
{
    orvkit::tools::PutU16(out, static_cast<uint16_t>(code << 6 | 0x3F));
    orvkit::tools::PutU32(out, static_cast<uint32_t>(body.size()));
    orvkit::tools::PutBytes(out, body);
}

// Actions of a typical script: pool, pushes, calls, a loop, a function.
Bytes Script(std::mt19937& random)
{
    Bytes block = {0x88, 0x12, 0x00, 0x02, 0x00};
    for (char c : std::string("_global\0onPress\0", 16))
        block.push_back(static_cast<uint8_t>(c));
    for (int i = 0; i < 200; ++i) {
        const Bytes body = {
            0xA1, 0x04, 0x00, 'a',  'b',  'c',  0x00, 0x71,
            0xB0, 0x01, 0x00, 0x01, 0xB5, 0x01, 0x00, static_cast<uint8_t>(random()),
            0x73, 0x9D, 0x02, 0x00, 0xF1, 0xFF, 0x5A, 0xA4,
            0x02, 0x00, 'x',  0x00, 0x72, 0x76};
        block.insert(block.end(), {0x9B, 0x06, 0x00, 'f', 0x00, 0x00, 0x00,
                                   static_cast<uint8_t>(body.size()), 0x00});
        block.insert(block.end(), body.begin(), body.end());
        block.insert(block.end(), {0x99, 0x02, 0x00, 0x02, 0x00, 0x70, 0x59});
    }
    block.push_back(0x00);
    return block;
}

Bytes GenerateMovie()
{
    std::mt19937 random(64);
    Bytes movie = {'F',  'W',  'S',  7,    0,    0,    0,    0,    0x78, 0x00, 0x05,
                   0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00};
    Bytes image(256 << 10);
    while (movie.size() < kMovieBytes - (1 << 20)) {
        // Image data that deflate packs about three to one.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(random() % 16 + (i / 64) % 7);
        Tag(movie, 36, image);
        Bytes script = Script(random);
        Tag(movie, 12, script);
        Bytes sprite = {0x01, 0x00, 0x01, 0x00};
        Tag(sprite, 12, script);
        sprite.insert(sprite.end(), {0x40, 0x00, 0x00, 0x00});
        Tag(movie, 39, sprite);
    }
    movie.insert(movie.end(), {0x40, 0x00, 0x00, 0x00});
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = static_cast<uint8_t>(movie.size() >> (8 * i));
    return movie;
}

Bytes Compress(const Bytes& movie)
{
    uLongf packedLength = compressBound(static_cast<uLong>(movie.size() - 8));
    Bytes file(8 + packedLength);
    if (compress(file.data() + 8, &packedLength, movie.data() + 8,
                 static_cast<uLong>(movie.size() - 8)) != Z_OK)
        throw std::runtime_error("compress failed");
    file.resize(8 + packedLength);
    std::copy_n(movie.begin(), 8, file.begin());
    file[0] = 'C';
    return file;
}

struct Fixture {
    Fixture()
    {
        folder = fs::temp_directory_path() / "flashmend_bench";
        fs::create_directories(folder);
        Bytes movie = GenerateMovie();
        movieLength = movie.size();
        compressed = Compress(movie);
        input = (folder / "movie.dat").string();
        std::FILE* file = std::fopen(input.c_str(), "wb");
        std::fwrite(compressed.data(), 1, compressed.size(), file);
        std::fclose(file);
    }
    ~Fixture() { fs::remove_all(folder); }
    fs::path folder;
    size_t movieLength;
    Bytes compressed;
    std::string input;
};

const Fixture& Movie()
{
    static const Fixture fixture;
    return fixture;
}

void Counters(benchmark::State& state)
{
    state.counters["movie_MiB"] = static_cast<double>(Movie().movieLength) / (1 << 20);
    state.counters["file_MiB"] = static_cast<double>(Movie().compressed.size()) / (1 << 20);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Movie().movieLength));
}

// The floor: one inflate of the body into a buffer of the stored length, then the write.
void BM_InflateAndWrite(benchmark::State& state)
{
    const Fixture& movie = Movie();
    const std::string output = (movie.folder / "inflated.swf").string();
    for (auto _ : state) {
        Bytes out(movie.movieLength);
        z_stream stream{};
        stream.next_in = const_cast<Bytef*>(movie.compressed.data() + 8);
        stream.avail_in = static_cast<uInt>(movie.compressed.size() - 8);
        stream.next_out = out.data() + 8;
        stream.avail_out = static_cast<uInt>(out.size() - 8);
        inflateInit(&stream);
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        inflateEnd(&stream);
        if (!orvkit::base::ReplaceFileContents(output, out))
            state.SkipWithError("write failed");
    }
    Counters(state);
}

// The whole program: read, inflate, convert, write.
void BM_Flashmend(benchmark::State& state)
{
    const Fixture& movie = Movie();
    for (auto _ : state) {
        try {
            orvkit::tools::RunFlashmend({movie.input});
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
        }
    }
    Counters(state);
}

// Conversion alone, in memory, of a 16 MiB uncompressed movie of nothing but scripts.
void BM_ActionsOnly(benchmark::State& state)
{
    std::mt19937 random(16);
    Bytes movie = {'F',  'W',  'S',  7,    0,    0,    0,    0,    0x78, 0x00, 0x05,
                   0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00};
    while (movie.size() < (size_t{16} << 20))
        Tag(movie, 12, Script(random));
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = static_cast<uint8_t>(movie.size() >> (8 * i));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvkit::tools::ConvertMovie(movie));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.size()));
}

BENCHMARK(BM_InflateAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flashmend)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ActionsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
