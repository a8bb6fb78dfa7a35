// qelbuild: its number readers, what it makes of descriptions, and what it refuses.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

#include "attribute_readers.h"
#include "kitchen_movie.h"
#include "description_document.h"
#include "movie_xml.h"
#include "support/qel_vectors.h"
#include "test_support.h"

namespace converters_test {
namespace {

// The sign is applied to the 32-bit result: "-16777216" becomes 4294967296 - 16777216 =
// 0xFF000000. A magnitude too large for 32 bits gives the maximum whatever its sign, so
// "-4294967296" is 4294967295 and not 0. Reading stops at the first character that is no digit,
// which makes "0x10" a 0, and a sign must touch its digits.
TEST(AttributeReaders, Unsigned)
{
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"  12", 12},
        {"+7", 7},
        {"-1", 0xFFFFFFFF},
        {"-16777216", 0xFF000000},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"99999999999999999999", 4294967295u},
        {"-4294967296", 4294967295u},
        {"12abc", 12},
        {"abc", 0},
        {"0x10", 0},
        {"- 5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvkit::tools::ParseUnsigned(c.text), c.value) << c.text;
}

// Here a number past the signed range keeps its bits: 2147483648 is 0x80000000, which read as
// signed is INT32_MIN. Text without digits gives 0, not an error.
TEST(AttributeReaders, Integer)
{
    EXPECT_EQ(orvkit::tools::ParseInteger("-5"), -5);
    EXPECT_EQ(orvkit::tools::ParseInteger(" 255"), 255);
    EXPECT_EQ(orvkit::tools::ParseInteger("2147483648"), INT32_MIN);
    EXPECT_EQ(orvkit::tools::ParseInteger("x"), 0);
}

// Only plain decimal forms count. The C library's strtof would also take "0x1p3", "inf" and "nan",
// so these rows hold the reader to 0 for them. An exponent without digits is dropped, as in "1e".
// The comparison is exact, so each result must be the float nearest to the text.
TEST(AttributeReaders, Float)
{
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},
        {"-0.500000", -0.5f},
        {" 2", 2.0f},
        {"1e3", 1000.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"abc", 0.0f},
        {"0x1p3", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"0.100000", 0.1f},
        {"1e", 1.0f},
        {"+3.25e-1", 0.325f},
        {"340282346638528859811704183484516925440.000000", 3.4028234663852886e38f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvkit::tools::ParseFloat(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(orvkit::tools::ParseFloat("1e999")));
    // This number lies exactly halfway between the largest float and 2^128, and the tie rounds
    // away to infinity. The largest float itself, the last row of the table, must still be read as
    // finite.
    EXPECT_TRUE(std::isinf(orvkit::tools::ParseFloat("-340282356779733661637539395458142568448")));
    EXPECT_EQ(orvkit::tools::ParseFloat("1e-999"), 0.0f);
}

TEST(DescriptionDocument, NormalizesLineEndsAndDropsTheByteOrderMark)
{
    // A CR LF pair becomes one line feed and so does a lone CR, so the three characters \r\n\r
    // leave two.
    EXPECT_EQ(orvkit::tools::NormalizedText("\xEF\xBB\xBF<a>\r\n\r</a>"), "<a>\n\n</a>");
    TiXmlDocument document;
    std::string why;
    EXPECT_FALSE(orvkit::tools::ParseDescription("<a><b></a>", document, why));
    std::string deep;
    // Depth alone must end in a false result here. A parser that recursed once per level could
    // exhaust the stack before it noticed the missing end tags.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    TiXmlDocument deepDocument;
    EXPECT_FALSE(orvkit::tools::ParseDescription(deep, deepDocument, why));
    // End tags before any start tag buy no levels beyond the limit.
    std::string unbalanced;
    // A plain depth counter would stand at -50000 after these, and the first 50000 start tags
    // would only bring it back to 0.
    for (int i = 0; i < 50000; ++i)
        unbalanced += "</a>";
    unbalanced += deep;
    TiXmlDocument unbalancedDocument;
    EXPECT_FALSE(orvkit::tools::ParseDescription(unbalanced, unbalancedDocument, why));
    TiXmlDocument closing;
    // The text has two faults, a surplus end tag and an unclosed b. The message has to name the
    // first.
    EXPECT_FALSE(orvkit::tools::ParseDescription("<a></a></a><b>", closing, why));
    EXPECT_EQ(why, "an end tag closes no element");
}

// Text that does not parse raises runtime_error, so the tests can tell it from the
// DescriptionError that an unusable but well-formed description raises. The document dies on
// return, so the movie must not refer to it.
std::unique_ptr<Movie> Load(const std::string& xml)
{
    TiXmlDocument document;
    std::string why;
    if (!orvkit::tools::ParseDescription(orvkit::tools::NormalizedText(xml), document, why))
        throw std::runtime_error(why);
    return orvkit::tools::MovieFromDocument(document);
}

// The character must be present and really be a T: an empty slot or another type would make the
// cast null.
template <typename T>
const T& As(const Character* c)
{
    return *dynamic_cast<const T*>(c);
}

// Slot 0 is the movie itself. Of the five elements only three take a slot, giving shape, null and
// morph in 1 to 3; the id of 9 has no influence on the position. Element names match in either
// case, as SHAPE and Morph show.
TEST(LoadMovieXml, NumbersCharactersByPosition)
{
    std::unique_ptr<Movie> movie =
        Load("<qeldata><SHAPE geometry='4'/><unknown/><empty id='9'/>"
             "<movieclip><imports/><exports/></movieclip><Morph start='1' end='-1'/></qeldata>");
    ASSERT_EQ(movie->characterCount, 4u);
    EXPECT_EQ(movie->characters[0], movie.get());
    EXPECT_EQ(As<Shape>(movie->characters[1]).geometry, 4u);
    EXPECT_EQ(movie->characters[2], nullptr);
    EXPECT_EQ(As<Morph>(movie->characters[3]).end, 0xFFFFFFFFu);
    // The description gives none of these values, so they are the defaults of a loaded movie.
    EXPECT_EQ(movie->width, 1024u);
    EXPECT_EQ(movie->unknown, 33u);
    EXPECT_EQ(movie->frameCount, 0u);
}

// The children of movieclip are taken by their order, imports, exports, then frames, which is why
// i, e and f serve as names.
TEST(LoadMovieXml, FieldsAsTheDescriptionGivesThem)
{
    std::unique_ptr<Movie> movie =
        Load("<qeldata><movieclip><i><import name='n' movie='m' character='2'/></i><e/>"
             "<f><frame><placeobject red='1' green='256' blue='0' alpha='255'><PONAME "
             "name='x'/></placeobject>"
             "<FrameLabel label='l' frame='3'/></frame></f></movieclip>"
             "<edittext><ettext text='a&#10;b'/></edittext>"
             "<button><triangles><triangle v1='70000'/></triangles></button>"
             "<font name='f'><glyphs><glyph id='1'/><glyph id='2'/><glyph "
             "id='3'/></glyphs></font></qeldata>");
    ASSERT_EQ(movie->importCount, 1u);
    EXPECT_EQ(movie->imports[0]->name, "n");
    EXPECT_EQ(movie->imports[0]->movie, "m");
    ASSERT_EQ(movie->frameCount, 1u);
    ASSERT_EQ(movie->frames[0]->itemCount, 2u);
    // The colour parts are ORed together with red at bit 24, green at 16, blue at 8 and alpha at
    // 0. Red 1 gives 0x01000000 and green 256 gives the same bit, so adding instead of ORing would
    // show up as 0x02.
    const auto& place = dynamic_cast<const PlaceObject&>(*movie->frames[0]->items[0]);
    // green 256 spills into red's bits.
    EXPECT_EQ(place.color, 0x010000FFu);
    EXPECT_FALSE(place.name.has_value());  // sub-element names are compared exactly
    // No flags attribute is given, so 0x70000 is the default.
    EXPECT_EQ(dynamic_cast<const FrameLabel&>(*movie->frames[0]->items[1]).flags, 0x70000u);
    // A line feed in the description is stored as a carriage return.
    EXPECT_EQ(As<EditText>(movie->characters[1]).text, "a\rb");
    // Vertex numbers keep their low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(As<Button>(movie->characters[2]).triangles[0]->v1, 4464);
    EXPECT_EQ(As<Font>(movie->characters[3]).glyphCount, 3u);
}

TEST(LoadMovieXml, ActionListsEndWithTheEndAction)
{
    std::unique_ptr<Movie> movie =
        Load("<qeldata><movieclip><i/><e/><f><frame>"
             "<action/>"
             "<action><BYTE action='181' val='300'/></action>"
             "<action><constantpool><constant val='4'/></constantpool><constantpool><c "
             "val='5'/></constantpool>"
             "<try w1='1' w2='2' w3='3' w4='4' w5='-1'/><noarg action='0'/></action>"
             "</frame></f></movieclip></qeldata>");
    const Frame& frame = *movie->frames[0];
    ASSERT_EQ(frame.itemCount, 3u);
    const auto block = [&](int i) {
        return dynamic_cast<const ActionItem&>(*frame.items[i]).actions.bytes;
    };
    // An action element without children still gives a block, holding just the end action. In the
    // next one the value 300 keeps its low byte, 44.
    EXPECT_EQ(block(0), (std::vector<uint8_t>{0x00}));
    EXPECT_EQ(block(1), (std::vector<uint8_t>{0xB5, 44, 0x00}));
    const ActionBytes& pools = dynamic_cast<const ActionItem&>(*frame.items[2]).actions;
    EXPECT_EQ(pools.constants, (std::vector<uint32_t>{4, 5}));
    // Each record starts at a multiple of four (0, 12, 24), so three padding bytes follow each
    // opcode before its words. The explicit action 0 at the end of the list must not add a second
    // end byte.
    const std::vector<uint8_t> expected = {
        0x88, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // the first pool counts its one
                                                // constant
        0x88, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // the second the block's two
        0x8F, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
        0x00};
    EXPECT_EQ(pools.bytes, expected);
}

TEST(LoadMovieXml, LaterMovieClipReplacesTheFrames)
{
    std::unique_ptr<Movie> movie =
        Load("<qeldata><movieclip><i/><e/><f><frame/><frame/></f></movieclip>"
             "<movieclip><i/><e/><f><frame/></f></movieclip></qeldata>");
    // Count and vector are separate fields, so both are checked: the two earlier frames must be
    // gone from each.
    EXPECT_EQ(movie->frameCount, 1u);
    EXPECT_EQ(movie->frames.size(), 1u);
}

TEST(LoadMovieXml, RefusesWhatItCannotBuild)
{
    const char* cases[] = {
        "<AssetDeclaration><shape/></AssetDeclaration>",
        "<qeldata><font/></qeldata>",
        "<qeldata><movieclip><i><import name='n'/></i></movieclip></qeldata>",
        "<qeldata><movieclip><i/><e/><f><frame><framelabel/></frame></f></movieclip></qeldata>",
        "<qeldata><button><buttonactions><a><string "
        "action='139'/></a></buttonactions></button></qeldata>",
        "<qeldata><sprite><f><frame><action><definefunction "
        "name='f'><argument/></definefunction></action>"
        "</frame></f></sprite></qeldata>",
    };
    // All of these are well-formed, so the fault has to come from building the movie and not from
    // the parser.
    for (const char* xml : cases)
        EXPECT_THROW(Load(xml), orvkit::tools::DescriptionError) << xml;
    // A comment reading "qeldata" before the root stands for an empty movie.
    EXPECT_EQ(Load("<!--qeldata--><other/>")->characterCount, 1u);
}

// Each action form's element gives the block the encoder stores for it.
TEST(LoadMovieXml, EveryActionFormAsTheEncoderStoresIt)
{
    for (const orvtest::ActionVector& c : orvtest::ActionVectors()) {
        SCOPED_TRACE(c.form);
        const std::unique_ptr<Movie> movie =
            Load("<qeldata><movieclip><i/><e/><f><frame><action>" + c.description +
                 "</action></frame></f></movieclip></qeldata>");
        const ActionBytes& block =
            dynamic_cast<const ActionItem&>(*movie->frames.at(0)->items.at(0)).actions;
        // The action is the first in its block and so starts at phase 0. The end action that
        // closes the list is not part of the vector.
        std::vector<uint8_t> expected = orvtest::StoredAtPhase(c, 0);
        expected.push_back(0x00);
        EXPECT_EQ(block.bytes, expected);
        // Stops the test on a mismatch, since the loop below indexes both lists by one count.
        ASSERT_EQ(block.strings.size(), c.strings.size());
        for (std::size_t i = 0; i < c.strings.size(); ++i) {
            EXPECT_EQ(block.strings[i]->position, c.strings[i].position);
            EXPECT_EQ(block.strings[i]->text, c.strings[i].text);
        }
    }
}

TEST(Qelbuild, SmallestMoviesByteForByte)
{
    TempFolder folder;
    const std::string base = folder / "m";
    for (const orvtest::MovieVector& movie : orvtest::SmallestMovies()) {
        SCOPED_TRACE(movie.what);
        WriteFile(base + ".xml", std::string_view(movie.description));
        // The rounds share one base name, so after a failed run the comparison below would read
        // the movie left by the round before.
        ASSERT_EQ(RunTool("qelbuild", base).exitCode, 0);
        const std::string qel = ReadFile(base + ".qel");
        EXPECT_EQ(std::vector<uint8_t>(qel.begin(), qel.end()), movie.qel);
    }
}

TEST(Qelbuild, FailureLeavesTheMovieAsItWas)
{
    TempFolder folder;
    const std::string base = folder / "m";
    // A recognisable old output: a tool that opened its output before it had checked the input
    // would truncate or replace it.
    WriteFile(base + ".qel", std::string_view("previous movie"));
    const char* cases[] = {
        "<qeldata><shape></qeldata>",  // not well-formed
        "",                            // no root
        "<qeldata><font/></qeldata>",  // a font without its name
    };
    for (const char* xml : cases) {
        WriteFile(base + ".xml", std::string_view(xml));
        EXPECT_EQ(RunTool("qelbuild", base).exitCode, 1) << xml;
        EXPECT_EQ(ReadFile(base + ".qel"), "previous movie");
    }
    // A missing description must fail in the same way as a bad one.
    std::filesystem::remove(base + ".xml");
    EXPECT_EQ(RunTool("qelbuild", base).exitCode, 1);
    EXPECT_EQ(ReadFile(base + ".qel"), "previous movie");
}

TEST(Qelbuild, EightBitTextsPassThrough)
{
    // Neither high byte is valid UTF-8 where it stands. 0xC2 opens a two-byte sequence, so a
    // reader that believed the declaration could swallow the closing quote with it.
    TempFolder folder;
    const std::string base = folder / "m";
    // Latin-1 bytes under a declaration that says UTF-8.
    WriteFile(base + ".xml",
              std::string_view("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<qeldata><font name=\"caf\xE9 \xC2\" /></qeldata>\r\n"));
    ASSERT_EQ(RunTool("qelbuild", base).exitCode, 0);
    // The explicit length of 7 keeps the final zero byte in the search, so the stored text must
    // also end right there.
    EXPECT_NE(ReadFile(base + ".qel").find(std::string("caf\xE9 \xC2\0", 7)), std::string::npos);
}

}  // namespace
}  // namespace converters_test
