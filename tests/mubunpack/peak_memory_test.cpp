// Extract All of an archive of a few hundred MB keeps the process's peak memory below 64 MiB plus
// its largest entry: without releasing entries once copied, its stored entries alone would be
// held. Its own program, so that no other test's memory counts.
#include "extraction.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using orvtest::Bytes;

constexpr uint32_t StoredCount = 40;
constexpr uint32_t StoredSize = 8000000;
constexpr uint32_t LargeSize = 150000000;
constexpr uint32_t PackedCount = 2;
// "abcd" and 29,183 copies of 1028 bytes.
constexpr uint32_t PackedSize = 4 + 29183 * 1028;

uint64_t PeakBytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return uint64_t(usage.ru_maxrss) * 1024;
#endif
}

// Packed data of PackedSize bytes: "abcd" as literals, then copies of 1028 bytes at distance 4,
// then a stop command.
Bytes PackedRuns()
{
    Bytes packed = {0x90, 0xFB};
    orvtest::AppendU32be(packed, PackedSize);
    packed.insert(packed.end(), {0xE0, 'a', 'b', 'c', 'd'});
    uint32_t made = 4;
    while (made < PackedSize) {
        // Form 3: distance ((b0 & 0x10) << 12) + (b1 << 8) + b2 + 1 = 4, length
        // ((b0 & 0x0C) << 6) + b3 + 5 = 1028.
        packed.insert(packed.end(), {0xCC, 0x00, 0x03, 0xFF});
        made += 1028;
    }
    packed.push_back(0xFC);
    return packed;
}

// The archive, written a piece at a time; the large entry is a hole at the end of the file.
void WriteArchive(const std::string& path)
{
    const Bytes packed = PackedRuns();
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (uint32_t i = 0; i < StoredCount; ++i)
        entries.push_back({"stored\\" + std::to_string(i) + ".bin", StoredSize});
    for (uint32_t i = 0; i < PackedCount; ++i)
        entries.push_back({"packed\\" + std::to_string(i) + ".bin", uint32_t(packed.size())});
    entries.push_back({"large.bin", LargeSize});
    Bytes head = orvtest::FromText("MUB4");
    orvtest::AppendU32be(head, 0);
    orvtest::AppendU32be(head, uint32_t(entries.size()));
    orvtest::AppendU32be(head, 0);
    uint64_t offset = 16;
    for (const auto& [name, size] : entries)
        offset += 8 + name.size() + 1;
    for (const auto& [name, size] : entries) {
        orvtest::AppendU32be(head, uint32_t(offset));
        orvtest::AppendU32be(head, size);
        orvtest::AppendText(head, name);
        offset += size;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    std::vector<char> chunk(1 << 20);
    for (uint32_t i = 0; i < StoredCount; ++i) {
        std::fill(chunk.begin(), chunk.end(), char('A' + i % 26));
        for (uint32_t left = StoredSize; left > 0;) {
            const uint32_t count = std::min<uint32_t>(left, uint32_t(chunk.size()));
            out.write(chunk.data(), count);
            left -= count;
        }
    }
    for (uint32_t i = 0; i < PackedCount; ++i)
        out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    out.close();
    fs::resize_file(path, offset);
}

TEST(ExtractAllMemory, PeakStaysBelow64MiBPlusTheLargestEntry)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    orvtest::TempFolder folder;
    WriteArchive(folder / "big.mub");
    fs::create_directory(folder.path() / "out");
    MubFile* archive = MubOpen((folder / "big.mub").c_str());
    ASSERT_NE(archive, nullptr);
    const ExtractionCount count = ExtractAll(archive, folder / "out");
    MubClose(archive);
    EXPECT_EQ(count.written, StoredCount + PackedCount + 1);
    EXPECT_EQ(fs::file_size(folder.path() / "out" / "packed" / "1.bin"), PackedSize);
    EXPECT_EQ(fs::file_size(folder.path() / "out" / "large.bin"), LargeSize);
    const uint64_t bound = (uint64_t(64) << 20) + LargeSize;
    const uint64_t peak = PeakBytes();
    EXPECT_LT(peak, bound);
    std::printf("peak %llu bytes, bound %llu bytes\n", static_cast<unsigned long long>(peak),
                static_cast<unsigned long long>(bound));
}

}  // namespace
}  // namespace orvkit::tools
