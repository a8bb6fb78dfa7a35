/*
 * Checks that ConvertMovie either returns exactly the expected bytes or throws MalformedMovie.
 * Tables of named rows drive the worked conversions, the bit-packed record sizes and the refusals;
 * each row becomes a test of its own. The remaining tests build their movies in place, covering
 * bodies of several MiB, definitions nested in a sprite, cuts at successive lengths and seeded
 * random damage. The cut and damage tests start from the movie that holds the rebuilt tags
 * together, so a change to that movie changes what they cover.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "movie_cases.h"
#include "movie_container.h"
#include "record_sizes.h"
#include "swf_builder.h"

namespace orvkit::tools {
namespace {

// Holds no state: it only ties the table's row type to the two tests below, both of which run for
// each row.
class MovieTest : public testing::TestWithParam<MovieCase> {};

// Compares whole files, so the stored length and the tag headers are checked together with the
// actions.
TEST_P(MovieTest, ConvertsToTheWorkedBytes)
{
    EXPECT_EQ(ConvertMovie(GetParam().input), GetParam().output);
}

// A converted movie has nothing left to rewrite and its rebuilt tags are in normal form.
TEST_P(MovieTest, ConvertedMovieConvertsToItself)
{
    EXPECT_EQ(ConvertMovie(GetParam().output), GetParam().output);
}

// The row name becomes part of the test name, so names must be unique in the table and made of
// letters, digits or underscores. The prefix makes the suite Movies/MovieTest, which keeps it
// apart from the plain MovieTest tests below.
INSTANTIATE_TEST_SUITE_P(Movies, MovieTest, testing::ValuesIn(MovieCases()),
                         [](const auto& row) { return row.param.name; });

// A body that packs far better than most is inflated a piece at a time all the same.
TEST(MovieTest, CompressedMovieThatPacksVeryWellInflatesWhole)
{
    // 4 MiB of zeros pack close to deflate's limit of roughly 1000 to 1, so a small input yields a
    // very large body. The conversion copies tag 87 unchanged.
    const Bytes zeros = LongTag(87, Bytes(4u << 20, 0));
    // The bytes 40 00 00 00 are two tags without a body, show frame and end.
    const Bytes movie = Movie(7, Cat({zeros, Tag(12, Hex("5A 00")), Hex("40 00 00 00")}));
    const Bytes converted =
        Movie(7, Cat({zeros, Hex("09 03 96 05 00 07 01 00 00 00 00 40 00 00 00")}));
    EXPECT_EQ(ConvertMovie(Compress(movie)), converted);
}

// Tags larger than the pieces a body is inflated in and written out in: a copied one, which goes
// through in pieces, and a sprite, which is rebuilt whole; compressed and not.
TEST(MovieTest, TagsLargerThanAPieceConvertWhole)
{
    // The fill is 7, not 0, so that bytes lost or left at zero between two pieces would show in
    // the comparison.
    const Bytes image = LongTag(87, Bytes(3u << 20, 7));
    const Bytes script = Tag(12, Hex("5A 00"));
    const Bytes convertedScript = Hex("09 03 96 05 00 07 01 00 00 00 00");
    const Bytes sprite = Cat({Hex("01 00 01 00"), image, script, Hex("00 00")});
    // Seven bytes longer than the input sprite. The length stands ahead of the body in the file,
    // so it has to be known before the body is written.
    const Bytes spriteOut = Cat({Hex("01 00 01 00"), image, convertedScript, Hex("00 00")});
    const std::pair<Bytes, Bytes> cases[] = {
        {Movie(7, Cat({image, script, Hex("40 00 00 00")})),
         Movie(7, Cat({image, convertedScript, Hex("40 00 00 00")}))},
        {Movie(7, Cat({Tag(39, sprite), Hex("40 00 00 00")})),
         Movie(7, Cat({Hex("FF 09"), U32(static_cast<uint32_t>(spriteOut.size())), spriteOut,
                       Hex("40 00 00 00")}))},
    };
    for (const auto& [movie, converted] : cases) {
        // Both forms of the input share one expected output, as the result is uncompressed either
        // way.
        EXPECT_EQ(ConvertMovie(movie), converted);
        EXPECT_EQ(ConvertMovie(Compress(movie)), converted);
    }
}

// Inside a sprite only its action and placement tags are rebuilt; a sprite or a button
// definition standing there is copied as it is, short header and actions alike.
TEST(MovieTest, SpriteCopiesTheDefinitionsInsideIt)
{
    // Code 39 with a length of 10 in the short header. A rebuild would show twice here: as a long
    // header and as a longer 5A block.
    const Bytes innerSprite = Hex("CA 09 02 00 01 00 02 03 5A 00 00 00");
    // Code 34 with 19 bytes: 13 up to the end of the button records, then one condition record
    // whose 5A must stay as it is.
    const Bytes innerButton = Hex("93 08 05 00 00 0A 00 08 01 00 01 00 00 00 00 00 00 08 00 5A 00");
    const Bytes input = Movie(
        6,
        Cat({Tag(39, Cat({Hex("01 00 01 00"), innerSprite, innerButton, Hex("02 03 5A 00 00 00")})),
             Hex("40 00 00 00")}));
    // The length 32 is 50 in decimal: 4 for the sprite's own fields, 12 and 21 for the copied
    // tags, 11 for the rebuilt action tag and 2 for the end tag.
    const Bytes output =
        Movie(6, Cat({Hex("FF 09 32 00 00 00 01 00 01 00"), innerSprite, innerButton,
                      Hex("09 03 96 05 00 07 01 00 00 00 00 00 00 40 00 00 00")}));
    EXPECT_EQ(ConvertMovie(input), output);
}

// One bit-packed record and the number of whole bytes it takes.
struct RecordCase {
    std::string name;
    // A plain function pointer, so that the matrix, colour transform and rectangle measures share
    // one table.
    size_t (*measure)(MovieReader);
    Bytes bytes;
    size_t size;
};

class RecordSizeTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordSizeTest, MeasuresTheWholeRecord)
{
    const RecordCase& c = GetParam();
    Bytes padded = Cat({c.bytes, Hex("00 00 00 00")});  // what follows must not count
    EXPECT_EQ(c.measure(MovieReader(padded)), c.size);
}

// Sizes are bit counts rounded up to bytes. For the matrix 94 00 0C 00: a flag, 5 bits of width
// and two 5-bit scales make 16, the rotate flag brings 17, then 5 bits of width and two 3-bit
// offsets make 28, so 4 bytes. With 31-bit fields throughout it is 203 bits, so 26 bytes. A colour
// transform has 6 bits of head and four terms per kind: 6 + 8 * 15 = 126 bits, so 16 bytes. A
// rectangle has 5 bits and four fields: 5 + 60 = 65, so 9 bytes.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordSizeTest,
    testing::Values(RecordCase{"MatrixWithoutScaleRotateOrTranslate", MatrixSize, Hex("00"), 1},
                    RecordCase{"MatrixScaledBy5BitFields", MatrixSize, Hex("94 00 00"), 3},
                    RecordCase{"MatrixScaledAndTranslated", MatrixSize, Hex("94 00 0C 00"), 4},
                    RecordCase{"MatrixWithEveryField31Bits", MatrixSize, Repeat(Hex("FF"), 26), 26},
                    RecordCase{"CxformWithoutTerms", CxformWithAlphaSize, Hex("00"), 1},
                    RecordCase{"CxformAddTermsOf1Bit", CxformWithAlphaSize, Hex("84 00"), 2},
                    RecordCase{"CxformMultiplyTermsOf4Bits", CxformWithAlphaSize, Hex("50 00 00"),
                               3},
                    RecordCase{"CxformBothTermsOf15Bits", CxformWithAlphaSize,
                               Cat({Hex("FC"), Repeat(Hex("00"), 15)}), 16},
                    RecordCase{"Rect15BitFields", RectSize, StandardRect(), 9},
                    RecordCase{"Rect0BitFields", RectSize, Hex("00"), 1}),
    [](const auto& row) { return row.param.name; });

TEST(RecordSizeTest, RecordPastItsContainerIsRefused)
{
    // Set bits announce the widest fields: the matrix wants 68 bits for its scale part alone and
    // the transform 126, while 16 are there.
    Bytes bytes = Hex("FF FF");
    EXPECT_THROW(MatrixSize(MovieReader(bytes)), MalformedMovie);
    EXPECT_THROW(CxformWithAlphaSize(MovieReader(bytes)), MalformedMovie);
}

struct RefusalCase {
    std::string name;
    Bytes input;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// Another exception type fails the test too, so a refusal may not surface as a library error.
TEST_P(RefusalTest, IsRefused)
{
    EXPECT_THROW(ConvertMovie(GetParam().input), MalformedMovie);
}

// Overwrites bytes 4 to 7, the little-endian file length, in its own copy. The file must have at
// least 8 bytes.
Bytes WithStoredLength(Bytes file, uint32_t length)
{
    Bytes stored = U32(length);
    std::copy(stored.begin(), stored.end(), file.begin() + 4);
    return file;
}

// Its true stored length is 29: 21 of header, 4 for the action tag and 4 for the closing tags. The
// altered lengths in the table are chosen around that.
Bytes CompressedSimple()
{
    return Compress(Movie(6, Cat({Tag(12, Hex("5A 00")), Hex("40 00 00 00")})));
}

// Bytes 0 to 7 are the plain header and 8 and 9 the zlib header, so byte 12 lies in the deflate
// data. The exclusive or with a nonzero value is sure to change it.
Bytes CorruptDeflate()
{
    Bytes file = CompressedSimple();
    file[12] ^= 0x55;
    return file;
}

// Drops the 4 bytes of the check sum and 2 of the deflate data before it.
Bytes TruncatedDeflate()
{
    Bytes file = CompressedSimple();
    file.resize(file.size() - 6);
    return file;
}

// Several rows put valid-looking bytes behind the broken part, so that only the inner bound can
// catch it: the action 96 05 needs more than its 2-byte tag, yet zeros follow in the file, and the
// sprite's inner tag could take its missing bytes from the tags after the sprite. In the button
// rows the offset 0C leads from byte 3 to 15, past the records' end at 13; size 7 disagrees with
// actions that end at 6; size 3 is below the 4 bytes of size and condition.
INSTANTIATE_TEST_SUITE_P(
    Containers, RefusalTest,
    testing::Values(
        RefusalCase{"Empty", {}}, RefusalCase{"ShorterThanAHeader", Hex("46 57 53 06 08 00")},
        RefusalCase{"NotAMovie", Cat({Hex("50 4B 03 04"), Repeat(Hex("00"), 40)})},
        RefusalCase{"OtherSignature", Cat({Hex("5A 57 53 06"), Repeat(Hex("00"), 40)})},
        RefusalCase{"UncompressedVersion5", Movie(5, Tag(12, Hex("00")))},
        RefusalCase{"UncompressedVersion8", Movie(8, Tag(12, Hex("00")))},
        RefusalCase{"CompressedVersion8", Compress(Movie(8, Tag(12, Hex("00"))))},
        RefusalCase{"HeaderWithoutItsRectangle", Hex("46 57 53 06 0A 00 00 00 78 00")},
        RefusalCase{"StoredLengthShorterThanTheFixedHeader",
                    WithStoredLength(CompressedSimple(), 4)},
        RefusalCase{"StoredLengthShorterThanTheBody", WithStoredLength(CompressedSimple(), 20)},
        RefusalCase{"StoredLengthLongerThanTheBody", WithStoredLength(CompressedSimple(), 60)},
        RefusalCase{"StoredLengthBeyondWhatTheBodyCanHold",
                    WithStoredLength(CompressedSimple(), 0xFFFFFFFF)},
        RefusalCase{"CorruptDeflate", CorruptDeflate()},
        RefusalCase{"TruncatedDeflate", TruncatedDeflate()},
        RefusalCase{"TagHeaderCutShort", Cat({Movie(6, {}), Hex("40")})},
        RefusalCase{"LongTagLengthCutShort", Cat({Movie(6, {}), Hex("3F 03 05 00")})},
        RefusalCase{"TagLengthPastTheEnd", Movie(6, Hex("05 03 5A 00"))},
        RefusalCase{"DoActionWhoseActionCrossesTheTagEnd",
                    Movie(6, Cat({Hex("02 03 96 05"), Repeat(Hex("00"), 8)}))},
        RefusalCase{"DoInitActionWithoutItsSpriteIdentifier", Movie(6, Hex("C1 0E 07"))},
        RefusalCase{"SpriteInnerTagPastTheSpriteBody",
                    Movie(6, Cat({Tag(39, Hex("01 00 01 00 03 03 5A")), Hex("00 00 00 00")}))},
        RefusalCase{
            "ClipRecordWithKeyPressAndSize0",
            Movie(6,
                  Tag(26, Hex("80 01 00 00 00 00 00 02 00 00 00 02 00 00 00 00 00 00 00 00 00")))},
        RefusalCase{
            "ClipRecordPastTheTag",
            Movie(6, Tag(26, Hex("80 01 00 00 00 01 00 00 00 01 00 00 00 09 00 00 00 5A 00")))},
        RefusalCase{
            "ClipActionsWithoutTheEndFlag",
            Movie(6, Tag(26, Hex("80 01 00 00 00 01 00 00 00 01 00 00 00 02 00 00 00 5A 00")))},
        RefusalCase{"PlaceObject2NameWithoutItsZero", Movie(6, Tag(26, Hex("20 01 00 6E 6E")))},
        RefusalCase{
            "ButtonActionOffsetPastTheRecords",
            Movie(6, Tag(34, Hex("05 00 00 0C 00 08 01 00 01 00 00 00 00 00 00 01 00 00")))},
        RefusalCase{"ButtonConditionSizeNotItsActions",
                    Movie(6, Tag(34, Hex("05 00 00 0A 00 08 01 00 01 00 00 00 00 07 00 08 00 5A 00 "
                                         "00 00 00 00 01 00 00")))},
        RefusalCase{
            "ButtonConditionRecordTooShort",
            Movie(6,
                  Tag(34,
                      Hex("05 00 00 0A 00 08 01 00 01 00 00 00 00 03 00 08 00 00 00 00 00 00")))},
        RefusalCase{"ButtonRecordsWithoutTheirEnd",
                    Movie(6, Tag(34, Hex("05 00 00 00 00 08 01 00 01 00 00 00")))}),
    [](const auto& row) { return row.param.name; });

// Start of every top-level tag, and the end of the last, of an uncompressed movie.
std::set<size_t> TagBoundaries(const Bytes& movie)
{
    // Reads tag headers without bounds checks, so the movie must be whole and well formed.
    std::set<size_t> boundaries;
    size_t at = MovieHeaderLength(movie);
    while (at < movie.size()) {
        boundaries.insert(at);
        // The length is the low six bits of a little-endian word, so the first byte is enough;
        // 0x3F says that a 32-bit length follows.
        size_t length = movie[at] & 0x3F;
        size_t header = 2;
        if (length == 0x3F) {
            // The top byte is widened before its shift, as a value of 0x80 or more shifted by 24
            // would not fit an int.
            length = movie[at + 2] | movie[at + 3] << 8 | movie[at + 4] << 16 |
                     size_t{movie[at + 5]} << 24;
            header = 6;
        }
        at += header + length;
    }
    boundaries.insert(at);
    return boundaries;
}

TEST(TruncationTest, EveryCutInsideATagIsRefused)
{
    const Bytes movie = EveryRebuiltTagMovie();
    // Only top-level tags count: a cut between two tags inside the sprite still breaks the
    // sprite's length and must be refused.
    const std::set<size_t> boundaries = TagBoundaries(movie);
    for (size_t length = 0; length < movie.size(); ++length) {
        Bytes cut(movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(length));
        if (boundaries.count(length))
            continue;  // a shorter movie, but a whole one
        EXPECT_THROW(ConvertMovie(cut), MalformedMovie) << "cut at " << length;
    }
}

TEST(TruncationTest, EveryCutOfACompressedMovieIsRefused)
{
    // No length is exempt here, unlike above, since a zlib stream ends with a check sum and any
    // cut takes part of it.
    const Bytes file = Compress(EveryRebuiltTagMovie());
    for (size_t length = 0; length < file.size(); ++length) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(ConvertMovie(cut), MalformedMovie) << "cut at " << length;
    }
}

// Input that runs out before the body's end says so, whether the cut takes only the check sum at
// the end or half of the body; a body with bytes beyond the stored length says that instead.
TEST(TruncationTest, CompressedBodyCutShortIsReportedAsTruncated)
{
    const Bytes file = Compress(EveryRebuiltTagMovie());
    // Cuts of 1 and 4 bytes stay within the 4-byte check sum, 5 reaches the last byte of deflate
    // data, and the last value removes half of what follows the 8 plain bytes.
    for (size_t missing : {size_t{1}, size_t{4}, size_t{5}, (file.size() - 8) / 2}) {
        Bytes cut(file.begin(), file.end() - static_cast<std::ptrdiff_t>(missing));
        try {
            ConvertMovie(cut);
            // Reached only if nothing was thrown; without it an accepted cut would pass unnoticed.
            ADD_FAILURE() << missing << " bytes missing";
        } catch (const MalformedMovie& refusal) {
            EXPECT_STREQ(refusal.what(), "the compressed body is truncated")
                << missing << " bytes missing";
        }
    }
    const Bytes movie = EveryRebuiltTagMovie();
    // Both bodies are sound zlib streams, one byte short or one byte long against the full movie's
    // length in bytes 4 to 7, so only the comparison of lengths can refuse them.
    Bytes shorter = Compress(Bytes(movie.begin(), movie.end() - 1));
    std::copy_n(file.begin() + 4, 4, shorter.begin() + 4);
    Bytes longer = Compress(Cat({movie, Hex("00")}));
    std::copy_n(file.begin() + 4, 4, longer.begin() + 4);
    // The pairs decay the two literals to const char*, which gives both elements the one type an
    // initializer list needs.
    for (const auto& [body, message] :
         {std::pair{shorter, "the compressed body is shorter than the stored movie length"},
          std::pair{longer, "the compressed body is longer than the stored movie length"}}) {
        try {
            ConvertMovie(body);
            ADD_FAILURE() << message;
        } catch (const MalformedMovie& refusal) {
            EXPECT_STREQ(refusal.what(), message);
        }
    }
}

// Seeded corruptions must either convert or be refused; the sanitizer build checks that
// neither reads outside the input.
TEST(CorruptionTest, SeededCorruptionsConvertOrAreRefused)
{
    const Bytes movie = EveryRebuiltTagMovie();
    // The fixed seed repeats a failure with the same standard library; the distributions' results
    // may differ between libraries.
    std::mt19937 random(20261221);
    std::uniform_int_distribution<size_t> position(0, movie.size() - 1);
    std::uniform_int_distribution<int> value(0, 255), count(1, 3);
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes corrupt = movie;
        // One to three writes, which may hit the same position twice or store the value already
        // there, so a round can leave the movie as it was.
        for (int i = count(random); i > 0; --i)
            corrupt[position(random)] = static_cast<uint8_t>(value(random));
        try {
            Bytes out = ConvertMovie(corrupt);
            // An accepted movie has no known result to compare with, but its stored length must
            // still match its real size.
            EXPECT_EQ(out.size(),
                      size_t{out[4]} | out[5] << 8 | out[6] << 16 | size_t{out[7]} << 24);
        } catch (const MalformedMovie&) {
            ++refused;
        }
    }
    // Guards against the test turning empty, as it would if damage were never noticed.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvkit::tools
