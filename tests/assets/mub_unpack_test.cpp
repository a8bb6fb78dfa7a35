// Packed entries: every command form against bytes worked out by hand, damaged data, and round
// trips through the test encoder.
#include "mub_fixture.h"
#include "support/mub_packer.h"

#include <gtest/gtest.h>

#include <random>

using orvtest::Bytes;
using orvtest::FromHex;
using orvtest::FromText;

namespace {

// The packed bytes are hex text, spaced only for reading; expected is the whole unpacked output,
// not just the part a copy adds.
struct UnpackCase {
    const char* what;
    const char* packed;
    Bytes expected;
};

// The parentheses matter: with braces the two values would be taken as the elements of a two-byte
// list.
Bytes Repeated(uint8_t byte, size_t count)
{
    return Bytes(count, byte);
}

}  // namespace

// In the first case the header gives size 8, E0 puts down four literals, 04 03 copies N = 4 bytes
// from D = 4 back, and FC ends the data. A copy may overlap its own output: 09 00 61 writes one
// "a" and then takes five bytes at distance 1, each from the byte just written, which gives six.
TEST(UnpackEntry, CommandFormsGiveTheirHandWorkedOutput)
{
    const UnpackCase cases[] = {
        {"form 4 literals, form 1 copy at distance 4", "10FB000008 E0 61626364 0403 FC",
         FromText("abcdabcd")},
        {"form 1 with one literal, then distance 1", "10FB000006 0900 61 FC", FromText("aaaaaa")},
        {"form 2: L 1, D 4, N 4", "10FB000009 E0 61626364 804003 78 FC", FromText("abcdxbcdx")},
        {"form 3: L 1, D 4, N 5", "10FB00000A E0 61626364 C1000300 79 FC", FromText("abcdybcdyb")},
        {"form 1: D 1, N 10 after one literal", "10FB00000B 1D00 61 FC", Repeated('a', 11)},
        {"bits 15, 14 and 8: 4-byte sizes, second one skipped", "D1FB 00000003 00000099 FF 616263",
         FromText("abc")},
        {"bit 14 alone changes nothing", "50FB 000003 FF 616263", FromText("abc")},
        {"bit 8 with 3-byte sizes", "11FB 000003 000007 FF 616263", FromText("abc")},
        {"stop FC without literals", "10FB000004 E0 7A7A7A7A FC", FromText("zzzz")},
        {"stop FF with three literals", "10FB000003 FF 78797A", FromText("xyz")},
        {"form 2 longest: L 3, then N 67 at distance 1", "10FB000046 BFC000 616263 FC",
         [] {
             // Three literals and 67 copies of the last one make 3 + 67 = 70 bytes, the 0x46 in
             // the header.
             Bytes b = FromText("abc");
             b.resize(70, 'c');
             return b;
         }()},
        {"a stop before the output is full leaves zeros", "10FB000006 E0 61626364 FC",
         Bytes{'a', 'b', 'c', 'd', 0, 0}},
    };
    orvtest::TempFolder folder;
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The archive file is rewritten for each case and closed before the call returns, so one
        // folder serves them all.
        std::optional<Bytes> output = orvtest::LoadSingleEntry(folder, FromHex(c.packed));
        ASSERT_TRUE(output);
        EXPECT_EQ(*output, c.expected);
    }
}

// FB is the longest form 4 command: (0x1B + 1) * 4 = 112 literals. The header's size 0x73 is 115 =
// 112 + 3, so the output is complete only when decoding goes on to the stop FF and its three
// literals.
TEST(UnpackEntry, Form4CopiesUpTo112LiteralsAndGoesOn)
{
    Bytes literals(112);
    for (size_t i = 0; i < literals.size(); ++i)
        literals[i] = static_cast<uint8_t>(i);
    Bytes packed = FromHex("10FB000073 FB");
    packed.insert(packed.end(), literals.begin(), literals.end());
    Bytes tail = FromHex("FF 414243");
    packed.insert(packed.end(), tail.begin(), tail.end());

    Bytes expected = literals;
    expected.insert(expected.end(), {'A', 'B', 'C'});
    orvtest::TempFolder folder;
    // An entry that does not load gives nullopt, which compares unequal to the expected bytes, so
    // it needs no check of its own.
    EXPECT_EQ(orvtest::LoadSingleEntry(folder, packed), expected);
}

TEST(UnpackEntry, Form3ReachesBeyond65536Bytes)
{
    // 70,000 literals (625 runs of 112), then D0 11 6F 00: D = 65536 + 0x116F + 1 = 70,000,
    // N = 5, which copies the first five bytes again.
    Bytes packed = FromHex("10FB 011175");  // 70,005
    Bytes expected;
    for (int run = 0; run < 625; ++run) {
        packed.push_back(0xFB);
        for (int i = 0; i < 112; ++i) {
            // The values repeat every 251 bytes, so that a wrong distance shows. Without its
            // 65,536 part, D would be 4,464 and the copy would start at byte 65,536, whose value
            // is 25 instead of 0.
            uint8_t byte = static_cast<uint8_t>((run * 112 + i) % 251);
            packed.push_back(byte);
            expected.push_back(byte);
        }
    }
    for (uint8_t byte : FromHex("D0116F00 FC"))
        packed.push_back(byte);
    expected.insert(expected.end(), {0, 1, 2, 3, 4});

    orvtest::TempFolder folder;
    std::optional<Bytes> output = orvtest::LoadSingleEntry(folder, packed);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->size(), 70005u);
    EXPECT_EQ(*output, expected);
}

// Each header here is complete and gives a size above 0, so the entry counts as packed and has to
// be refused, not handed back as stored. Filling the output is not enough: E0 with its four
// literals yields all 4 bytes, yet without a stop command the load fails. The cut commands are one
// byte short, as form 2 takes three bytes and form 3 four.
TEST(UnpackEntry, DamagedDataDoesNotLoad)
{
    const std::pair<const char*, const char*> cases[] = {
        {"distance before the output's start", "10FB000004 0403 FC"},
        {"no stop command", "10FB000004 E0 61626364"},
        {"more output than the unpacked size", "10FB000002 E0 61626364 FC"},
        {"literals beyond the input", "10FB000004 E0 616263"},
        {"command cut by the end of input", "10FB000004 80 00"},
        {"form 3 cut by the end of input", "10FB000004 C0 00 00"},
        {"an unpacked size the bytes cannot produce", "90FB FFFFFFFF FC"},
    };
    orvtest::TempFolder folder;
    for (const auto& [what, hex] : cases) {
        SCOPED_TRACE(what);
        // This tests the optional, not the bytes: an entry that loaded with no content would still
        // fail the check.
        EXPECT_FALSE(orvtest::LoadSingleEntry(folder, FromHex(hex)));
    }
}

// These fail the test for a packed header, so the bytes come back unchanged, header included,
// instead of the load failing. In the last case bit 8 asks for a second 3-byte size, of which only
// two bytes are there.
TEST(UnpackEntry, EntriesThatAreNotPackedLoadAsStored)
{
    const std::pair<const char*, const char*> cases[] = {
        {"header word outside the signature", "10FA000004 E0 61626364 FC"},
        {"a packed header with unpacked size 0", "10FB000000 FC"},
        {"a header cut before its size", "10FB00"},
        {"a single byte", "10"},
        {"a header cut inside its second size", "11FB 000003 0000"},
    };
    orvtest::TempFolder folder;
    for (const auto& [what, hex] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(orvtest::LoadSingleEntry(folder, FromHex(hex)), FromHex(hex));
    }
}

TEST(UnpackEntry, RoundTripsThroughTheTestEncoder)
{
    // The fixed seed gives the same inputs on every run. They draw from it in list order, so
    // adding or moving a random input changes the ones after it.
    std::mt19937 random(20261221);
    auto randomBytes = [&](size_t size) {
        Bytes bytes(size);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        return bytes;
    };
    auto textLike = [&](size_t size) {
        static const char* words[] = {"orvane ", "theater ",   "mission ",    "texture ",
                                      "\r\n",    "container ", "0x21E727DA ", "side "};
        Bytes bytes;
        while (bytes.size() < size)
            for (const char* c = words[random() % 8]; *c; ++c)
                bytes.push_back(static_cast<uint8_t>(*c));
        bytes.resize(size);
        return bytes;
    };
    auto farRepeats = [&] {
        // A block repeated beyond 16 KiB and 64 KiB, with long runs in between.
        Bytes block = randomBytes(3000);
        Bytes bytes = block;
        // Counted from the start of one block to the next, the repeats lie 23,000, 78,000 and
        // 128,000 bytes apart: the gap, the block's 3,000 bytes and, from the second on, the run
        // of 5,000.
        for (size_t gap : {20000u, 70000u, 120000u}) {
            Bytes filler = randomBytes(gap);
            bytes.insert(bytes.end(), filler.begin(), filler.end());
            bytes.insert(bytes.end(), block.begin(), block.end());
            bytes.insert(bytes.end(), 5000, 0x55);
        }
        return bytes;
    };

    // The lengths 70,001 and 300,003 leave 1 and 3 modulo 4, so form 4 runs alone, which come in
    // fours, cannot cover them.
    const std::pair<const char*, Bytes> inputs[] = {
        {"one byte", {0x42}},
        {"three bytes", FromText("abc")},
        {"random", randomBytes(70001)},
        {"text-like", textLike(300003)},
        {"one long run", Bytes(200000, 0)},
        {"period-3 pattern",
         [] {
             Bytes b;
             for (int i = 0; i < 50000; ++i)
                 b.push_back(uint8_t(i % 3));
             return b;
         }()},
        {"far repeats", farRepeats()},
    };
    orvtest::TempFolder folder;
    for (const auto& [what, plain] : inputs) {
        SCOPED_TRACE(what);
        Bytes packed = orvtest::PackEntry(plain);
        std::optional<Bytes> output = orvtest::LoadSingleEntry(folder, packed);
        ASSERT_TRUE(output);
        EXPECT_TRUE(*output == plain);
    }
}
