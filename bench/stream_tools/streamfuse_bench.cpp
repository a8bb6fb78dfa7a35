// streamfuse on generated streams of 10^4 and 10^5 assets, each merging a tenth as many loose
// files, beside its limit: copying the stream's four files as cp does (by the file system's own
// copy) and flushing the copies to the disk, as the merge flushes its new files. Both run
// interleaved in one process, and the ratios of their medians are printed at the end, with how
// the time of each grows with ten times the work.
//
// Run: streamfuse_bench [benchmark flags]; by default 7 interleaved repetitions of each.
#include "file_system.h"
#include "fuse.h"
#include "formats/loose_asset/loose_asset.h"
#include "support/stream_builder.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include <fcntl.h>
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

// cp's copy of one file, flushed to the disk: what the merge cannot do with less.
bool CopyFlushed(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = in >= 0 && out >= 0;
    while (ok) {
        const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        ok = copied >= 0;
        if (copied <= 0)
            break;
    }
    ok = ok && fsync(out) == 0;
    if (in >= 0)
        close(in);
    if (out >= 0)
        close(out);
    return ok;
}

// The merged stream back to the generated one, and nothing else beside it.
void Restore(const Fixture& fixture)
{
    for (const char* extension : Extensions) {
        const std::string target = fixture.work.string() + extension;
        fs::remove(target);
        CopyFlushed(fixture.original.string() + extension, target);
    }
}

void BM_StreamFuse(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Restore(fixture);
        state.ResumeTiming();
        std::ostringstream out, err;
        if (orvkit::tools::RunStreamFuse(fixture.work.string(), fixture.loose.string(),
                                         orvkit::tools::RealFileSystem(), out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.counters["stream MB"] = static_cast<double>(fixture.streamBytes) / 1e6;
}

void BM_CopyWithFlush(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(static_cast<std::uint32_t>(state.range(0)));
    const std::string copy = (fixture.temp.path() / "copy").string();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* extension : Extensions)
            fs::remove(copy + extension);
        state.ResumeTiming();
        for (const char* extension : Extensions)
            if (!CopyFlushed(fixture.original.string() + extension, copy + extension))
                state.SkipWithError("cannot copy the stream");
    }
    state.counters["stream MB"] = static_cast<double>(fixture.streamBytes) / 1e6;
}

constexpr std::int64_t Sizes[] = {10000, 100000};

void BySize(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t size : Sizes)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_StreamFuse)->Apply(BySize);
BENCHMARK(BM_CopyWithFlush)->Apply(BySize);

// The merge beside its limit at each size, and how both grow with ten times the assets.
void PrintRatios(const orvkit::bench::MedianReporter& medians)
{
    auto median = [&](const char* name, std::int64_t size) {
        return medians.Median(std::string(name) + "/" + std::to_string(size));
    };
    for (std::int64_t size : Sizes) {
        const double job = median("BM_StreamFuse", size);
        const double limit = median("BM_CopyWithFlush", size);
        if (job > 0 && limit > 0)
            std::printf("streamfuse / copy with flush at %lld assets: %.2f\n",
                        static_cast<long long>(size), job / limit);
    }
    for (const char* name : {"BM_StreamFuse", "BM_CopyWithFlush"}) {
        const double first = median(name, Sizes[0]), last = median(name, Sizes[1]);
        if (first > 0 && last > 0)
            std::printf("%s: %.0fx the assets take %.1fx the time\n", name,
                        double(Sizes[1]) / Sizes[0], last / first);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    orvkit::bench::MedianReporter reporter;
    orvkit::bench::RunInterleaved(argc, argv, 7, reporter);
    PrintRatios(reporter);
    return 0;
}
