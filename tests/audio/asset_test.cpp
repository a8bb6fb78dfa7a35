// What the save reads from an audio-file asset: where its channel count lies, which assets and
// side files it refuses, and how many blocks it writes.
#include "audio/audio_asset.h"

#include "audio/audio_fixture.h"

#include <gtest/gtest.h>

namespace orvkit::audio {
namespace {

using orvtest::AudioInstance;
using orvtest::AudioSideFile;
using orvtest::Bytes;

constexpr uint32_t LayoutHash = 0xA372B6C3;

TEST(AudioChannelCount, FollowsTheTypeHash)
{
    const Bytes instance = AudioInstance(128, 22050, 2, 6);
    EXPECT_EQ(AudioChannelCount(LayoutHash, instance), 6u);
    EXPECT_EQ(AudioChannelCount(0x12345678, instance), 2u);
    // The asset type id is no type hash.
    EXPECT_EQ(AudioChannelCount(0x166B084D, instance), 2u);
    EXPECT_EQ(AudioChannelCount(LayoutHash, AudioInstance(128, 22050, 0, 1)), 1u);
}

TEST(AudioChannelCount, NeedsTheByteItReads)
{
    const Bytes instance = AudioInstance(128, 22050, 2, 6);
    EXPECT_EQ(AudioChannelCount(0, std::span(instance).first(29)), 2u);
    EXPECT_FALSE(AudioChannelCount(0, std::span(instance).first(28)));
    EXPECT_EQ(AudioChannelCount(LayoutHash, std::span(instance).first(37)), 6u);
    EXPECT_FALSE(AudioChannelCount(LayoutHash, std::span(instance).first(36)));
    EXPECT_FALSE(AudioChannelCount(0, {}));
}

TEST(ReadAudioSource, RefusesWhatTheSaveMustNotWrite)
{
    const Bytes blocks(2 * 76, 0);
    const Bytes instance = AudioInstance(256, 22050, 2, 2);
    const Bytes side = AudioSideFile(blocks);
    const struct {
        const char* name;
        uint32_t typeHash;
        Bytes instance;
        Bytes side;
    } refused[] = {
        {"reserved word not 0", 0, AudioInstance(256, 22050, 2, 2, 1), side},
        {"reserved word high byte", 0, AudioInstance(256, 22050, 2, 2, 0x01000000), side},
        {"side byte 0 is 3", 0, instance,
         [&] {
             Bytes b = side;
             b[0] = 3;
             return b;
         }()},
        {"side byte 0 is 0", 0, instance,
         [&] {
             Bytes b = side;
             b[0] = 0;
             return b;
         }()},
        {"side byte 1 is 1", 0, instance, AudioSideFile(blocks, 1)},
        {"side byte 1 is 8", 0, instance, AudioSideFile(blocks, 8)},
        {"side byte 1 is 20", 0, instance, AudioSideFile(blocks, 20)},
        {"no side file", 0, instance, {}},
        {"side file of 1 byte", 0, instance, {4}},
        {"side file shorter than its head", 0, instance, Bytes(side.begin(), side.begin() + 15)},
        {"instance data of 20 bytes", 0, Bytes(instance.begin(), instance.begin() + 20), side},
        {"layout asset without byte 36", LayoutHash, Bytes(instance.begin(), instance.begin() + 36),
         side},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ReadAudioSource(c.typeHash, c.instance, c.side)) << c.name;

    for (const uint8_t byte1 : {0, 4, 12}) {
        const auto accepted = ReadAudioSource(0, instance, AudioSideFile(blocks, byte1));
        ASSERT_TRUE(accepted) << int(byte1);
        EXPECT_EQ(accepted->channels, 2u);
        EXPECT_EQ(accepted->sampleRate, 22050u);
        EXPECT_EQ(accepted->blockCount, 1u);
    }
}

TEST(ReadAudioSource, TakesTheBlocksAfterTheHead)
{
    // Byte 1 is not compared with the channel count; the blocks start at byte 16 whatever it
    // says.
    Bytes blocks(3 * 4 * 76);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 7);
    const Bytes side = AudioSideFile(blocks, 12);
    const auto source = ReadAudioSource(LayoutHash, AudioInstance(300, 48000, 1, 4), side);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->channels, 4u);
    EXPECT_EQ(source->sampleRate, 48000u);
    EXPECT_EQ(source->blockCount, 3u);
    EXPECT_EQ(source->blocks.data(), side.data() + 16);
    EXPECT_EQ(source->blocks.size(), 3u * 4 * 76);
}

TEST(AudioBlocksToWrite, RoundsUpTheFrameCountWithinTheSideFile)
{
    const size_t plenty = 1000 * 76;
    const struct {
        int32_t frames;
        unsigned channels;
        size_t blockBytes;
        size_t blocks;
    } cases[] = {
        // At least one block, then 128 frames a block, the last one whole.
        {-5, 1, plenty, 1},
        {INT32_MIN, 1, plenty, 1},
        {0, 1, plenty, 1},
        {1, 1, plenty, 1},
        {127, 1, plenty, 1},
        {128, 1, plenty, 1},
        {129, 1, plenty, 2},
        {256, 1, plenty, 2},
        {257, 1, plenty, 3},
        // No more than the side file holds whole.
        {128 * 10, 1, 5 * 76, 5},
        {128 * 10, 1, 5 * 76 + 75, 5},
        {128 * 10, 2, 5 * 76, 2},
        {INT32_MAX, 1, 76, 1},
        {128, 1, 75, 0},
        {128, 4, 4 * 76 - 1, 0},
        // Without channels a block is empty: the frame count alone decides.
        {1000, 0, 0, 8},
        // A RIFF file states at most 2^32 - 1 bytes after its first 8: 36 of head, then whole
        // blocks of 256 bytes a channel. A whole mono stream would need one block more.
        {INT32_MAX, 1, SIZE_MAX, 16777215},
        {INT32_MAX, 255, SIZE_MAX, 65793},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioBlocksToWrite(c.frames, c.channels, c.blockBytes), c.blocks)
            << c.frames << " frames, " << c.channels << " channels, " << c.blockBytes;
}

}  // namespace
}  // namespace orvkit::audio
