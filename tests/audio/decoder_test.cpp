// The block decoder: samples worked out by hand from the coding's rules, a second decoder of the
// tests' own on random blocks, and the bounds of what it decodes.
#include "audio/audio_decoder.h"

#include "audio/audio_fixture.h"
#include "audio/reference_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvkit::audio {
namespace {

using orvtest::Bytes;
using orvtest::ChannelBlock;

TEST(SaturateToInt16, ClampsToTheSixteenBitRange)
{
    const struct {
        int32_t value;
        int16_t expected;
    } cases[] = {
        {0, 0},           {32767, 32767},   {32768, 32767},      {INT32_MAX, 32767},
        {-32768, -32768}, {-32769, -32768}, {INT32_MIN, -32768}, {-1, -1},
        {65535, 32767},   {-65536, -32768}, {12345, 12345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturateToInt16(c.value), c.expected) << c.value;
}

struct Expected {
    size_t frame;
    unsigned channel;
    int16_t value;
};

struct HandCase {
    const char* name;
    std::vector<ChannelBlock> channelBlocks;  // one per channel
    std::vector<Expected> samples;
};

std::vector<HandCase> HandCases()
{
    std::vector<HandCase> cases;
    {
        // Filter 1 (240/256) from seeds 0x1000, nibbles 0: each sample is 15/16 of the last,
        // rounded down after +128, to the end of the sub-block.
        ChannelBlock block;
        block.heads[0] = {0x01, 0x10, 0x00, 0x10};
        cases.push_back({"filter 1 decays",
                         {block},
                         {{0, 0, 4096},
                          {1, 0, 4096},
                          {2, 0, 3840},
                          {3, 0, 3600},
                          {4, 0, 3375},
                          {16, 0, 1555},
                          {30, 0, 631},
                          {31, 0, 592},
                          {32, 0, 0}}});
    }
    {
        // Each sub-block on its own: its own head and its own byte of every row.
        ChannelBlock block;
        // Seeds with negative high bytes, low four bits of h0 and h2 kept out of them; filter 2
        // then falls below -32768.
        block.heads[0] = {0xF2, 0xFF, 0x00, 0x80};
        // Nibble 8 at shift 8, then nibble F (-1), filter 0.
        block.heads[1] = {0x00, 0x00, 0x00, 0x00};
        block.rows[0][1] = 0x8F;
        // Shift nibble F: 23; nibble 8 and 7 are shifted down arithmetically.
        block.heads[2] = {0x00, 0x00, 0x0F, 0x00};
        block.rows[0][2] = 0x87;
        // Filter 2 from seeds 0x7FF0 with nibble 7 rises above 32767.
        block.heads[3] = {0xF2, 0x7F, 0xF0, 0x7F};
        block.rows[0][3] = 0x70;
        cases.push_back(
            {"sub-blocks apart",
             {block},
             {{0, 0, -16},    {1, 0, -32768}, {2, 0, -32768}, {3, 0, -32256},  {4, 0, -31336},
              {5, 0, -30099}, {32, 0, 0},     {33, 0, 0},     {34, 0, -32768}, {35, 0, -4096},
              {36, 0, 0},     {64, 0, 0},     {66, 0, -1},    {67, 0, 1},      {96, 0, 32752},
              {97, 0, 32752}, {98, 0, 32767}, {99, 0, 32267}, {100, 0, 31357}, {101, 0, 30128}}});
    }
    {
        // Filter 3, shift nibble 5 (13), every row of sub-block 2 filled: catches rows taken
        // for sub-blocks and a wrong row order.
        ChannelBlock block;
        block.heads[2] = {0x03, 0x20, 0x05, 0xE0};
        const uint8_t rows[15] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                  0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65, 0x43};
        for (int r = 0; r < 15; ++r)
            block.rows[r][2] = rows[r];
        cases.push_back({"one sub-block's rows",
                         {block},
                         {{0, 0, 0},
                          {31, 0, 0},
                          {64, 0, 8192},
                          {65, 0, -8192},
                          {66, 0, -19456},
                          {67, 0, -22496},
                          {70, 0, 5266},
                          {80, 0, -405},
                          {93, 0, 8618},
                          {94, 0, 9401},
                          {95, 0, 7373},
                          {96, 0, 0},
                          {127, 0, 0}}});
    }
    {
        // Two channels: the first channel block is channel 0, the frames interleave.
        ChannelBlock left, right;
        left.heads[0] = {0x01, 0x10, 0x00, 0x10};
        right.heads[1] = {0x00, 0x00, 0x00, 0x00};
        right.rows[0][1] = 0x8F;
        right.heads[0] = {0xF0, 0xFF, 0x00, 0x80};
        cases.push_back({"stereo",
                         {left, right},
                         {{0, 0, 4096},
                          {0, 1, -16},
                          {1, 0, 4096},
                          {1, 1, -32768},
                          {2, 0, 3840},
                          {2, 1, 0},
                          {31, 0, 592},
                          {34, 0, 0},
                          {34, 1, -32768},
                          {35, 1, -4096}}});
    }
    return cases;
}

TEST(DecodeAudioBlocks, GivesSamplesWorkedOutByHand)
{
    for (const HandCase& c : HandCases()) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        for (const ChannelBlock& block : c.channelBlocks) {
            const Bytes coded = orvtest::Encode(block);
            bytes.insert(bytes.end(), coded.begin(), coded.end());
        }
        const auto channels = static_cast<unsigned>(c.channelBlocks.size());
        std::vector<int16_t> samples(BlockFrames * channels);
        ASSERT_EQ(DecodeAudioBlocks(bytes, channels, samples), 1u);
        for (const Expected& e : c.samples)
            EXPECT_EQ(samples[e.frame * channels + e.channel], e.value)
                << "frame " << e.frame << " channel " << e.channel;
    }
}

TEST(DecodeAudioBlocks, AgreesWithASecondDecoderOnRandomBlocks)
{
    std::mt19937 random(20240611);
    for (const unsigned channels : {1u, 2u, 4u}) {
        SCOPED_TRACE(channels);
        // 64 blocks of four sub-blocks per channel: every coefficient index with every shift.
        const size_t blocks = 64;
        const Bytes bytes = orvtest::RandomAudioBlocks(random, channels, blocks);
        const std::vector<int16_t> expected = orvtest::ReferenceDecode(bytes, channels, blocks);
        std::vector<int16_t> samples(blocks * BlockFrames * channels);
        ASSERT_EQ(DecodeAudioBlocks(bytes, channels, samples), blocks);
        ASSERT_EQ(samples.size(), expected.size());
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], expected[i]) << "sample " << i;
        // The random seeds drive predictions past both limits.
        EXPECT_GT(std::count(samples.begin(), samples.end(), 32767), 20);
        EXPECT_GT(std::count(samples.begin(), samples.end(), -32768), 20);
    }
}

TEST(DecodeAudioBlocks, DecodesOnlyWholeBlocksThatBothSidesHold)
{
    std::mt19937 random(7);
    const Bytes bytes = orvtest::RandomAudioBlocks(random, 2, 3);
    const struct {
        size_t bytes;
        size_t samples;
        size_t blocks;
    } cases[] = {
        {3 * 152, 3 * 256, 3}, {3 * 152 - 1, 3 * 256, 2}, {3 * 152, 3 * 256 - 1, 2}, {151, 256, 0},
        {0, 256, 0},           {3 * 152, 0, 0},
    };
    for (const auto& c : cases) {
        // One sample more than asked for, as a sentinel past the end.
        std::vector<int16_t> samples(c.samples + 1, 0x5A5A);
        const size_t decoded = DecodeAudioBlocks(std::span(bytes).first(c.bytes), 2,
                                                 std::span(samples).first(c.samples));
        EXPECT_EQ(decoded, c.blocks) << c.bytes << " " << c.samples;
        EXPECT_TRUE(std::all_of(samples.begin() + decoded * 256, samples.end(),
                                [](int16_t s) { return s == 0x5A5A; }));
    }
    std::vector<int16_t> samples(256, 0x5A5A);
    EXPECT_EQ(DecodeAudioBlocks(bytes, 0, samples), 0u);
}

}  // namespace
}  // namespace orvkit::audio
