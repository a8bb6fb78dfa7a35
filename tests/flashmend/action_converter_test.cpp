/*
 * Checks the action converter on single actions, on hand-made blocks, on random blocks and on
 * input it must refuse. ConvertAction writes one action at a time into a block and ApplyFixups
 * finishes the block after the last one; ConvertedActionSize gives the same lengths without
 * writing, and the tests hold the two against each other. A converter remembers the last constant
 * pool from block to block, so a test starts with a new one and reuses it only where that memory
 * is wanted or cannot matter.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "action_cases.h"
#include "action_converter.h"
#include "swf_builder.h"

namespace orvkit::tools {
namespace {

// Converts every action of `input` from `start` to its end as one block, as the tag rewriter
// does for a clip action record.
Bytes ConvertBlock(ActionConverter& converter, const Bytes& input, const Bytes& prefix = {},
                   size_t start = 0)
{
    MovieReader actions(input);
    actions.Skip(start);
    MovieWriter block;
    // The prefix goes in before the first action, so the fixups have to count it in their
    // positions in the block.
    block.Append(prefix);
    // The converter leaves the reader where it stands; this loop moves it on by the input length
    // reported for each action.
    while (!actions.AtEnd())
        actions.Skip(converter.ConvertAction(actions, block).inputLength);
    // The new offset of a forward branch depends on the sizes of the actions behind it, so this
    // has to wait until the whole block is written.
    converter.ApplyFixups(block);
    return Bytes(block.bytes().begin(), block.bytes().end());
}

class RewriteTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, WritesTheRowAndItsTwinMeasuresIt)
{
    const RewriteCase& c = GetParam();
    ActionConverter converter;
    MovieReader action(c.input);
    // Measured first, from the same reader and converter, so that the result cannot lean on
    // anything the conversion leaves behind.
    ActionStep measured = converter.ConvertedActionSize(action);
    MovieWriter block;
    ActionStep step = converter.ConvertAction(action, block);
    converter.ApplyFixups(block);
    EXPECT_EQ(Bytes(block.bytes().begin(), block.bytes().end()), c.output);
    EXPECT_EQ(step.inputLength, c.input.size());
    EXPECT_EQ(step.outputLength, c.output.size());
    EXPECT_EQ(measured.inputLength, step.inputLength);
    EXPECT_EQ(measured.outputLength, step.outputLength);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RewriteTest, testing::ValuesIn(RewriteCases()),
                         [](const auto& row) { return row.param.name; });

TEST(RewriteTest, MeasuresAfterAPrefixWithoutWriting)
{
    ActionConverter converter;
    Bytes input = Hex("00 00 A4 02 00 78 00");
    MovieReader action(input);
    // The lengths count from the reader's position and not from the start of the buffer: the 5
    // bytes from A4 on become a 6-byte push and 1C, 7 in all.
    action.Skip(2);
    ActionStep measured = converter.ConvertedActionSize(action);
    EXPECT_EQ(measured.inputLength, 5u);
    EXPECT_EQ(measured.outputLength, 7u);
}

class BlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockTest, RecomputesOffsetsAndSizes)
{
    const BlockCase& c = GetParam();
    ActionConverter converter;
    EXPECT_EQ(ConvertBlock(converter, c.input, c.prefix), c.output);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockTest, testing::ValuesIn(BlockCases()),
                         [](const auto& row) { return row.param.name; });

TEST(BlockTest, BlockStartingInsideTheBufferMapsItsOwnPositions)
{
    ActionConverter converter;
    // The branch ends at 9 in the buffer and its -6 leads to 3, the first byte of the block. That
    // is position 0 of the output, where the branch ends at 10, hence F6 FF for -10.
    Bytes input = Cat({Hex("11 22 33"), Hex("73 9D 02 00 FA FF 00")});
    EXPECT_EQ(ConvertBlock(converter, input, {}, 3), Hex("96 02 00 05 01 9D 02 00 F6 FF 00"));
}

TEST(GlobalIndexTest, LastMatchIgnoringCaseOfThePoolInForce)
{
    ActionConverter converter;
    // "_GLOBAL" at 3 and "_global" at 7.
    Bytes pool = Cat({Hex("88"), U16(30), U16(8), Text("a"), Text("b"), Text("c"), Text("_GLOBAL"),
                      Text("d"), Text("e"), Text("f"), Text("_global")});
    // The pool's length of 30 is 2 bytes for the count, six texts of 2 bytes and two of 8, each
    // with its closing zero.
    Bytes first = ConvertBlock(converter, Cat({pool, Hex("71 00")}));
    EXPECT_EQ(Bytes(first.end() - 7, first.end()), Hex("96 02 00 08 07 1C 00"));
    EXPECT_EQ(converter.globalIndex(), 7);
    // The pool stays in force for later blocks.
    EXPECT_EQ(ConvertBlock(converter, Hex("71 00")), Hex("96 02 00 08 07 1C 00"));
    // A pool without "_global" replaces it: the name is then pushed as a text.
    Bytes other = Cat({Hex("88 04 00 01 00 61 00"), Hex("71 00")});
    // The first 7 bytes of the result are the pool record itself, copied as it stands, so the
    // comparison starts behind it.
    Bytes last = ConvertBlock(converter, other);
    EXPECT_EQ(Bytes(last.begin() + 7, last.end()),
              Hex("96 09 00 00 5F 67 6C 6F 62 61 6C 00 1C 00"));
    EXPECT_EQ(converter.globalIndex(), std::nullopt);
}

TEST(GlobalIndexTest, IndexThatAnEightBitConstantCannotNameIsPushedAsText)
{
    ActionConverter converter;
    // "_global" comes after 300 other texts and so has index 300, while a push of type 08 has a
    // single byte for the index and ends at 255.
    Bytes pool = Cat({Hex("88"), U16(static_cast<uint16_t>(2 + 300 * 2 + 8)), U16(301),
                      Repeat(Text("x"), 300), Text("_global")});
    Bytes block = ConvertBlock(converter, Cat({pool, Hex("71 00")}));
    EXPECT_EQ(Bytes(block.end() - 14, block.end()),
              Hex("96 09 00 00 5F 67 6C 6F 62 61 6C 00 1C 00"));
}

TEST(GlobalIndexTest, MeasuringTwinFollowsThePoolInForce)
{
    ActionConverter converter;
    Bytes input = Hex("71");
    EXPECT_EQ(converter.ConvertedActionSize(MovieReader(input)).outputLength, 13u);
    // Run only for the pool it leaves in force. The lookup then shrinks from 13 bytes, a 12-byte
    // text push and 1C, to 6, a 5-byte constant push and 1C.
    ConvertBlock(converter, Cat({Hex("88 0A 00 01 00"), Text("_global")}));
    EXPECT_EQ(converter.ConvertedActionSize(MovieReader(input)).outputLength, 6u);
}

// Random blocks of rewritten and copied actions with branches both ways: every branch must
// reach the converted position of its target, as the measuring twin counts it, and the
// converted block must convert to itself.
TEST(BlockPropertyTest, RandomBranchesReachTheirConvertedTargets)
{
    std::vector<Bytes> simple;
    for (const RewriteCase& c : RewriteCases()) {
        // Without these two rows a block has one ActionEnd, at its end, and no pool comes into
        // force.
        if (c.input != Hex("00") && c.input[0] != 0x88)
            simple.push_back(c.input);
    }
    std::mt19937 random(6101);
    for (int round = 0; round < 300; ++round) {
        // Actions as (bytes, branch target index or -1); the block ends with ActionEnd.
        std::vector<std::pair<Bytes, int>> actions;
        // Sixty actions of at most 304 converted bytes, the size of the long text push, make 18240
        // bytes, so no branch can outgrow its signed 16 bits here.
        int count = std::uniform_int_distribution<int>(1, 60)(random);
        for (int i = 0; i < count; ++i) {
            bool branch = random() % 4 == 0;
            int target = static_cast<int>(
                random() % static_cast<unsigned>(count + 2));  // count + 1: the block end
            actions.push_back(
                branch ? std::pair{Hex(random() % 2 ? "99 02 00 00 00" : "9D 02 00 00 00"), target}
                       : std::pair{simple[random() % simple.size()], -1});
        }
        actions.push_back({Hex("00"), -1});
        // start[i] is where action i begins and start[i + 1] where it ends; the last entry is the
        // end of the block, which a branch may also target.
        std::vector<size_t> start{0};
        for (const auto& action : actions)
            start.push_back(start.back() + action.first.size());
        Bytes input;
        for (size_t i = 0; i < actions.size(); ++i) {
            Bytes bytes = actions[i].first;
            if (actions[i].second >= 0) {
                // Offsets count from the end of the branch: with a 1-byte action in front, a
                // branch back to action 0 ends at 6 and gets -6, stored as FA FF behind the code
                // and the two length bytes.
                auto offset = static_cast<int16_t>(
                    static_cast<int64_t>(start[static_cast<size_t>(actions[i].second)]) -
                    static_cast<int64_t>(start[i + 1]));
                bytes[3] = static_cast<uint8_t>(offset);
                bytes[4] = static_cast<uint8_t>(static_cast<uint16_t>(offset) >> 8);
            }
            input.insert(input.end(), bytes.begin(), bytes.end());
        }

        ActionConverter converter;
        // The same table as start, but for the output, and built from the measured sizes alone.
        std::vector<size_t> converted{0};
        for (size_t i = 0; i < actions.size(); ++i) {
            MovieReader at(input);
            at.Skip(start[i]);
            converted.push_back(converted.back() + converter.ConvertedActionSize(at).outputLength);
        }
        Bytes output = ConvertBlock(converter, input);
        // Stops the test on a mismatch, because the loop below reads the output at positions taken
        // from the measured table.
        ASSERT_EQ(output.size(), converted.back());
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i].second < 0)
                continue;
            size_t field = converted[i] + 3;
            // The cast brings the sign back: F6 FF reads as 65526 and becomes -10.
            auto offset = static_cast<int16_t>(output[field] | output[field + 1] << 8);
            EXPECT_EQ(static_cast<int64_t>(converted[i + 1]) + offset,
                      static_cast<int64_t>(converted[static_cast<size_t>(actions[i].second)]))
                << "round " << round << ", branch " << i;
        }
        // The same converter can serve again, since these blocks leave no pool behind that could
        // change the second result.
        EXPECT_EQ(ConvertBlock(converter, output), output) << "round " << round;
    }
}

struct MalformedCase {
    std::string name;
    Bytes input;
    // Where the block begins in the input; a branch must not reach the bytes before it, although
    // they are in the buffer.
    size_t start;
};

class MalformedBlockTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBlockTest, IsRefused)
{
    ActionConverter converter;
    // The call covers both the conversion of the actions and the fixups, so a refusal from either
    // step passes.
    EXPECT_THROW(ConvertBlock(converter, GetParam().input, {}, GetParam().start), MalformedMovie);
}

// 59 grows from 1 byte to 12, which lets a short input overflow a 16-bit field: 2800 of them make
// 33600 bytes, past the 32767 of a branch offset, and 5500 make 66000, past the 65535 of a code
// size.
const Bytes kPushZero = Hex("59");

// Several rows are valid as input and fail only through growth. The text of 65534 letters and its
// zero fills a record of 65535 bytes, and the push's type byte makes it 65536. In
// SkipCountGrowsPast8Bits each of the 128 skipped actions becomes two, and 256 does not fit the
// one-byte count. In BackwardTargetBeforeTheBlock the branch ends at 17 and its -16 leads to 1,
// inside the buffer but before the block's start at 12.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MalformedBlockTest,
    testing::Values(
        MalformedCase{"BackwardTargetBeforeTheBlock",
                      Hex("00 00 00 00 00 00 00 00 00 00 00 00 99 02 00 F0 FF 00"), 12},
        MalformedCase{"BackwardTargetBeforeTheBuffer", Hex("99 02 00 F0 FF 00"), 0},
        MalformedCase{"BackwardTargetInsideAnAction", Hex("5A B5 01 00 07 99 02 00 F8 FF 00"), 0},
        MalformedCase{"BackwardTargetInsideTheBranch", Hex("99 02 00 FE FF 00"), 0},
        MalformedCase{"ForwardTargetInsideAnAction", Hex("99 02 00 01 00 B5 01 00 07 00"), 0},
        MalformedCase{"ForwardTargetPastTheBlock", Hex("99 02 00 05 00 00"), 0},
        MalformedCase{"FunctionBodyPastTheBlock", Hex("9B 06 00 66 00 00 00 09 00 00"), 0},
        MalformedCase{"EmptyText", Hex("A1 00 00 00"), 0},
        MalformedCase{"TextWithoutItsZero", Hex("A1 02 00 61 62 00"), 0},
        MalformedCase{"TextWithAZeroInside", Hex("A1 03 00 61 00 62 00"), 0},
        MalformedCase{"TextTooLongForAPush",
                      Cat({Hex("A4 FF FF"), Repeat(Hex("61"), 65534), Hex("00 00")}), 0},
        MalformedCase{"RecordPastItsContainer", Hex("96 05 00 01"), 0},
        MalformedCase{"RecordHeaderCutShort", Hex("96 05"), 0},
        MalformedCase{"OperandPastItsContainer", Hex("B7 04 00 01 02"), 0},
        MalformedCase{"OperandLengthNotItsWidth", Hex("B5 02 00 01 02 00"), 0},
        MalformedCase{"PoolCountBeyondItsRecord", Hex("88 05 00 02 00 61 62 00 00"), 0},
        MalformedCase{"FunctionNameWithoutZero", Hex("9B 02 00 66 67 00"), 0},
        MalformedCase{"FunctionFieldsShortOfTheRecord", Hex("9B 07 00 66 00 00 00 00 00 99 00"), 0},
        MalformedCase{"BranchOfTheWrongLength", Hex("99 03 00 01 00 00 00"), 0},
        MalformedCase{"ForwardOffsetGrowsPast16Bits",
                      Cat({Hex("99 02 00 F0 0A"), Repeat(kPushZero, 2800), Hex("00")}), 0},
        MalformedCase{"BackwardOffsetGrowsPast16Bits",
                      Cat({Repeat(kPushZero, 2800), Hex("99 02 00 0B F5 00")}), 0},
        MalformedCase{"CodeSizeGrowsPast16Bits",
                      Cat({Hex("9B 06 00 66 00 00 00 7C 15"), Repeat(kPushZero, 5500), Hex("00")}),
                      0},
        MalformedCase{"SkipCountPastTheBlock", Hex("8D 01 00 05 00"), 0},
        MalformedCase{"SkipCountGrowsPast8Bits",
                      Cat({Hex("8D 01 00 80"), Repeat(Hex("5B"), 128), Hex("00")}), 0},
        MalformedCase{"TryShorterThanItsSizes", Hex("8F 04 00 00 01 00 01 00"), 0}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace orvkit::tools
