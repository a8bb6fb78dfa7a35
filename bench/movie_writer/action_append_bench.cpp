// N actions appended to one action block: the time must grow with N, not with its square.
#include <orvkit/orvkit.h>

#include <benchmark/benchmark.h>

namespace {

void BM_AddActionToOneBlock(benchmark::State& state)
{
    for (auto _ : state) {
        // The block is new in each iteration, so every timed run grows from empty to N actions.
        ActionBytes block;
        for (std::int64_t i = 0; i < state.range(0); ++i)
            AddIntAction(action_type::ActionGotoFrame, &block, static_cast<int>(i));
        benchmark::DoNotOptimize(block.byteCount);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddStringActionToOneBlock(benchmark::State& state)
{
    for (auto _ : state) {
        ActionBytes block;
        // The text is the same for every action, so the cost of one append can only change with
        // the block's length.
        for (std::int64_t i = 0; i < state.range(0); ++i)
            AddStringAction(action_type::ActionGotoLabel, &block, "label");
        benchmark::DoNotOptimize(block.byteCount);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Growth with N takes about 8 times as long at 400,000 as at 50,000, while growth with its square
// would take about 64 times.
BENCHMARK(BM_AddActionToOneBlock)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddStringActionToOneBlock)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
