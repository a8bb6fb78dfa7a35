// flashmend on script-heavy compressed movies of 16 and 168 MiB inflated, beside the limit of
// the same job: inflating the body with zlib and writing an output of the converted movie's
// size as the body inflates, flushed to the disk as the program's is. Both run interleaved in one
// process, and the ratios of their medians are printed at the end, with how the time grows with the
// movie.
//
// Run: flashmend_bench [benchmark flags]; by default 5 interleaved repetitions of each.

#include "median_reporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "base/file_replace.h"
#include "base/whole_file.h"
#include "generated_movie.h"
#include "movie_container.h"
#include "program.h"

namespace {

namespace fs = std::filesystem;
using orvkit::tools::GeneratedKind;

constexpr int64_t kSizesMiB[] = {16, 168};

struct Fixture {
    explicit Fixture(int64_t mebibytes)
    {
        folder = fs::temp_directory_path() / ("flashmend_bench_" + std::to_string(mebibytes));
        fs::create_directories(folder);
        input = (folder / "movie.dat").string();
        movieLength = orvkit::tools::WriteGeneratedMovie(GeneratedKind::Scripts,
                                                         uint64_t(mebibytes) << 20, input)
                          .movieLength;
        compressed = *orvkit::base::ReadWholeFile(input);
        orvkit::tools::RunFlashmend({input});
        outputLength = fs::file_size(folder / "movie.swf");
    }
    ~Fixture() { fs::remove_all(folder); }

    fs::path folder;
    std::string input;
    uint64_t movieLength;
    uint64_t outputLength;
    std::vector<uint8_t> compressed;
};

const Fixture& MovieOf(int64_t mebibytes)
{
    static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[mebibytes];
    if (!fixture)
        fixture = std::make_unique<Fixture>(mebibytes);
    return *fixture;
}

void Counters(benchmark::State& state, const Fixture& movie)
{
    state.counters["movie_MiB"] = double(movie.movieLength) / (1 << 20);
    state.counters["output_MiB"] = double(movie.outputLength) / (1 << 20);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.movieLength));
}

// The limit: the body inflated a piece at a time, each piece written as it comes, then as many
// bytes more as the conversion adds; the file flushed and renamed as the program's is.
void BM_InflateAndWrite(benchmark::State& state)
{
    const Fixture& movie = MovieOf(state.range(0));
    const std::string output = (movie.folder / "limit.swf").string();
    std::vector<uint8_t> piece(size_t{1} << 20);
    for (auto _ : state) {
        orvkit::base::ReplacingFile file(output);
        file.Write(movie.compressed.data(), 8);
        z_stream stream{};
        stream.next_in = const_cast<Bytef*>(movie.compressed.data() + 8);
        stream.avail_in = static_cast<uInt>(movie.compressed.size() - 8);
        inflateInit(&stream);
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            result = inflate(&stream, Z_NO_FLUSH);
            file.Write(piece.data(), piece.size() - stream.avail_out);
        }
        inflateEnd(&stream);
        if (result != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        for (uint64_t left = movie.outputLength - movie.movieLength; left > 0;) {
            const uint64_t part = std::min<uint64_t>(left, piece.size());
            file.Write(piece.data(), part);
            left -= part;
        }
        if (!file.Commit())
            state.SkipWithError("write failed");
    }
    Counters(state, movie);
}

// The whole program: read, inflate, convert, write.
void BM_Flashmend(benchmark::State& state)
{
    const Fixture& movie = MovieOf(state.range(0));
    for (auto _ : state) {
        try {
            orvkit::tools::RunFlashmend({movie.input});
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
        }
    }
    Counters(state, movie);
}

// Reading, inflating and converting alone, with the output dropped: what the program adds to
// the limit without its writes.
class DroppingSink : public orvkit::tools::MovieSink {
public:
    void Write(std::span<const uint8_t> bytes) override { benchmark::DoNotOptimize(bytes.data()); }
    void WriteFileLength(uint32_t) override {}
};

void BM_ConvertInMemory(benchmark::State& state)
{
    const Fixture& movie = MovieOf(state.range(0));
    for (auto _ : state) {
        DroppingSink sink;
        orvkit::tools::ConvertMovie(movie.compressed, sink);
    }
    Counters(state, movie);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int64_t size : kSizesMiB)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_InflateAndWrite)->Apply(Sizes);
BENCHMARK(BM_Flashmend)->Apply(Sizes);
BENCHMARK(BM_ConvertInMemory)->Apply(Sizes);

// flashmend beside its limit at each size, and how both grow with the movie.
void PrintRatios(const orvkit::bench::MedianReporter& medians)
{
    auto median = [&](const char* name, int64_t size) {
        return medians.Median(std::string(name) + "/" + std::to_string(size));
    };
    for (int64_t size : kSizesMiB) {
        const double program = median("BM_Flashmend", size);
        const double limit = median("BM_InflateAndWrite", size);
        if (program > 0 && limit > 0)
            std::printf("flashmend / limit at %lld MiB: %.2f\n", (long long)size, program / limit);
    }
    const int64_t small = kSizesMiB[0], large = kSizesMiB[1];
    for (const char* name : {"BM_Flashmend", "BM_InflateAndWrite"}) {
        const double first = median(name, small), last = median(name, large);
        const double work = double(MovieOf(large).movieLength) / MovieOf(small).movieLength;
        if (first > 0 && last > 0)
            std::printf("%s: %.1fx the movie takes %.1fx the time\n", name, work, last / first);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    orvkit::bench::MedianReporter reporter;
    orvkit::bench::RunInterleaved(argc, argv, 5, reporter);
    PrintRatios(reporter);
    return 0;
}
