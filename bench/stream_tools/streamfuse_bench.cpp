// streamfuse on generated streams: 10^4 and 10^5 assets merging a tenth as many loose files,
// against copying the stream's four files byte for byte (plainly, and flushed to the disk).
#include "file_system.h"
#include "fuse.h"
#include "formats/loose_asset/loose_asset.h"
#include "support/stream_builder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A generated stream beside a folder of loose files, made once per size.
struct Fixture {
    orvtest::TempFolder temp;
    fs::path original;  // the stream as generated
    fs::path work;      // the copy that a merge rewrites
    fs::path loose;
    std::uint64_t streamBytes = 0;
};

const char* const Extensions[] = {".manifest", ".bin", ".imp", ".relo"};

std::uint32_t Next(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

std::unique_ptr<Fixture> Generate(std::uint32_t assets)
{
    auto fixture = std::make_unique<Fixture>();
    fixture->original = fixture->temp.path() / "original";
    fixture->work = fixture->temp.path() / "work";
    fixture->loose = fixture->temp.path() / "loose";
    fs::create_directories(fixture->loose);
    std::uint32_t seed = 7;
    orvtest::StreamBuilder stream;
    for (std::uint32_t i = 0; i < assets; ++i) {
        orvtest::AssetSpec asset;
        asset.typeId = 0x21E727DA + (i % 5);
        asset.instanceId = i;
        asset.typeHash = i * 3;
        asset.name = "Asset:item" + std::to_string(i);
        // About three in ten source names are new; the others repeat an earlier one.
        asset.source =
            "art/source" + std::to_string(Next(seed) % 10 < 3 ? i : Next(seed) % (i + 1)) + ".xml";
        asset.data.resize(Next(seed) % 2048);
        for (std::uint8_t& byte : asset.data)
            byte = static_cast<std::uint8_t>(Next(seed));
        asset.refs = {{0x21E727DA, Next(seed) % assets}, {0xB22F87C9, Next(seed) % assets}};
        asset.imports = {0, 0};
        asset.relocations = orvtest::RelocationBlock({0});
        stream.Add(std::move(asset));
    }
    stream.Write(fixture->original);
    for (const char* extension : Extensions)
        fixture->streamBytes += fs::file_size(fixture->original.string() + extension);

    for (std::uint32_t i = 0; i < assets / 10; ++i) {
        std::vector<std::uint8_t> data(Next(seed) % 2048);
        for (std::uint8_t& byte : data)
            byte = static_cast<std::uint8_t>(Next(seed));
        const std::vector<std::uint8_t> reloc = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        orvkit::formats::LooseAssetView loose;
        loose.typeId = 0xE3181C04;
        loose.instanceId = Next(seed) % assets;
        loose.name = "Loose:item";
        loose.sourceName = "loose.xml";
        loose.instanceData = data;
        loose.relocationBlock = reloc;
        orvtest::WriteFile(fixture->loose / (std::to_string(i) + ".asset"),
                           orvkit::formats::EncodeLooseAsset(loose));
    }
    return fixture;
}

Fixture& FixtureOf(std::uint32_t assets)
{
    static std::map<std::uint32_t, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& fixture = fixtures[assets];
    if (!fixture)
        fixture = Generate(assets);
    return *fixture;
}

// Copies the four files through a buffer, as a program copying the stream would; durable: each
// copy is flushed to the disk, as a merge flushes its new files before it replaces the old ones.
void CopyStream(const fs::path& from, const fs::path& to, bool durable = false)
{
    static std::vector<char> buffer(1 << 20);
    for (const char* extension : Extensions) {
        std::FILE* in = std::fopen((from.string() + extension).c_str(), "rb");
        std::FILE* out = std::fopen((to.string() + extension).c_str(), "wb");
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            std::fwrite(buffer.data(), 1, got, out);
        if (durable) {
            std::fflush(out);
            fsync(fileno(out));
        }
        std::fclose(in);
        std::fclose(out);
    }
}

void BM_StreamFuse(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CopyStream(fixture.original, fixture.work);
        state.ResumeTiming();
        std::ostringstream out, err;
        if (orvkit::tools::RunStreamFuse(fixture.work.string(), fixture.loose.string(),
                                         orvkit::tools::RealFileSystem(), out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.counters["stream MB"] = static_cast<double>(fixture.streamBytes) / 1e6;
}

void BM_CopyStreamBytes(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        CopyStream(fixture.original, fixture.work);
    state.counters["stream MB"] = static_cast<double>(fixture.streamBytes) / 1e6;
}

void BM_CopyStreamBytesDurably(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        CopyStream(fixture.original, fixture.work, true);
    state.counters["stream MB"] = static_cast<double>(fixture.streamBytes) / 1e6;
}

BENCHMARK(BM_StreamFuse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyStreamBytes)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyStreamBytesDurably)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
