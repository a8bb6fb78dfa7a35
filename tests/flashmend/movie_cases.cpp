/*
 * Supplies pairs of a movie and the exact bytes its conversion must give, each pair aimed at one
 * rule of the tag rewriting. Inputs come from the builder functions, while many expected outputs
 * spell out tag headers and lengths as literals, so a slip in the converter's size arithmetic
 * shows as a byte difference. Expected outputs start with an uncompressed header even where the
 * input is compressed. The movie that mixes the rebuilt tags gets both its sides from one function
 * with a flag.
 */
#include "movie_cases.h"

namespace orvkit::tools {
namespace {

const Bytes kShowFrame = Hex("40 00");
const Bytes kEnd = Hex("00 00");
// Eight bytes that take the place of the single byte 5A in a rebuilt block, so the block 5A 00
// grows from 2 bytes to 9.
const Bytes kPushOne = Hex("96 05 00 07 01 00 00 00");
// Twelve bytes that take the place of the byte 59. Five of them make 60, which lets two further
// bytes bring a block to exactly 62 and three to exactly 63.
const Bytes kPushZero = Hex("96 09 00 06 00 00 00 00 00 00 00 00");

// FWS, the version, the length, the 550 x 400 rectangle, 12 frames a second, one frame.
Bytes Header(uint8_t version, uint32_t length)
{
    return Cat({Hex("46 57 53"), Bytes{version}, U32(length), StandardRect(), Hex("00 0C 01 00")});
}

// PlaceObject2 with a character, a scaled matrix of 4 bytes, a colour transform of 3 bytes
// with multiply terms only, and two clip action records, the second for a key press.
const Bytes kPlaceInput = Hex("8E 01 00 03 00 94 00 0C 00 50 00 00"
                              " 00 00 01 00 02 00"
                              " 01 00 00 00 02 00 00 00 5A 00"
                              " 00 00 02 00 03 00 00 00 41 73 00"
                              " 00 00 00 00");
// A clip record's size counts the key byte but neither the flags nor the size field: 8 + 1 = 9 for
// the first record, 1 + 5 + 1 = 7 for the second.
const Bytes kPlaceOutput = Hex("8E 01 00 03 00 94 00 0C 00 50 00 00"
                               " 00 00 01 00 02 00"
                               " 01 00 00 00 09 00 00 00 96 05 00 07 01 00 00 00 00"
                               " 00 00 02 00 07 00 00 00 41 96 02 00 05 01 00"
                               " 00 00 00 00");

// DefineButton2 with one button record and two condition records, the last of size 0.
const Bytes kButtonInput = Hex("05 00 00 0A 00 08 01 00 01 00 00 00 00"
                               " 06 00 08 00 5A 00"
                               " 00 00 01 00 99 02 00 01 00 73 00");
// A condition record's size includes its own two bytes and the two of the condition: 2 + 2 + 9 =
// 13, or 0D; the last record keeps its 0. The offset 0A counts from its own field at byte 3, so it
// points at byte 13 on both sides, as nothing ahead of the records grows.
const Bytes kButtonOutput = Hex("05 00 00 0A 00 08 01 00 01 00 00 00 00"
                                " 0D 00 08 00 96 05 00 07 01 00 00 00 00"
                                " 00 00 01 00 99 02 00 05 00 96 02 00 05 01 00");

Bytes EveryRebuiltTagTags(bool converted)
{
    // The length 0A is two bytes of count plus eight of _global with its zero.
    Bytes pool = Cat({Hex("88 0A 00 01 00"), Text("_global")});
    Bytes doAction =
        converted ? Tag(12, Cat({pool, kPushOne, Hex("00")})) : Tag(12, Cat({pool, Hex("5A 00")}));
    // The jump offset goes from 1 to 8 with the action it skips. The body is then 2 + 5 + 8 + 1 =
    // 16 bytes, and 59 << 6 | 16 is 0ED0, stored as D0 0E.
    Bytes initAction = converted ? Hex("D0 0E 07 00 99 02 00 08 00 96 05 00 07 01 00 00 00 00")
                                 : Tag(59, Hex("07 00 99 02 00 01 00 5A 00"));
    // This block has no pool of its own: the pushed index 0 names the _global entry of the pool in
    // the block ahead of the sprite.
    Bytes spriteAction = converted ? Tag(12, Hex("96 02 00 08 00 1C 00")) : Tag(12, Hex("71 00"));
    Bytes place = converted ? Tag(26, kPlaceOutput) : Tag(26, kPlaceInput);
    Bytes spriteBody = Cat({Hex("07 00 01 00"), spriteAction, place, kShowFrame, kEnd});
    Bytes sprite =
        converted ? Cat({Hex("FF 09"), U32(static_cast<uint32_t>(spriteBody.size())), spriteBody})
                  : Tag(39, spriteBody);
    Bytes button = converted ? Tag(34, kButtonOutput) : Tag(34, kButtonInput);
    // The sprite goes ahead of initAction, which refers to it by its identifier 7.
    return Cat({doAction, sprite, initAction, button, place, kShowFrame, kEnd});
}

}  // namespace

Bytes EveryRebuiltTagMovie()
{
    return Movie(6, EveryRebuiltTagTags(false));
}

const std::vector<MovieCase>& MovieCases()
{
    // Rebuilt on each call, though read only on the first one, when the static table below is
    // filled.
    const Bytes simpleTags = Cat({Tag(12, Hex("5A 00")), kShowFrame, kEnd});
    const Bytes simpleOutputTags = Cat({Hex("09 03"), kPushOne, Hex("00"), kShowFrame, kEnd});
    // Lengths add up as 21 for the header (8 + 9 + 4), then the tag, then 4 for the closing tags.
    // A block of 62 bytes takes a 2-byte header, 64 in all; at 63 the length field is full and the
    // header takes 6, so 69. A rebuilt sprite has the long header even for 8 bytes, while a copied
    // tag keeps the form it had. Rectangles of 12-bit and 17-bit fields need 53 and 73 bits, so 7
    // and 10 bytes.
    static const std::vector<MovieCase> cases = {
        {"CompressedVersion6", Compress(Movie(6, simpleTags)),
         Cat({Header(6, 36), simpleOutputTags})},
        {"UncompressedVersion7", Movie(7, simpleTags), Cat({Header(7, 36), simpleOutputTags})},
        {"DoActionOf62BytesTakesTheShortHeader",
         Movie(6, Cat({Tag(12, Hex("59 59 59 59 59 5E 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 64 + 4), Hex("3E 03"), Repeat(kPushZero, 5), Hex("52 00"), kShowFrame,
              kEnd})},
        {"DoActionOf63BytesTakesTheLongHeader",
         Movie(6, Cat({Tag(12, Hex("59 59 59 59 59 5B 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 69 + 4), Hex("3F 03 3F 00 00 00"), Repeat(kPushZero, 5),
              Hex("3D 17 00"), kShowFrame, kEnd})},
        {"LongHeaderOfASmallBlockBecomesShort",
         Movie(6, Cat({LongTag(12, Hex("5A 5E 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 12 + 4), Hex("0A 03"), kPushOne, Hex("52 00"), kShowFrame, kEnd})},
        {"DoInitActionCountsItsSpriteIdentifier",
         Movie(6, Cat({Tag(59, Hex("07 00 99 02 00 01 00 5A 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 18 + 4), Hex("D0 0E 07 00 99 02 00 08 00"), kPushOne, Hex("00"),
              kShowFrame, kEnd})},
        {"SpriteWithShowFrameAndEnd",
         Movie(6, Cat({Tag(39, Hex("01 00 01 00 40 00 00 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 14 + 4), Hex("FF 09 08 00 00 00 01 00 01 00 40 00 00 00"), kShowFrame,
              kEnd})},
        {"SpriteWithAGrowingDoAction",
         Movie(6, Cat({Tag(39, Cat({Hex("01 00 01 00"), simpleTags})), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 25 + 4), Hex("FF 09 13 00 00 00 01 00 01 00"), simpleOutputTags,
              kShowFrame, kEnd})},
        {"PlaceObject2WithoutClipActionsIsCopied",
         Movie(6, Cat({Tag(26, Hex("26 01 00 02 00 00 6E 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 10 + 4), Hex("88 06 26 01 00 02 00 00 6E 00"), kShowFrame, kEnd})},
        {"PlaceObject2ClipActions", Movie(6, Cat({Tag(26, kPlaceInput), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 56 + 4), Hex("B6 06"), kPlaceOutput, kShowFrame, kEnd})},
        {"DefineButton2ConditionRecords", Movie(6, Cat({Tag(34, kButtonInput), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 43 + 4), Hex("A9 08"), kButtonOutput, kShowFrame, kEnd})},
        {"DefineButton2WithoutActions",
         Movie(6, Cat({Tag(34, Hex("05 00 00 00 00 08 01 00 01 00 00 00 00")), kShowFrame, kEnd})),
         Cat({Header(6, 21 + 15 + 4), Hex("8D 08 05 00 00 00 00 08 01 00 01 00 00 00 00"),
              kShowFrame, kEnd})},
        {"OtherTagsPassThroughUnchanged",
         Movie(6, Hex("7F 02 03 00 00 00 FF 00 00 43 02 FF 00 00 00 00")),
         Cat({Header(6, 21 + 16), Hex("7F 02 03 00 00 00 FF 00 00 43 02 FF 00 00 00 00")})},
        {"EndTagDoesNotStopTheWalk", Movie(6, Cat({kEnd, Tag(12, Hex("5A 00"))})),
         Cat({Header(6, 21 + 13), kEnd, Hex("09 03"), kPushOne, Hex("00")})},
        {"Rectangle12BitFields", Movie(6, simpleTags, Hex("60 00 00 00 00 00 00")),
         Cat({Hex("46 57 53 06 22 00 00 00 60 00 00 00 00 00 00 00 0C 01 00"), simpleOutputTags})},
        {"Rectangle17BitFields", Movie(6, simpleTags, Hex("88 00 00 00 00 00 00 00 00 00")),
         Cat({Hex("46 57 53 06 25 00 00 00 88 00 00 00 00 00 00 00 00 00 00 0C 01 00"),
              simpleOutputTags})},
        {"EveryRebuiltTag", EveryRebuiltTagMovie(), Movie(6, EveryRebuiltTagTags(true))},
        {"EveryRebuiltTagCompressed", Compress(Movie(7, EveryRebuiltTagTags(false))),
         Movie(7, EveryRebuiltTagTags(true))},
    };
    // The table lives until the program ends, so references into it stay valid.
    return cases;
}

}  // namespace orvkit::tools
