// Time of GenerateQelQelFile over generated movies of 10^4 to 10^6 actions.
#include "generated_movie.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_GenerateQelQelFile(benchmark::State& state)
{
    const auto movie = bench::GeneratedMovie(static_cast<std::uint64_t>(state.range(0)));
    const std::string path =
        (std::filesystem::temp_directory_path() / "orvkit_bench_movie.qel").string();
    for (auto _ : state)
        GenerateQelQelFile(movie.get(), path.c_str());
    const auto size = std::filesystem::file_size(path);
    state.counters["file_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

BENCHMARK(BM_GenerateQelQelFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
