// Writes an archive of about the given size for the extraction benchmark: one stored entry of
// 150,000,000 bytes (read from disk in pieces), eight packed entries of 16 to 37 MiB of text-like
// bytes, and stored entries of 1 to 8 MiB of random bytes in nested folders until the size is
// reached. Prints the size of the largest entry.
//   mub_archive_gen <archive> <MiB>
#include "support/mub_packer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using orvtest::Bytes;

// An empty `packed` marks a stored entry, whose bytes are not kept in memory; `storedSize` is the
// size inside the archive, so for a packed entry it is the packed size.
struct Entry {
    std::string name;
    uint32_t storedSize = 0;
    Bytes packed;       // for packed entries
    unsigned seed = 0;  // stored entries are generated again from it while writing
};

Bytes TextLike(size_t size, std::mt19937& random)
{
    static const char* words[] = {"theater ",   "mission ",       "campaign ", "texture ", "\r\n",
                                  "container ", "<Asset name=\"", "\"/>",      "orvane ",  "side "};
    Bytes bytes;
    // The loop can run past `size` by at most 12 bytes, as the longest word has 13, so the spare
    // 16 avoid a reallocation before the cut.
    bytes.reserve(size + 16);
    while (bytes.size() < size)
        for (const char* c = words[random() % 10]; *c; ++c)
            bytes.push_back(static_cast<uint8_t>(*c));
    bytes.resize(size);
    return bytes;
}

void WriteRandom(std::ofstream& out, uint32_t size, unsigned seed)
{
    // The bytes depend on the seed and size alone, so a stored entry can be made at writing time.
    std::mt19937_64 random(seed);
    std::vector<uint64_t> block(1 << 17);
    for (uint64_t left = size; left > 0;) {
        for (uint64_t& word : block)
            word = random();
        // The last block is cut to what is left: 150,000,000 bytes take 143 whole blocks of 1 MiB
        // and then 53,632 bytes.
        const auto count = static_cast<size_t>(std::min<uint64_t>(left, block.size() * 8));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(count));
        left -= count;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return std::fprintf(stderr, "usage: mub_archive_gen <archive> <MiB>\n"), 1;
    const uint64_t target = std::strtoull(argv[2], nullptr, 10) << 20;
    // With a fixed seed, the same size argument gives the same entries on each run.
    std::mt19937 random(1);
    std::vector<Entry> entries;
    entries.push_back({"big\\disk.bin", 150000000, {}, 7});
    uint64_t total = 150000000;
    uint32_t largest = 150000000;
    for (int i = 0; i < 8; ++i) {
        const size_t size = (16u << 20) + (i * (3u << 20));
        Bytes packed = orvtest::PackEntry(TextLike(size, random));
        total += packed.size();
        // The unpacked size is compared here, not the packed one.
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(size));
        entries.push_back({"packed\\text" + std::to_string(i) + ".txt",
                           static_cast<uint32_t>(packed.size()), std::move(packed), 0});
    }
    // Only entry data counts towards the target, and the last entry may pass it by less than 8
    // MiB. A target already reached adds no entries here.
    for (unsigned i = 0; total < target; ++i) {
        const uint32_t size = (1u << 20) + static_cast<uint32_t>(random() % (7u << 20));
        entries.push_back(
            {"art\\set" + std::to_string(i % 16) + "\\file" + std::to_string(i) + ".bin",
             size,
             {},
             100 + i});
        total += size;
    }

    // Data starts after 16 bytes of header and, for each entry, two 32-bit numbers, the name and
    // one byte more: "big\disk.bin" takes 8 + 12 + 1 = 21.
    uint64_t offset = 16;
    for (const Entry& entry : entries)
        offset += 8 + entry.name.size() + 1;
    Bytes head = orvtest::FromText("MUB4");
    orvtest::AppendU32be(head, 0);
    orvtest::AppendU32be(head, static_cast<uint32_t>(entries.size()));
    orvtest::AppendU32be(head, 0);
    // `offset` now stands at the first entry's data and moves on by each stored size, so the data
    // must follow in this same order without gaps.
    for (const Entry& entry : entries) {
        orvtest::AppendU32be(head, static_cast<uint32_t>(offset));
        orvtest::AppendU32be(head, entry.storedSize);
        orvtest::AppendText(head, entry.name);
        offset += entry.storedSize;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
    for (const Entry& entry : entries) {
        if (entry.packed.empty())
            WriteRandom(out, entry.storedSize, entry.seed);
        else
            out.write(reinterpret_cast<const char*>(entry.packed.data()),
                      static_cast<std::streamsize>(entry.packed.size()));
    }
    // Closing first flushes what is still buffered, so the check below also catches a failure of
    // that last write.
    out.close();
    if (!out)
        return std::fprintf(stderr, "cannot write %s\n", argv[1]), 1;
    std::printf("%u\n", largest);
    return 0;
}
