// The action functions: operand forms (the shared vectors) at every phase, slot records, and a
// real script.
#include "movie_fixtures.h"
#include "support/qel_vectors.h"

#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

using fixtures::Bytes;

// A block that already holds count one-byte actions, so the next opcode lands at that phase.
ActionBytes BlockAtPhase(int count)
{
    ActionBytes block;
    for (int i = 0; i < count; ++i)
        AddAction(action_type::ActionStop, &block);
    return block;
}

// Starts each form at positions 0 to 3, because the number of padding bytes depends on the
// position: an aligned operand needs three after an opcode at 0 and none after one at 3.
TEST(ActionEncoder, EveryFormAtEveryPhase)
{
    for (const orvtest::ActionVector& c : orvtest::ActionVectors()) {
        for (int phase = 0; phase < 4; ++phase) {
            SCOPED_TRACE(std::string(c.form) + ", opcode at position " + std::to_string(phase));
            ActionBytes block = BlockAtPhase(phase);
            const std::optional<std::uint32_t> position = c.encode(block);

            const Bytes expected = orvtest::StoredAtPhase(c, phase);
            EXPECT_EQ(block.bytes, expected);
            EXPECT_EQ(block.byteCount, expected.size());
            // Assertions, because the loop below indexes both lists.
            ASSERT_EQ(block.stringCount, c.strings.size());
            ASSERT_EQ(block.strings.size(), c.strings.size());
            for (std::size_t i = 0; i < c.strings.size(); ++i) {
                // One expected position serves the four phases: with the opcode at 0, 1, 2 or 3,
                // the next multiple of 4 is 4 each time.
                EXPECT_EQ(block.strings[i]->position, c.strings[i].position);
                EXPECT_EQ(block.strings[i]->text, c.strings[i].text);
            }
            EXPECT_EQ(position, c.recordPosition);
        }
    }
}

// Values must be stored as bits, never converted. The results are compared as bytes because floats
// would hide the difference: -0.0f equals 0.0f, and a NaN equals nothing, itself included. The B4
// and B7 operands follow their opcode at once, while 99 pads to a multiple of 4.
TEST(ActionEncoder, ValuesKeepTheirExactBits)
{
    struct Case {
        const char* what;
        std::function<void(ActionBytes&)> encode;
        Bytes bytes;
    };
    float quietNaN;
    const std::uint32_t nanBits = 0x7FC12345;
    std::memcpy(&quietNaN, &nanBits, sizeof quietNaN);
    const Case cases[] = {
        {"negative zero",
         [](ActionBytes& b) { AddFloatAction(action_type::ZelPushFloat, &b, -0.0f); },
         {0xB4, 0x00, 0x00, 0x00, 0x80}},
        {"not-a-number payload",
         [&](ActionBytes& b) { AddFloatAction(action_type::ZelPushFloat, &b, quietNaN); },
         {0xB4, 0x45, 0x23, 0xC1, 0x7F}},
        {"signalling not-a-number",
         [](ActionBytes& b) {
             // Quieting this NaN would set bit 22 and turn 0x7F800001 into 0x7FC00001, which would
             // show as C0 instead of 80 in the third operand byte.
             const std::uint32_t bits = 0x7F800001;
             float value;
             std::memcpy(&value, &bits, sizeof value);
             AddFloatAction(action_type::ZelPushFloat, &b, value);
         },
         {0xB4, 0x01, 0x00, 0x80, 0x7F}},
        {"largest negative number",
         [](ActionBytes& b) {
             AddIntAction(action_type::ActionBranchAlways, &b, std::numeric_limits<int>::min());
         },
         {0x99, 0, 0, 0, 0x00, 0x00, 0x00, 0x80}},
        {"opcode above 0xFF keeps its low 8 bits",
         [](ActionBytes& b) { AddByteAction(static_cast<action_type>(0x1A2), &b, 5); },
         {0xA2, 0x05}},
        // Where unsigned long is 64 bits wide only the low 32 bits are an operand.
        {"long wider than 32 bits",
         [](ActionBytes& b) {
             AddLongAction(action_type::ZelPushLong, &b,
                           static_cast<unsigned long>(0xFFFFFFFF00000001ull));
         },
         {0xB7, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionBytes block;
        c.encode(block);
        EXPECT_EQ(block.bytes, c.bytes);
        EXPECT_EQ(block.byteCount, c.bytes.size());
    }
}

TEST(ActionEncoder, TextSlotsHoldTheirOwnCopies)
{
    char text[] = "abc";
    ActionBytes block;
    AddStringAction(action_type::ZelPushString, &block, text);
    // Changes the caller's buffer after the call; a slot that kept the pointer would read Xbc.
    text[0] = 'X';
    AddStringAction(action_type::ZelPushString, &block, nullptr);
    ASSERT_EQ(block.stringCount, 2u);
    EXPECT_EQ(block.strings[0]->text, "abc");
    EXPECT_EQ(block.strings[0]->position, 4u);
    // A missing text becomes the empty text, so the writer still has something to store.
    EXPECT_EQ(block.strings[1]->text, "");
    // The first action takes 0 to 7 with its slot at 4; the second opcode is at 8 and its slot at
    // 12, which ends the block at 16.
    EXPECT_EQ(block.strings[1]->position, 12u);
    EXPECT_EQ(block.byteCount, 16u);
}

TEST(ActionEncoder, MissingBlockOrRecordAppendsNothing)
{
    AddAction(action_type::ActionStop, nullptr);
    ActionBytes block;
    // With a missing record nothing may be left behind, neither an opcode nor a slot for the name
    // f, or the block would hold half an action.
    AddPushDataAction(action_type::ActionPushData, &block, nullptr);
    AddDefineFunctionAction(action_type::ActionDefineFunction, &block, nullptr, 0, "f");
    AddDefineFunction2Action(action_type::ActionDefineFunction2, &block, nullptr, 0, 0, "f");
    EXPECT_EQ(block.byteCount, 0u);
    EXPECT_TRUE(block.bytes.empty());
    EXPECT_EQ(block.stringCount, 0u);
}

// The minimap's start-up script: a constant pool of six, branches, and pool-index operands.
TEST(ActionEncoder, StartUpScriptOfTheMinimap)
{
    ActionBytes block;
    // The constants go in first, since the pool action below is given their count.
    for (std::uint32_t i = 0; i < 6; ++i)
        fixtures::AddConstant(block, i);
    AddConstantPoolAction(action_type::ActionConstantPool, &block, block.constantCount);
    AddAction(action_type::ActionStop, &block);
    AddByteAction(action_type::ZelPushValueOfVar, &block, 0);
    AddAction(action_type::ZelPushUndefined, &block);
    AddAction(action_type::ActionNewEquals, &block);
    AddAction(action_type::ActionLogicalNot, &block);
    // The opcode is at 18 and the distance at 20 to 23, so 24 + 16 = 40 leads to the second stop.
    // The body between is passed over once variable 0 is no longer undefined, and the body itself
    // sets that variable to true, so it runs one time.
    AddIntAction(action_type::ActionBranchIfTrue, &block, 16);
    AddByteAction(action_type::ZelPushConstant, &block, 0);
    AddAction(action_type::ZelPushTrue, &block);
    AddAction(action_type::ActionSetVariable, &block);
    AddAction(action_type::ZelPushZero, &block);
    AddByteAction(action_type::ZelPushValueOfVar, &block, 1);
    AddByteAction(action_type::ZelGetNamedMember, &block, 2);
    AddByteAction(action_type::ZelCallNamedMethodPop, &block, 3);
    // Skips the one-byte stop at 40 and lands on the end action at 41.
    AddIntAction(action_type::ActionBranchAlways, &block, 1);
    AddAction(action_type::ActionStop, &block);
    fixtures::End(block);

    const Bytes expected = {0x88, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x07, 0xae, 0x00, 0x76, 0x49, 0x12, 0x9d, 0x00, 0x10, 0x00,
                            0x00, 0x00, 0xa2, 0x00, 0x73, 0x1d, 0x59, 0xae, 0x01, 0xaf, 0x02,
                            0xb2, 0x03, 0x99, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00};
    EXPECT_EQ(block.bytes, expected);
    EXPECT_EQ(block.byteCount, 42u);
    // Names are reached through pool indices here, so no text slot arises.
    EXPECT_EQ(block.stringCount, 0u);
}

}  // namespace
