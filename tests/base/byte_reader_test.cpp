// The bounded reader: values in both byte orders, and every read that would leave the range
// fails without moving.
#include "base/byte_reader.h"
#include "base/byte_writer.h"

#include <gtest/gtest.h>

namespace orvkit::base {
namespace {

// Writes a mixed run of fields with ByteWriter, checks the raw bytes, and reads them back with
// ByteReader in the same order; the second test then tries reads that don't fit.
TEST(ByteReaderTest, ReadsWhatTheWriterWrote)
{
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.u8(0x01);
    out.u16le(0x0302);
    out.u32le(0x07060504);
    out.u16be(0x0809);
    out.u32be(0x0A0B0C0D);
    out.cstring("ab");
    // Overwrites bytes 1 and 2 in place, turning 02 03 into 12 11, without moving what follows.
    out.patchU16le(1, 0x1112);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 0x12, 0x11, 0x04, 0x05, 0x06, 0x07, 0x08,
                                                0x09, 0x0A, 0x0B, 0x0C, 0x0D, 'a', 'b', 0}));
    ByteReader in(bytes);
    std::uint8_t b;
    std::uint16_t h, hb;
    std::uint32_t w, wb;
    std::string_view text;
    ASSERT_TRUE(in.u8(b) && in.u16le(h) && in.u32le(w) && in.u16be(hb) && in.u32be(wb) &&
                in.cstring(text));
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(h, 0x1112);
    EXPECT_EQ(w, 0x07060504u);
    EXPECT_EQ(hb, 0x0809);
    EXPECT_EQ(wb, 0x0A0B0C0Du);
    EXPECT_EQ(text, "ab");
    // The text's closing zero must be consumed too, though the view leaves it out.
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteReaderTest, AReadPastTheEndFailsAndStays)
{
    const std::uint8_t bytes[] = {1, 2, 3, 'x'};
    ByteReader in(bytes, sizeof bytes);
    std::uint32_t w;
    std::uint16_t h;
    std::string_view text;
    ByteReader part;
    // From position 1 three bytes remain: too few for four, and with no zero to end a string.
    ASSERT_TRUE(in.skip(1));
    EXPECT_FALSE(in.u32le(w));
    EXPECT_FALSE(in.cstring(text));
    EXPECT_FALSE(in.sub(4, part));
    EXPECT_FALSE(in.skip(4));
    EXPECT_EQ(in.position(), 1u);
    EXPECT_TRUE(in.u16le(h));
    // 0x80000000 * 4 wraps to 0 in 32 bits, which would wrongly seem to fit.
    EXPECT_FALSE(in.holds(2, 0x80000000u, 4));
    EXPECT_TRUE(in.holds(4, 0, 4));
    EXPECT_FALSE(in.seek(5));
}

}  // namespace
}  // namespace orvkit::base
