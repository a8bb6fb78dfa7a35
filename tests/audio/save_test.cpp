// The audio save from an asset's bytes to the WAV file: the whole file against a header laid out
// by hand and the samples of the tests' own decoder, read back by sox; frame counts, short side
// files and assets without channels.
#include "audio/audio_save.h"

#include "audio/audio_fixture.h"
#include "audio/reference_decoder.h"
#include "base/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace orvkit::audio {
namespace {

using orvtest::Bytes;

constexpr uint32_t LayoutHash = 0xA372B6C3;

// The expected file: the header for that many blocks, then the samples, little-endian.
Bytes ExpectedWave(const Bytes& blocks, unsigned channels, uint32_t rate, size_t blockCount)
{
    Bytes file = orvtest::WaveHeader(static_cast<uint16_t>(channels), rate,
                                     static_cast<uint32_t>(blockCount * 256 * channels));
    for (const int16_t sample : orvtest::ReferenceDecode(blocks, channels, blockCount))
        orvtest::AppendU16le(file, static_cast<uint16_t>(sample));
    return file;
}

// The side file in a buffer of exactly its size, as the stream library hands it out, so that a
// read past its end is caught under the address sanitizer.
std::unique_ptr<uint8_t[]> ExactCopy(const Bytes& bytes)
{
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

class AudioSaveTest : public testing::Test {
protected:
    // Saves the asset to name; the file's bytes, or nothing when no source was accepted.
    std::optional<Bytes> Save(const std::string& name, uint32_t typeHash, const Bytes& instance,
                              const Bytes& side)
    {
        const auto exact = ExactCopy(side);
        const auto source =
            ReadAudioSource(typeHash, instance, std::span(exact.get(), side.size()));
        if (!source)
            return std::nullopt;
        EXPECT_EQ(SaveAudioWave(folder_ / name, *source), WaveOk);
        return orvtest::ReadFile(folder_ / name);
    }

    void ExpectSoxReads(const std::string& name, uint32_t rate, unsigned channels, size_t frames)
    {
        if (!orvtest::HaveSox())
            return;
        const std::string path = folder_ / name;
        EXPECT_EQ(orvtest::SoxInfo(path, "-r"), std::to_string(rate)) << name;
        EXPECT_EQ(orvtest::SoxInfo(path, "-c"), std::to_string(channels)) << name;
        EXPECT_EQ(orvtest::SoxInfo(path, "-s"), std::to_string(frames)) << name;
    }

    orvtest::TempFolder folder_;
};

TEST_F(AudioSaveTest, WritesEveryBlockTheFrameCountAsksFor)
{
    std::mt19937 random(99);
    const struct {
        const char* name;
        unsigned channels;
        size_t blocks;
        uint32_t rate;
        bool layout;
    } cases[] = {
        {"mono1.wav", 1, 1, 22050, false},       {"mono7.wav", 1, 7, 44100, false},
        {"stereo5.wav", 2, 5, 32000, true},      {"quad3.wav", 4, 3, 48000, false},
        {"stereo200.wav", 2, 200, 44100, false},
    };
    for (const auto& c : cases) {
        const Bytes blocks = orvtest::RandomAudioBlocks(random, c.channels, c.blocks);
        const auto frames = static_cast<int32_t>(c.blocks * 128);
        const auto ch = static_cast<uint8_t>(c.channels);
        // The layout asset keeps its count at byte 36, the other byte says something else.
        const Bytes instance = c.layout ? orvtest::AudioInstance(frames, c.rate, 9, ch)
                                        : orvtest::AudioInstance(frames, c.rate, ch, 9);
        const auto file =
            Save(c.name, c.layout ? LayoutHash : 0, instance, orvtest::AudioSideFile(blocks, 0));
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(*file, ExpectedWave(blocks, c.channels, c.rate, c.blocks)) << c.name;
        ExpectSoxReads(c.name, c.rate, c.channels, c.blocks * 128);
    }
}

TEST_F(AudioSaveTest, RoundsTheFrameCountUpToWholeBlocks)
{
    std::mt19937 random(5);
    const Bytes blocks = orvtest::RandomAudioBlocks(random, 2, 3);
    const Bytes side = orvtest::AudioSideFile(blocks);
    const struct {
        int32_t frames;
        size_t blocks;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {127, 1}, {128, 1}, {129, 2}, {256, 2}, {257, 3}};
    for (const auto& c : cases) {
        const std::string name = "frames" + std::to_string(c.frames) + ".wav";
        const auto file = Save(name, 0, orvtest::AudioInstance(c.frames, 22050, 2, 0), side);
        ASSERT_TRUE(file) << c.frames;
        EXPECT_EQ(*file, ExpectedWave(blocks, 2, 22050, c.blocks)) << c.frames;
        ExpectSoxReads(name, 22050, 2, c.blocks * 128);
    }
}

TEST_F(AudioSaveTest, WritesOnlyTheBlocksTheSideFileHolds)
{
    std::mt19937 random(11);
    const Bytes blocks = orvtest::RandomAudioBlocks(random, 2, 4);
    const struct {
        const char* name;
        size_t bytes;   // of the blocks, kept
        size_t blocks;  // written
    } cases[] = {
        {"cut-mid-block.wav", 3 * 152 + 100, 3},
        {"cut-mid-channel.wav", 3 * 152 + 76, 3},
        {"cut-at-block.wav", 3 * 152, 3},
        {"one-short.wav", 151, 0},
        {"head-only.wav", 0, 0},
    };
    for (const auto& c : cases) {
        const Bytes kept(blocks.begin(), blocks.begin() + c.bytes);
        // The frame count asks for 40 blocks, 10 times what there is.
        const auto file = Save(c.name, 0, orvtest::AudioInstance(40 * 128, 16000, 2, 0),
                               orvtest::AudioSideFile(kept));
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(*file, ExpectedWave(blocks, 2, 16000, c.blocks)) << c.name;
        ExpectSoxReads(c.name, 16000, 2, c.blocks * 128);
    }
    // A frame count of the largest value with a side file of one block.
    const auto file = Save("huge-count.wav", 0, orvtest::AudioInstance(INT32_MAX, 8000, 2, 0),
                           orvtest::AudioSideFile(Bytes(blocks.begin(), blocks.begin() + 152)));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, ExpectedWave(blocks, 2, 8000, 1));
    ExpectSoxReads("huge-count.wav", 8000, 2, 128);
}

TEST_F(AudioSaveTest, WritesAnEmptyFormatWithoutChannels)
{
    // Whatever the side file holds and the frame count says. Players refuse such a file, so it
    // is not shown to sox.
    const auto file = Save("none.wav", 0, orvtest::AudioInstance(1000, 44100, 0, 2),
                           orvtest::AudioSideFile(Bytes(2 * 76, 0x33)));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, orvtest::FromHex("52494646 24000000 57415645 666d7420 10000000 0100 0000 "
                                      "44ac0000 00000000 0000 1000 64617461 00000000"));
}

TEST_F(AudioSaveTest, KeepsThePreviousFileWhenTheSaveFails)
{
    std::mt19937 random(3);
    const Bytes side = orvtest::AudioSideFile(orvtest::RandomAudioBlocks(random, 1, 2));
    const Bytes instance = orvtest::AudioInstance(256, 22050, 1, 0);
    const std::string path = folder_ / "kept.wav";
    orvtest::WriteFile(path, orvtest::FromText("old"));
    const auto source = ReadAudioSource(0, instance, side);
    ASSERT_TRUE(source);
    base::FailNextReplaceAt(base::ReplaceStep::Rename);
    EXPECT_EQ(SaveAudioWave(path, *source), WaveFailed);
    base::FailNextReplaceAt(base::ReplaceStep::None);
    EXPECT_EQ(orvtest::ReadFile(path), orvtest::FromText("old"));
    EXPECT_EQ(SaveAudioWave(folder_ / "no/such/folder.wav", *source), WaveFailed);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "no"));
}

}  // namespace
}  // namespace orvkit::audio
