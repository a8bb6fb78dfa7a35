// flashmend on script-heavy compressed movies of 16 and 168 MiB inflated, beside the limit of
// the same job: inflating the body with zlib and writing an output of the converted movie's
// size as the body inflates, flushed to the disk as the program's is. Both run interleaved in one
// process, and the ratios of their medians are printed at the end, with how the time grows with the
// movie.
//
// Run: flashmend_bench [benchmark flags]; by default 5 interleaved repetitions of each.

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

// Keeps the median real time of every benchmark, by name and size, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" ||
                (run.run_type == Run::RT_Iteration && !medians_.count(Key(run))))
                medians_[Key(run)] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        for (int64_t size : kSizesMiB) {
            const double program = Median("BM_Flashmend", size);
            const double limit = Median("BM_InflateAndWrite", size);
            if (program > 0 && limit > 0)
                std::printf("flashmend / limit at %lld MiB: %.2f\n", (long long)size,
                            program / limit);
        }
        const int64_t small = kSizesMiB[0], large = kSizesMiB[1];
        for (const char* name : {"BM_Flashmend", "BM_InflateAndWrite"}) {
            const double first = Median(name, small), last = Median(name, large);
            const double work = double(MovieOf(large).movieLength) / MovieOf(small).movieLength;
            if (first > 0 && last > 0)
                std::printf("%s: %.1fx the movie takes %.1fx the time\n", name, work, last / first);
        }
    }

private:
    static std::string Key(const Run& run)
    {
        return run.run_name.function_name + "/" + run.run_name.args;
    }
    double Median(const std::string& name, int64_t size) const
    {
        auto found = medians_.find(name + "/" + std::to_string(size));
        return found == medians_.end() ? 0 : found->second;
    }

    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments{argv[0]};
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {interleaved, repetitions, aggregates});
    arguments.insert(arguments.end(), argv + 1, argv + argc);  // later flags win
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
