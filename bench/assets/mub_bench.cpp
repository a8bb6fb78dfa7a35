// Speed of the archive reader: unpacking of packed entries (MB/s of output), and opening
// archives of 10,000 and 100,000 entries beside one read of their directories, from the page
// cache and from the disk, with the ratios printed at the end. Inputs are made here.
//
// Run: mub_bench [benchmark flags]; by default 9 interleaved repetitions of each.
#include "mub_unpack.h"
#include "orvkit/orvkit.h"
#include "platform/file_layer.h"
#include "support/archive_builder.h"
#include "support/mub_packer.h"

#include "median_reporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using orvtest::Bytes;

constexpr size_t EntrySize = 4 << 20;
constexpr size_t MixSize = 256 << 20;

// One 4 MiB entry of the mix, of kind 0 to 9: text (4 in 10), structured binary records (3),
// runs (2) and random bytes (1).
Bytes MixEntry(int kind, std::mt19937& random)
{
    Bytes bytes;
    bytes.reserve(EntrySize);
    if (kind < 4) {
        static const char* words[] = {"theater ", "mission ",   "campaign ",      "texture ",
                                      "\r\n",     "container ", "<Asset name=\"", "\"/>",
                                      "orvane ",  "side "};
        while (bytes.size() < EntrySize)
            for (const char* c = words[random() % 10]; *c; ++c)
                bytes.push_back(static_cast<uint8_t>(*c));
    } else if (kind < 7) {
        // Vertex-like records: 32 bytes, slowly changing fields.
        uint32_t x = 0;
        while (bytes.size() < EntrySize) {
            x += random() % 4;
            uint32_t noise = static_cast<uint32_t>(random() % 256);
            for (uint32_t field : {x, x + 1, 0x3F800000u, 0u, noise, 0xFFFFFFFFu, x >> 3, 7u})
                orvtest::AppendU32le(bytes, field);
        }
    } else if (kind < 9) {
        while (bytes.size() < EntrySize)
            bytes.insert(bytes.end(), 1 + random() % 3000, static_cast<uint8_t>(random()));
    } else {
        while (bytes.size() < EntrySize)
            bytes.push_back(static_cast<uint8_t>(random()));
    }
    bytes.resize(EntrySize);
    return bytes;
}

struct PackedMix {
    std::vector<Bytes> packed;
    size_t plainBytes = 0;
    size_t packedBytes = 0;
};

const PackedMix& Mix()
{
    static const PackedMix mix = [] {
        PackedMix m;
        std::mt19937 random(1);
        for (size_t i = 0; i < MixSize / EntrySize; ++i) {
            m.packed.push_back(orvtest::PackEntry(MixEntry(static_cast<int>(i % 10), random)));
            m.plainBytes += EntrySize;
            m.packedBytes += m.packed.back().size();
        }
        return m;
    }();
    return mix;
}

void UnpackMixIntoWarmBuffer(benchmark::State& state)
{
    const PackedMix& mix = Mix();
    std::unique_ptr<uint8_t[]> output(new uint8_t[EntrySize]);
    for (auto _ : state)
        for (const Bytes& entry : mix.packed)
            benchmark::DoNotOptimize(orvkit::UnpackEntryData(
                entry.data(), static_cast<uint32_t>(entry.size()), output.get(), EntrySize));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mix.plainBytes));
    state.counters["ratio"] = double(mix.plainBytes) / double(mix.packedBytes);
}
BENCHMARK(UnpackMixIntoWarmBuffer)->Unit(benchmark::kMillisecond)->MinTime(2);

// As an entry load does it: a fresh output block for every entry.
void UnpackMixIntoFreshBlocks(benchmark::State& state)
{
    const PackedMix& mix = Mix();
    for (auto _ : state)
        for (const Bytes& entry : mix.packed) {
            std::unique_ptr<uint8_t[]> output(new uint8_t[EntrySize]);
            benchmark::DoNotOptimize(orvkit::UnpackEntryData(
                entry.data(), static_cast<uint32_t>(entry.size()), output.get(), EntrySize));
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mix.plainBytes));
}
BENCHMARK(UnpackMixIntoFreshBlocks)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- MubOpen ----------------------------------------------------------------------------------

// Archives of 10,000 and 100,000 entries: the second is ten times the work of the first.
constexpr int64_t EntryCounts[] = {10000, 100000};

struct LargeArchive {
    orvtest::TempFolder folder;
    std::string path;
    uint32_t directoryBytes = 0;
};

const LargeArchive& ArchiveOf(int64_t entries)
{
    static std::map<int64_t, std::unique_ptr<LargeArchive>> archives;
    std::unique_ptr<LargeArchive>& archive = archives[entries];
    if (!archive) {
        archive = std::make_unique<LargeArchive>();
        orvtest::ArchiveBuilder builder;
        for (int64_t i = 0; i < entries; ++i)
            builder.Add("art\\models\\theater_" + std::to_string(i % 97) + "\\asset_" +
                            std::to_string(i) + ".bin",
                        Bytes(4, static_cast<uint8_t>(i)));
        Bytes bytes = builder.Build();
        archive->directoryBytes = static_cast<uint32_t>(bytes.size() - 16 - 4 * entries);
        archive->path = archive->folder / "large.mub";
        orvtest::WriteFile(archive->path, bytes);
    }
    return *archive;
}

// Drops the file's pages from the page cache, so that the next read comes from the disk.
void Evict(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// state.range(0): the entry count; state.range(1): 1 to read the archive from the disk each
// time, 0 from the page cache.
void MubOpenArchive(benchmark::State& state)
{
    const LargeArchive& archive = ArchiveOf(state.range(0));
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            Evict(archive.path);
            state.ResumeTiming();
        }
        MubFile* mub = MubOpen(archive.path.c_str());
        state.PauseTiming();
        if (!mub || MubGetNumElements(mub) != state.range(0))
            state.SkipWithError("archive did not open");
        MubClose(mub);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * archive.directoryBytes);
}

// The limit: the directory's bytes in one read.
void ReadDirectoryInOneRead(benchmark::State& state)
{
    const LargeArchive& archive = ArchiveOf(state.range(0));
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            Evict(archive.path);
            state.ResumeTiming();
        }
        orvkit::os::FileHandle handle;
        if (!orvkit::os::OpenForReading(archive.path, handle))
            state.SkipWithError("cannot open");
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[archive.directoryBytes]);
        benchmark::DoNotOptimize(
            orvkit::os::ReadAt(handle, 16, bytes.get(), archive.directoryBytes));
        orvkit::os::Close(handle);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * archive.directoryBytes);
}

void Archives(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"entries", "cold"});
    for (int64_t entries : EntryCounts)
        for (int64_t cold : {0, 1})
            benchmark->Args({entries, cold});
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(MubOpenArchive)->Apply(Archives);
BENCHMARK(ReadDirectoryInOneRead)->Apply(Archives);

// MubOpen beside its limit, warm and from the disk, and how both grow with ten times the entries.
void PrintRatios(const orvkit::bench::MedianReporter& medians)
{
    auto median = [&](const char* name, int64_t entries, int64_t cold) {
        return medians.Median(std::string(name) + "/entries:" + std::to_string(entries) +
                              "/cold:" + std::to_string(cold));
    };
    for (int64_t cold : {0, 1}) {
        const char* cache = cold ? "from the disk" : "warm cache";
        for (int64_t entries : EntryCounts) {
            const double open = median("MubOpenArchive", entries, cold);
            const double read = median("ReadDirectoryInOneRead", entries, cold);
            if (open > 0 && read > 0)
                std::printf("MubOpen / one read of the directory, %lld entries, %s: %.2f\n",
                            static_cast<long long>(entries), cache, open / read);
        }
        for (const char* name : {"MubOpenArchive", "ReadDirectoryInOneRead"}) {
            const double first = median(name, EntryCounts[0], cold);
            const double last = median(name, EntryCounts[1], cold);
            if (first > 0 && last > 0)
                std::printf("%s, %s: 10x the entries take %.1fx the time\n", name, cache,
                            last / first);
        }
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
