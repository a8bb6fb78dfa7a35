// The reader core on byte strings laid out by hand: operand forms, alignment, the constant table
// and the bounds of the view.
#include <gtest/gtest.h>

#include "formats/qel/action_cursor.h"
#include "formats/qel/action_table.h"
#include "formats/qel/const_table.h"
#include "qel_assembler.h"
#include "support/qel_vectors.h"

namespace {

using orvkit::formats::Action;
using orvkit::formats::ActionCursor;
using orvkit::formats::ActionForm;
using orvkit::formats::QelFormatError;
using orvkit::formats::QelView;

// The opcode need not be at offset 0, since start says where decoding begins; both offsets count
// from the first byte of bytes, which stands for a whole file.
struct StepCase {
    const char* what;
    std::vector<uint8_t> bytes;  // one action, then the end action
    uint32_t start;              // file offset of the first opcode
    ActionForm form;
    uint32_t next;  // file offset of the end action
};

// Forms the encoder has no function of its own for, beside the shared vectors below.
const StepCase kSteps[] = {
    {"opcode above the table", {0xFF, 0x00}, 0, ActionForm::None, 1},
    {"five words",
     {0x8F, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 0x00},
     0,
     ActionForm::FiveWords,
     24},
    {"pool, empty table",
     {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00},
     0,
     ActionForm::ConstantPool,
     12},
};

// Two reads settle a case: the first shows how the opcode was classified, and the position of the
// second shows how many bytes the first consumed. For five words the opcode at 0 is padded to 4,
// then 5 x 4 bytes of operands put the end action at 24.
TEST(ActionCursor, StepsOverEachFormByItsOperands)
{
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.what);
        const QelView view(c.bytes.data(), c.bytes.size(), "block");
        ActionCursor cursor(view, c.start);
        const Action first = cursor.Next();
        EXPECT_EQ(first.position, c.start);
        EXPECT_EQ(first.form, c.form);
        const Action end = cursor.Next();
        EXPECT_EQ(end.position, c.next);
        EXPECT_EQ(end.opcode, 0);
    }
}

// The encoder's forms after opcodes at every remainder modulo 4: aligned forms pad to the next
// multiple of 4 of the file offset, unaligned forms follow the opcode byte directly.
TEST(ActionCursor, StepsOverWhatTheEncoderStores)
{
    for (const orvtest::ActionVector& c : orvtest::ActionVectors()) {
        for (uint32_t phase = 0; phase < 4; ++phase) {
            SCOPED_TRACE(std::string(c.form) + ", opcode at position " + std::to_string(phase));
            std::vector<uint8_t> bytes = orvtest::StoredAtPhase(c, int(phase));
            // The end action goes directly after the operands, so its expected position is the
            // last byte, whatever the padding was. It is appended before the view is made because
            // growing the vector can move its storage.
            bytes.push_back(0x00);
            const QelView view(bytes.data(), bytes.size(), "block");
            // The cursor starts at the phase itself, since padding depends on the file offset. An
            // aligned operand starts at 4 both for an opcode at 1, after two bytes of padding, and
            // for one at 3, after none.
            ActionCursor cursor(view, phase);
            const Action first = cursor.Next();
            EXPECT_EQ(first.position, phase);
            EXPECT_EQ(first.opcode, c.opcode);
            EXPECT_EQ(first.form, c.readAs);
            const Action end = cursor.Next();
            EXPECT_EQ(end.position, bytes.size() - 1);
            EXPECT_EQ(end.opcode, 0);
        }
    }
}

// The actions are read strictly in sequence, so a wrong length in one would spoil the values after
// it. The numbers beside the assembler calls are the file offsets of the opcodes.
TEST(ActionCursor, DecodesOperandValues)
{
    QelAssembler a;
    a.U8(0xB7).U32(0xFFFFFFFE);                        // 0: long, unaligned
    a.U8(0xB4).F32(-0.5f);                             // 5: float
    a.U8(0xB6).U16(0xBEEF);                            // 10: short
    a.U8(0x83).Zeros(2).Ref("address").Ref("target");  // 13: pad 2, slots at 16 and 20
    a.U8(0x00).Zeros(3);                               // 24
    a.Label("address").Text("http://a");
    a.Label("target").Text("");
    const std::vector<uint8_t> bytes = a.Bytes();
    const QelView view(bytes.data(), bytes.size(), "block");
    ActionCursor cursor(view, 0);
    // The stored 0xFFFFFFFE has to come back as a signed 32-bit value, hence -2.
    EXPECT_EQ(cursor.Next().number, -2);
    EXPECT_EQ(cursor.Next().floatValue, -0.5f);
    // The short is unsigned: sign extension of 0xBEEF would give a negative number and fail here.
    EXPECT_EQ(cursor.Next().shortValue, 0xBEEF);
    const Action url = cursor.Next();
    EXPECT_EQ(url.text, "http://a");
    // The slot at 20 holds a real offset to a text made of its terminator alone, so the empty
    // result is read from the file.
    EXPECT_EQ(url.target, "");
    EXPECT_EQ(cursor.Next().position, 24u);
}

// The first form lists its parameters as plain name offsets, the second as pairs of a register
// number and a name offset. Parameter gets both the view and the action because the entries lie
// outside the action's own bytes.
TEST(ActionCursor, FunctionParametersOfBothForms)
{
    QelAssembler a;
    a.U8(0x9B).Zeros(3).Ref("f").U32(2).Ref("names").U32(9).U32(0x98765432).U32(0x12345678);
    a.U8(0x8E)
        .Zeros(3)
        .Ref("g")
        .U32(1)
        .U32(0x29)
        .Ref("regs")
        .U32(3)
        .U32(0x98765432)
        .U32(0x12345678);
    a.U8(0x00).Zeros(3);
    a.Label("f").Text("f").Label("names").Ref("a").Ref("b");
    a.Label("a").Text("a").Label("b").Text("bb");
    a.Label("g").Text("g").Label("regs").U32(4).Ref("r").Label("r").Text("this");
    const std::vector<uint8_t> bytes = a.Bytes();
    const QelView view(bytes.data(), bytes.size(), "block");
    ActionCursor cursor(view, 0);
    const Action f = cursor.Next();
    EXPECT_EQ(f.position, 0u);
    EXPECT_EQ(f.text, "f");
    EXPECT_EQ(f.size, 9u);
    // A fatal check, because the next line reads entry 1, which exists only if the count is 2.
    ASSERT_EQ(f.count, 2u);
    EXPECT_EQ(orvkit::formats::Parameter(view, f, 1).name, "bb");
    const Action g = cursor.Next();
    // The opcode at 0, its padding and six words end at 28. The size of 9 is only reported: the
    // cursor goes on right behind the operands and does not jump over that many bytes.
    EXPECT_EQ(g.position, 28u);
    EXPECT_EQ(g.flags, 0x29u);
    EXPECT_EQ(orvkit::formats::Parameter(view, g, 0).reg, 4u);
    EXPECT_EQ(orvkit::formats::Parameter(view, g, 0).name, "this");
    // The second form has one word more, the flags, so 28 + 4 + 7 x 4 gives 60.
    EXPECT_EQ(cursor.Next().position, 60u);
}

// Each input has to fail inside Next, at whichever action meets the bad bytes.
TEST(ActionCursor, RefusesOperandsAndTablesOutsideTheFile)
{
    const std::vector<std::vector<uint8_t>> cases = {
        {0x99, 0, 0},                                               // aligned operand cut off
        {0x8B, 0, 0, 0, 0xF0, 0, 0, 0},                             // text offset past the end
        {0x96, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0x00},  // count x 4 wraps in 32 bits
        {0x06, 0x07},                                               // no end action before the end
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        const QelView view(bytes.data(), bytes.size(), "block");
        ActionCursor cursor(view, 0);
        EXPECT_THROW(
            {
                while (cursor.Next().opcode != 0) {
                }
            },
            QelFormatError);
    }
}

// Names are compared letter for letter, so unusual spellings such as AcrionChr are part of what
// the table must return. An opcode without a name gives an empty text, not an error.
TEST(ActionTable, NamesAndFormsByOpcode)
{
    EXPECT_EQ(orvkit::formats::ActionName(0x00), "ActionEnd");
    EXPECT_EQ(orvkit::formats::ActionName(0x33), "AcrionChr");
    EXPECT_EQ(orvkit::formats::ActionName(0x5D), "ZelCAllMethodPop");
    EXPECT_EQ(orvkit::formats::ActionName(0xB9), "ZelPushRegister");
    EXPECT_EQ(orvkit::formats::ActionName(0x57), "");
    EXPECT_FALSE(orvkit::formats::HasActionName(0xBA));
    int named = 0;
    // The bound is inclusive, as 0xB9 is itself named. That makes 186 opcodes, of which 52 have no
    // name; the total catches a name added or lost anywhere in the range.
    for (unsigned op = 0; op <= 0xB9; ++op)
        named += !orvkit::formats::ActionName(uint8_t(op)).empty();
    EXPECT_EQ(named, 134);
    EXPECT_EQ(orvkit::formats::FormOf(0xB8), ActionForm::AlignedNumber);
    EXPECT_EQ(orvkit::formats::FormOf(0xA3), ActionForm::Short);
    // One past the last named opcode, the form falls back to None, so such an opcode is stepped
    // over as a single byte.
    EXPECT_EQ(orvkit::formats::FormOf(0xBA), ActionForm::None);
    ActionForm form;
    // The form is uninitialized until the lookup succeeds, so a failed lookup must end the test
    // before the value is compared.
    ASSERT_TRUE(orvkit::formats::FormOfElement("DefineFunction2", form));
    EXPECT_EQ(form, ActionForm::Function2);
    EXPECT_FALSE(orvkit::formats::FormOfElement("definefunction3", form));
}

TEST(ConstTable, ItemsAsStored)
{
    QelAssembler c;
    // The text, the 0x1A byte and two zeros fill 20 bytes. The movie offset follows at 20, the
    // item count at 24 and the offset of the items, 32, at 28.
    c.Raw("Qel constant file").U8(0x1A).Zeros(2).U32(116).U32(3).U32(32);
    // Items are pairs of a type and a value. Type 1 holds the offset of a text, while the 40 under
    // type 5 also lies within the file and so could be mistaken for one.
    c.U32(1).Ref("t0").U32(5).U32(40).U32(1).Ref("t2");
    c.Label("t0").Text("abc").Label("t2").U8(0);  // a text without characters takes one byte
    const std::vector<uint8_t> bytes = c.Bytes();
    const QelView view(bytes.data(), bytes.size(), "c.const");
    const orvkit::formats::QelConstData table = orvkit::formats::LoadConstTable(view);
    EXPECT_EQ(table.movieOffset, 116u);
    ASSERT_EQ(table.items.size(), 3u);
    EXPECT_EQ(orvkit::formats::ConstText(view, table.items[0]), "abc");
    EXPECT_EQ(table.items[1].value, 40u);  // looks like an offset, stays a number
    EXPECT_EQ(orvkit::formats::ConstText(view, table.items[2]), "");
}

TEST(ConstTable, RefusesShortFilesAndCounts)
{
    std::vector<uint8_t> bytes(32, 0);
    bytes[24] = 1;  // one item, but no room for it
    const QelView view(bytes.data(), bytes.size(), "c.const");
    EXPECT_THROW(orvkit::formats::LoadConstTable(view), QelFormatError);
    // The count occupies bytes 24 to 27, so a view of 27 bytes cuts off its last byte.
    const QelView shorter(bytes.data(), 27, "c.const");
    EXPECT_THROW(orvkit::formats::LoadConstTable(shorter), QelFormatError);
    // An unterminated text at the end of the file.
    std::vector<uint8_t> text = {'a', 'b'};
    const QelView tail(text.data(), text.size(), "c.const");
    // With no zero byte in the view, the search for the terminator has to stop at its size of 2
    // and throw, not read on past the vector.
    EXPECT_THROW(tail.cstring(0), QelFormatError);
}

}  // namespace
