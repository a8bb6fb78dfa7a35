/*
 * Pairs calls of the movie encoder with the bytes and description text they stand for, written out
 * as literal values. ActionVectors covers single actions, with the operands kept apart from the
 * opcode; StoredAtPhase joins them again behind leading bytes, with the padding that the phase
 * calls for. The movie vectors share QelHead and AppendMovieRecord, whose sizes, 20 and 60 bytes,
 * fix the offsets written in the records, so a change of either size shifts those numbers.
 */
#include "support/qel_vectors.h"

#include "formats/qel/movie_builder.h"

namespace orvtest {
namespace {

using orvkit::formats::ActionForm;

Bytes Words(std::initializer_list<std::uint32_t> words)
{
    Bytes bytes;
    for (std::uint32_t word : words)
        AppendU32le(bytes, word);
    return bytes;
}

// Stands both for what encode gives and for recordPosition when the action stores no position in a
// record.
constexpr std::optional<std::uint32_t> NoRecord;

// "Qel Data:74", 0x1A and four zero bytes, then the offset of the movie's record.
Bytes QelHead()
{
    Bytes bytes = FromText("Qel Data:74");
    bytes.push_back(0x1A);
    // Text and 0x1A make 12 bytes; filling to 16 puts the next word, the record's offset 20, at
    // 16. The movie record uses that word as its character table, so slot 0 leads to the movie
    // itself.
    bytes.resize(16, 0);
    AppendU32le(bytes, 20);
    return bytes;
}

// The movie's own record at 20: kind, signature, frame count and array, reserved1, character
// count and table (at 16), screen size, unknown, imports, exports (both empty, at 16), reserved2.
void AppendMovieRecord(Bytes& bytes, std::uint32_t frameCount, std::uint32_t frames)
{
    // Fifteen words, 60 bytes, so the record ends at 80. The empty import and export arrays still
    // name offset 16, while a movie without frames passes 0 for its frame array.
    const Bytes record = Words({9, orvkit::formats::CharacterSignature, frameCount, frames, 0, 1,
                                16, 1024, 768, 33, 0, 16, 0, 16, 0});
    bytes.insert(bytes.end(), record.begin(), record.end());
}

}  // namespace

std::vector<ActionVector> ActionVectors()
{
    return {
        {"none",
         [](ActionBytes& b) {
             AddAction(action_type::ActionAdd, &b);
             return NoRecord;
         },
         0x0A,
         ActionForm::None,
         false,
         {},
         {},
         NoRecord,
         "<noarg action='10'/>"},
        {"byte",
         [](ActionBytes& b) {
             AddByteAction(action_type::ZelPushByte, &b, 0x7F);
             return NoRecord;
         },
         0xB5,
         ActionForm::Byte,
         false,
         {0x7F},
         {},
         NoRecord,
         "<byte action='181' val='127'/>"},
        {"short",
         [](ActionBytes& b) {
             // The low byte comes first: 0x1234 is stored as 34 12 and described in decimal as
             // 4660.
             AddShortAction(action_type::ZelPushShort, &b, 0x1234);
             return NoRecord;
         },
         0xB6,
         ActionForm::Short,
         false,
         {0x34, 0x12},
         {},
         NoRecord,
         "<short action='182' val='4660'/>"},
        {"long",
         [](ActionBytes& b) {
             AddLongAction(action_type::ZelPushLong, &b, 0x89ABCDEFul);
             return NoRecord;
         },
         0xB7,
         ActionForm::Long,
         false,
         {0xEF, 0xCD, 0xAB, 0x89},
         {},
         NoRecord,
         "<long action='183' val='2309737967'/>"},
        {"float",
         [](ActionBytes& b) {
             // 1.0f is 0x3F800000 in IEEE 754, stored lowest byte first.
             AddFloatAction(action_type::ZelPushFloat, &b, 1.0f);
             return NoRecord;
         },
         0xB4,
         ActionForm::Float,
         false,
         {0x00, 0x00, 0x80, 0x3F},
         {},
         NoRecord,
         "<float action='180' val='1.000000'/>"},
        {"aligned number",
         [](ActionBytes& b) {
             // From this form on the operands are aligned; -1 fills all 32 bits of the word.
             AddIntAction(action_type::ActionGotoFrame, &b, -1);
             return NoRecord;
         },
         0x81,
         ActionForm::AlignedNumber,
         true,
         Words({0xFFFFFFFF}),
         {},
         NoRecord,
         "<goto action='129' pos='-1'/>"},
        {"text",
         [](ActionBytes& b) {
             // Opcode and padding fill the bytes before 4, so the slot sits there and the text
             // itself is listed in strings.
             AddStringAction(action_type::ActionSetTarget, &b, "frame");
             return NoRecord;
         },
         0x8B,
         ActionForm::Text,
         true,
         Words({0}),
         {{4, "frame"}},
         NoRecord,
         "<string action='139' str='frame'/>"},
        {"address and target",
         [](ActionBytes& b) {
             AddURLAction(action_type::ActionGetURL, &b, "menu.swf", "_level0");
             return NoRecord;
         },
         0x83,
         ActionForm::AddressAndTarget,
         true,
         Words({0, 0}),
         {{4, "menu.swf"}, {8, "_level0"}},
         NoRecord,
         "<geturl action='131' str1='menu.swf' str2='_level0'/>"},
        {"constant pool",
         [](ActionBytes& b) {
             // The count 3 is at 4 and the table's slot at 8, yet no record position is expected,
             // as this call takes no record.
             AddConstantPoolAction(action_type::ActionConstantPool, &b, 3);
             return NoRecord;
         },
         0x88,
         ActionForm::ConstantPool,
         true,
         Words({3, 0}),
         {},
         NoRecord,
         "<constantpool action='136'><c val='0'/><c val='1'/><c val='2'/></constantpool>"},
        {"push table",
         [](ActionBytes& b) {
             ActionPushData push;
             push.count = 2;
             // A starting value other than the expected 8 shows whether the call stores the
             // position at all.
             push.position = 0xDEAD;
             AddPushDataAction(action_type::ActionPushData, &b, &push);
             return std::optional<std::uint32_t>{push.position};
         },
         0x96,
         ActionForm::PushTable,
         true,
         Words({2, 0}),
         {},
         8,
         "<pushdata action='150'><v value='5'/><v value='6'/></pushdata>"},
        {"function",
         [](ActionBytes& b) {
             ActionDefineFunction function;
             function.count = 2;
             // Words from 4 on: name slot, parameter count 2, table slot at 12, size 17, then two
             // words that both function forms end with. The position expected in the record is
             // that of the table slot.
             AddDefineFunctionAction(action_type::ActionDefineFunction, &b, &function, 17, "go");
             return std::optional<std::uint32_t>{function.position};
         },
         0x9B,
         ActionForm::Function,
         true,
         Words({0, 2, 0, 17, 0x98765432, 0x12345678}),
         {{4, "go"}},
         12,
         "<definefunction action='155' name='go' size='17'><p name='a'/><p name='b'/>"
         "</definefunction>"},
        {"function, second form",
         [](ActionBytes& b) {
             ActionDefineFunction2 function;
             function.count = 1;
             // The flags 0x2A come before the table slot here, which moves it from 12 to 16.
             AddDefineFunction2Action(action_type::ActionDefineFunction2, &b, &function, 0x2A, 9,
                                      "fn");
             return std::optional<std::uint32_t>{function.position};
         },
         0x8E,
         ActionForm::Function2,
         true,
         Words({0, 1, 0x2A, 0, 9, 0x98765432, 0x12345678}),
         {{4, "fn"}},
         16,
         "<definefunction2 action='142' name='fn' flags='42' size='9'><r reg='1' name='this'/>"
         "</definefunction2>"},
    };
}

Bytes StoredAtPhase(const ActionVector& action, int phase)
{
    Bytes bytes(static_cast<std::size_t>(phase), 0x07);
    bytes.push_back(action.opcode);
    // The text action at phase 2 gives 07 07 8B 00 and then the operands at 4; at phase 3 the
    // opcode ends on the boundary and no padding is added. Unaligned operands follow the opcode at
    // once.
    if (action.aligned)
        bytes.resize((bytes.size() + 3) & ~std::size_t(3), 0);
    bytes.insert(bytes.end(), action.operands.begin(), action.operands.end());
    return bytes;
}

MovieVector MovieAlone()
{
    Bytes qel = QelHead();
    AppendMovieRecord(qel, 0, 0);
    return {"the movie alone", [] { return orvkit::formats::NewMovie(); }, qel,
            "<?xml version=\"1.0\"?>\r\n<qeldata>\r\n\t<movieclip>\r\n\t\t<imports>\r\n"
            "\t\t</imports>\r\n\t\t<exports>\r\n\t\t</exports>\r\n\t</movieclip>\r\n\t\r\n"
            "</qeldata>\r\n"};
}

MovieVector OneFrameMovie()
{
    Bytes qel = QelHead();
    AppendMovieRecord(qel, 1, 80);
    // 80 the frame entry, 88 its item pointer, 92 the action item, 100 the record section's
    // four zero bytes, 104 the block: the end action and its padding.
    const Bytes rest = Words({1, 88, 92, 1, 104, 0, 0});
    qel.insert(qel.end(), rest.begin(), rest.end());
    return {"one frame with the end action alone",
            [] {
                // Each call builds a new movie and hands it over; the frame and item references
                // are used only before it is returned.
                auto movie = orvkit::formats::NewMovie();
                Frame& frame = orvkit::formats::AddFrame(*movie);
                AddAction(action_type::ActionEnd,
                          &orvkit::formats::AddItem<ActionItem>(frame).actions);
                return movie;
            },
            qel,
            "<qeldata><movieclip><imports/><exports/><frames><frame><action><noarg action=\"0\" />"
            "</action></frame></frames></movieclip></qeldata>"};
}

std::vector<MovieVector> SmallestMovies()
{
    return {MovieAlone(), OneFrameMovie()};
}

}  // namespace orvtest
