// GenerateQelQelFile over generated movies of 10^5 and 10^6 actions, beside the limit of the same
// job: writing a buffer of the file's size through the same replace, flushed to the disk as the
// writer's file is. Both run interleaved in one process, and the ratios of their medians are
// printed at the end, with how the time grows with the movie.
//
// Run: qelwriter_bench [benchmark flags]; by default 9 interleaved repetitions of each.
#include "generated_movie.h"

#include "base/file_replace.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kActions[] = {100'000, 1'000'000};

std::string PathOf(std::int64_t actions)
{
    return (std::filesystem::temp_directory_path() /
            ("orvkit_bench_movie_" + std::to_string(actions) + ".qel"))
        .string();
}

// The movie of that many actions and the size of its file, made once.
struct Fixture {
    explicit Fixture(std::int64_t actions)
        : movie(bench::GeneratedMovie(static_cast<std::uint64_t>(actions))), path(PathOf(actions))
    {
        GenerateQelQelFile(movie.get(), path.c_str());
        size = std::filesystem::file_size(path);
    }
    ~Fixture() { std::filesystem::remove(path); }

    std::unique_ptr<Movie> movie;
    std::string path;
    std::uintmax_t size;
};

Fixture& FixtureOf(std::int64_t actions)
{
    static std::map<std::int64_t, Fixture> fixtures;
    return fixtures.try_emplace(actions, actions).first->second;
}

void BM_GenerateQelQelFile(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(state.range(0));
    for (auto _ : state)
        GenerateQelQelFile(fixture.movie.get(), fixture.path.c_str());
    state.counters["file_bytes"] = static_cast<double>(fixture.size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The limit: a buffer of the file's size, made beforehand, written as the writer writes.
void BM_WriteBuffer(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(state.range(0));
    const std::vector<std::uint8_t> buffer(fixture.size, 0x5A);
    for (auto _ : state) {
        if (!orvkit::base::ReplaceFileContents(fixture.path, buffer))
            state.SkipWithError("the buffer could not be written");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t actions : kActions)
        benchmark->Arg(actions);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_WriteBuffer)->Apply(Sizes);
BENCHMARK(BM_GenerateQelQelFile)->Apply(Sizes);

// The writer beside its limit at each size, and how both grow with ten times the actions.
void PrintRatios(const orvkit::bench::MedianReporter& medians)
{
    auto median = [&](const char* name, std::int64_t actions) {
        return medians.Median(std::string(name) + "/" + std::to_string(actions));
    };
    for (std::int64_t actions : kActions) {
        const double writer = median("BM_GenerateQelQelFile", actions);
        const double limit = median("BM_WriteBuffer", actions);
        if (writer > 0 && limit > 0)
            std::printf("GenerateQelQelFile / limit at %lld actions: %.2f\n",
                        static_cast<long long>(actions), writer / limit);
    }
    const std::int64_t small = kActions[0], large = kActions[1];
    for (const char* name : {"BM_GenerateQelQelFile", "BM_WriteBuffer"}) {
        const double first = median(name, small), last = median(name, large);
        if (first > 0 && last > 0)
            std::printf("%s: %.0fx the actions take %.1fx the time\n", name,
                        double(large) / double(small), last / first);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    orvkit::bench::MedianReporter reporter;
    orvkit::bench::RunInterleaved(argc, argv, 9, reporter);
    PrintRatios(reporter);
    return 0;
}
