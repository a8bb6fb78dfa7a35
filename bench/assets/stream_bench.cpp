// Speed of the stream reader: opening a stream and finding every one of its assets, at sizes
// from 10,000 to 1,000,000 assets; the time should grow with the count and no faster. Inputs
// are made here; the page cache is warm.
#include "orvkit/orvkit.h"
#include "support/stream_builder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>

namespace {

using orvtest::Bytes;

struct BuiltStream {
    orvtest::TempFolder folder;
    std::string base;
};

const BuiltStream& StreamOf(int64_t count)
{
    static std::map<int64_t, std::unique_ptr<BuiltStream>> streams;
    auto& stream = streams[count];
    if (!stream) {
        stream = std::make_unique<BuiltStream>();
        orvtest::StreamBuilder builder;
        for (int64_t i = 0; i < count; ++i) {
            uint32_t id = static_cast<uint32_t>(i * 2654435761u);
            builder.Add({.typeId = 0x2448AE30u ^ static_cast<uint32_t>(i % 7),
                         .instanceId = id,
                         .name = "Art:asset_" + std::to_string(i),
                         .source = "art/asset_" + std::to_string(i) + ".src",
                         .data = Bytes(16, 1),
                         .refs = {{0x21E727DA, id ^ 1}},
                         .imports = {0},
                         .relocations = orvtest::RelocationBlock({4})});
        }
        stream->base = stream->folder / "s";
        builder.Write(stream->base);
    }
    return *stream;
}

void StreamOpenAndFindEach(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const BuiltStream& built = StreamOf(count);
    for (auto _ : state) {
        Manifest* manifest = StreamOpen(built.base.c_str(), nullptr, nullptr);
        if (!manifest)
            state.SkipWithError("stream did not open");
        for (const Asset& asset : manifest->streams.back()->assets)
            benchmark::DoNotOptimize(StreamFindAsset(manifest, asset.typeId, asset.instanceId));
        StreamClose(manifest);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(StreamOpenAndFindEach)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

// Every large block comes fresh from the system, as it does for a tool that opens one stream:
// without this the allocator would hand the small cases' blocks back warm from the previous
// iteration, while those of the large cases (past its adaptive threshold) always arrive cold.
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
