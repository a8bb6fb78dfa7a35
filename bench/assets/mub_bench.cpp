// Speed of the archive reader: unpacking of packed entries (MB/s of output), and opening an
// archive of 100,000 entries against one read of its directory, from the page cache and from
// the disk. Inputs are made here.
#include "mub_unpack.h"
#include "orvkit/orvkit.h"
#include "platform/file_layer.h"
#include "support/archive_builder.h"
#include "support/mub_packer.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <random>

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

struct LargeArchive {
    orvtest::TempFolder folder;
    std::string path;
    uint32_t directoryBytes = 0;
};

const LargeArchive& ArchiveOf100000()
{
    static const LargeArchive* archive = [] {
        auto* a = new LargeArchive;
        orvtest::ArchiveBuilder builder;
        for (int i = 0; i < 100000; ++i)
            builder.Add("art\\models\\theater_" + std::to_string(i % 97) + "\\asset_" +
                            std::to_string(i) + ".bin",
                        Bytes(4, static_cast<uint8_t>(i)));
        Bytes bytes = builder.Build();
        a->directoryBytes = static_cast<uint32_t>(bytes.size() - 16 - 4 * 100000);
        a->path = a->folder / "large.mub";
        orvtest::WriteFile(a->path, bytes);
        return a;
    }();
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

// state.range(0): 1 to read the archive from the disk each time, 0 from the page cache.
void MubOpen100000Entries(benchmark::State& state)
{
    const LargeArchive& archive = ArchiveOf100000();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            Evict(archive.path);
            state.ResumeTiming();
        }
        MubFile* mub = MubOpen(archive.path.c_str());
        state.PauseTiming();
        if (!mub || MubGetNumElements(mub) != 100000)
            state.SkipWithError("archive did not open");
        MubClose(mub);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * archive.directoryBytes);
}
BENCHMARK(MubOpen100000Entries)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the directory's bytes in one read.
void ReadDirectoryInOneRead(benchmark::State& state)
{
    const LargeArchive& archive = ArchiveOf100000();
    for (auto _ : state) {
        if (state.range(0)) {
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
BENCHMARK(ReadDirectoryInOneRead)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
