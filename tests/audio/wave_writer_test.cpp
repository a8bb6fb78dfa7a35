// The WAV writers: the bytes of the file, laid out by hand, for the writer of the build and, in
// the Windows build, for our own RIFF writer beside the multimedia one, so both give the same.
#include "audio/riff_wave_writer.h"
#include "audio/wave_file_writer.h"

#include "audio/audio_fixture.h"
#include "base/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvkit::audio {
namespace {

using orvtest::Bytes;

// Runs one set of tests against each writer type in Writers, through a typed fixture that gives
// every test its own temporary folder. A test drives a writer through Open, Write and Close, then
// reads the finished file back and compares every byte with hex or with a header from WaveHeader
// followed by the data. Files that should be valid also go to SoX, where it is installed, as a
// second opinion that doesn't depend on the expected bytes. The last tests cover calls in the
// wrong state, a writer destroyed while open, and replacement steps made to fail through a hook.
template <typename Writer>
class WaveWriterTest : public testing::Test {
protected:
    orvtest::TempFolder folder_;
};

#if defined(_WIN32)
using Writers = testing::Types<WaveFileWriter, RiffWaveWriter>;
#else
using Writers = testing::Types<WaveFileWriter>;
#endif
TYPED_TEST_SUITE(WaveWriterTest, Writers);

// Without SoX this returns quietly, so the byte comparison beside each call has to be enough by
// itself. SoX counts samples per channel, so the last value is frames, not samples times channels.
void ExpectSoxReads(const std::string& path, uint32_t rate, unsigned channels, size_t frames)
{
    if (!orvtest::HaveSox())
        return;
    EXPECT_EQ(orvtest::SoxInfo(path, "-r"), std::to_string(rate)) << path;
    EXPECT_EQ(orvtest::SoxInfo(path, "-c"), std::to_string(channels)) << path;
    EXPECT_EQ(orvtest::SoxInfo(path, "-s"), std::to_string(frames)) << path;
}

TYPED_TEST(WaveWriterTest, WritesTheHeaderOfTheFormat)
{
    const struct {
        const char* name;
        unsigned channels;
        uint32_t rate;
        Bytes data;
        // Sizes and rates are little-endian. For stereo.wav the RIFF size is 36 + 4 = 40 (0x28),
        // the byte rate 44100 * 2 channels * 2 bytes = 176400 (0x2B110, stored as 10b10200), and
        // the block size 4.
        Bytes file;
    } cases[] = {
        {"stereo.wav", 2, 44100, orvtest::FromHex("01020304"),
         orvtest::FromHex("52494646 28000000 57415645 666d7420 10000000 0100 0200 44ac0000 "
                          "10b10200 0400 1000 64617461 04000000 01020304")},
        {"empty.wav",
         1,
         22050,
         {},
         orvtest::FromHex("52494646 24000000 57415645 666d7420 10000000 0100 0100 22560000 "
                          "44ac0000 0200 1000 64617461 00000000")},
        {"quad.wav", 4, 8000, orvtest::FromHex("00800000 ff7f0100 11223344 55667788"),
         orvtest::FromHex("52494646 34000000 57415645 666d7420 10000000 0100 0400 401f0000 "
                          "00fa0000 0800 1000 64617461 10000000 "
                          "00800000 ff7f0100 11223344 55667788")},
    };
    for (const auto& c : cases) {
        const std::string path = this->folder_ / c.name;
        TypeParam writer;
        ASSERT_EQ(writer.Open(path, PcmWaveFormat(c.channels, c.rate)), WaveOk);
        // The empty case makes no Write call at all, so Open and Close alone must produce a
        // complete 44-byte header.
        if (!c.data.empty()) {
            // No case has 99 bytes, so a writer that never sets the count is caught.
            uint32_t written = 99;
            ASSERT_EQ(writer.Write(static_cast<uint32_t>(c.data.size()), c.data.data(), &written),
                      WaveOk);
            EXPECT_EQ(written, c.data.size());
        }
        ASSERT_EQ(writer.Close(), WaveOk);
        EXPECT_EQ(orvtest::ReadFile(path), c.file) << c.channels;
        // A frame is two bytes per channel: the 16 bytes of quad.wav over 4 channels make 2
        // frames.
        ExpectSoxReads(path, c.rate, c.channels, c.data.size() / (2 * c.channels));
    }
}

TYPED_TEST(WaveWriterTest, PadsADataChunkOfOddSize)
{
    // The pad byte follows the chunk; the chunk's size leaves it out, the RIFF size counts it.
    const std::string path = this->folder_ / "odd.wav";
    const Bytes data = orvtest::FromHex("010203");
    TypeParam writer;
    ASSERT_EQ(writer.Open(path, PcmWaveFormat(1, 8000)), WaveOk);
    uint32_t written = 0;
    ASSERT_EQ(writer.Write(3, data.data(), &written), WaveOk);
    ASSERT_EQ(writer.Close(), WaveOk);
    // The RIFF size is 36 + 3 + 1 = 40 (0x28), while the data chunk still says 3.
    EXPECT_EQ(orvtest::ReadFile(path),
              orvtest::FromHex("52494646 28000000 57415645 666d7420 10000000 0100 0100 401f0000 "
                               "803e0000 0200 1000 64617461 03000000 010203 00"));
    // Three bytes hold one whole 16-bit mono frame; the odd byte left over doesn't count as
    // another.
    ExpectSoxReads(path, 8000, 1, 1);
}

TYPED_TEST(WaveWriterTest, TakesPiecesOfAnySizeAcrossItsBuffer)
{
    // 100,000 bytes in odd pieces, many times the multimedia I/O buffer of 8 KiB.
    Bytes data(100000);
    // Adding i >> 8 shifts the pattern by one every 256 bytes, so a buffer of 8192 bytes written
    // twice or dropped shows up as a difference of 32 instead of matching its neighbour.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    // 8191 and 8193 fall just either side of 8192. One round adds up to 49246 bytes, so the data
    // takes two full rounds and a little more.
    const size_t pieces[] = {1, 3, 8191, 7, 8193, 4093, 16411, 2, 12345};
    const std::string path = this->folder_ / "pieces.wav";
    TypeParam writer;
    ASSERT_EQ(writer.Open(path, PcmWaveFormat(2, 11025)), WaveOk);
    for (size_t at = 0, i = 0; at < data.size(); ++i) {
        // The last piece is cut to what remains: after two rounds and the pieces 1 and 3, 1504
        // bytes are left of the 8191 asked for.
        const size_t piece = std::min(pieces[i % std::size(pieces)], data.size() - at);
        uint32_t written = 0;
        ASSERT_EQ(writer.Write(static_cast<uint32_t>(piece), data.data() + at, &written), WaveOk);
        ASSERT_EQ(written, piece);
        at += piece;
    }
    ASSERT_EQ(writer.Close(), WaveOk);
    Bytes expected = orvtest::WaveHeader(2, 11025, 100000);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(orvtest::ReadFile(path), expected);
    ExpectSoxReads(path, 11025, 2, 25000);
}

TYPED_TEST(WaveWriterTest, RefusesCallsOutOfTurn)
{
    const std::string path = this->folder_ / "turns.wav";
    const uint8_t byte = 1;
    uint32_t written = 7;
    TypeParam writer;
    EXPECT_EQ(writer.Write(1, &byte, &written), WaveNotOpen);
    EXPECT_EQ(writer.Close(), WaveNotOpen);
    ASSERT_EQ(writer.Open(path, PcmWaveFormat(1, 8000)), WaveOk);
    EXPECT_EQ(writer.Write(1, nullptr, &written), WaveInvalidArgument);
    EXPECT_EQ(writer.Write(1, &byte, nullptr), WaveInvalidArgument);
    // Neither the write before Open nor the one with null data may touch the caller's count.
    EXPECT_EQ(written, 7u);
    ASSERT_EQ(writer.Close(), WaveOk);
    EXPECT_EQ(writer.Write(1, &byte, &written), WaveNotOpen);
    EXPECT_EQ(writer.Close(), WaveNotOpen);
    // A data size of 0 shows that the refused writes left no byte in the file.
    EXPECT_EQ(orvtest::ReadFile(path), orvtest::WaveHeader(1, 8000, 0));
    ExpectSoxReads(path, 8000, 1, 0);
}

TYPED_TEST(WaveWriterTest, ClosesWhenDeletedOpen)
{
    const std::string path = this->folder_ / "deleted.wav";
    const Bytes data = orvtest::FromHex("0100 0200 0300 0400");
    {
        // The inner scope ends the writer's life without Close, so its destructor has to finish
        // the header and put the file in place before the file is read below.
        TypeParam writer;
        ASSERT_EQ(writer.Open(path, PcmWaveFormat(1, 8000)), WaveOk);
        uint32_t written = 0;
        ASSERT_EQ(writer.Write(4, data.data(), &written), WaveOk);
        ASSERT_EQ(writer.Write(4, data.data() + 4, &written), WaveOk);
    }
    Bytes expected = orvtest::WaveHeader(1, 8000, 8);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(orvtest::ReadFile(path), expected);
    ExpectSoxReads(path, 8000, 1, 4);
}

TYPED_TEST(WaveWriterTest, LeavesThePreviousFileWhenItCannotReplaceIt)
{
    const std::string path = this->folder_ / "kept.wav";
    orvtest::WriteFile(path, orvtest::FromText("old contents"));
    const uint8_t bytes[2] = {1, 2};
    uint32_t written = 0;
    // A file that cannot be made fails the open; a later step fails the close.
    {
        TypeParam writer;
        base::FailNextReplaceAt(base::ReplaceStep::Create);
        EXPECT_EQ(writer.Open(path, PcmWaveFormat(1, 8000)), WaveFailed);
        // Disarms the hook, so that a failure left unused can't hit a later replacement.
        base::FailNextReplaceAt(base::ReplaceStep::None);
        // A failed Open leaves the writer closed, and it answers as if Open had never been called.
        EXPECT_EQ(writer.Write(2, bytes, &written), WaveNotOpen);
        EXPECT_EQ(writer.Close(), WaveNotOpen);
    }
    for (const base::ReplaceStep step :
         {base::ReplaceStep::Write, base::ReplaceStep::Flush, base::ReplaceStep::Rename}) {
        TypeParam writer;
        ASSERT_EQ(writer.Open(path, PcmWaveFormat(1, 8000)), WaveOk);
        ASSERT_EQ(writer.Write(2, bytes, &written), WaveOk);
        // Armed only after Write has succeeded, so the failure falls inside Close, which must
        // report it.
        base::FailNextReplaceAt(step);
        EXPECT_EQ(writer.Close(), WaveFailed);
        base::FailNextReplaceAt(base::ReplaceStep::None);
    }
    EXPECT_EQ(orvtest::ReadFile(path), orvtest::FromText("old contents"));
    // A single entry in the folder means that none of the failed attempts left a temporary file
    // beside kept.wav.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(this->folder_.path()),
                            std::filesystem::directory_iterator()),
              1);

    TypeParam writer;
    // Open doesn't create parent folders; it fails and leaves the missing one missing.
    EXPECT_EQ(writer.Open(this->folder_ / "missing/folder.wav", PcmWaveFormat(1, 8000)),
              WaveFailed);
    EXPECT_FALSE(std::filesystem::exists(this->folder_.path() / "missing"));
}

}  // namespace
}  // namespace orvkit::audio
