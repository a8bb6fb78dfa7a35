// The scripts of both screens, encoded through the action functions and compared with the bytes
// worked out by hand from their tables; the table's position column against the encoder's.
#include "converters/test_support.h"
#include "generators/minimap_movie.h"
#include "generators/mission_select_movie.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orvkit::tools {
namespace {

// One script, the text handed to its encoding, and what the block must hold afterwards. The bytes
// are hex with blanks for reading, strings lists the texts in the order of their slots, and
// constantCount is 0 for a script without a constant pool.
struct ScriptCase {
    const char* name;
    Script script;
    const char* argument;
    const char* bytes;  // slots zero
    std::vector<std::string> strings;
    std::uint32_t constantCount;
};

std::vector<ScriptCase> Cases()
{
    // The four-byte operands in these scripts start at a multiple of 4, so the zeros after an
    // opcode vary with its position. In reveal, 9d stands at 42: one zero fills 43, the distance 9
    // fills 44 to 47, and 48 + 9 = 57 is the closing 00.
    return {
        {"hide",
         HideScript,
         "",
         "a4000000 00000000 a1000000 00000000 744f00",
         {"PreLoadButtons", "_visible"},
         0},
        {"navigation",
         NavigationScript,
         "",
         "88000000 08000000 00000000 a200a201 3c70ae03 4912129d 07000000 a200ae04 af051dae "
         "04af06a2 0747ae00 4726ae00 9f000000 01000000 00",
         {},
         8},
        {"trace",
         TraceScript,
         " In: _buttons",
         "a4000000 00000000 a5000000 00000000 a1000000 00000000 47260700",
         {"_parent", "_name", " In: _buttons"},
         0},
        {"position",
         PositionScript,
         "RightCenter",
         "a1000000 00000000 a6000000 00000000 00",
         {"TextPosition", "RightCenter"},
         0},
        {"reveal",
         RevealScript,
         "",
         "a4000000 00000000 a1000000 00000000 744f59a4 00000000 a5000000 00000000 a1000000 "
         "00000000 52129d00 09000000 8c000000 00000000 0600",
         {"Text", "_visible", "_root", "Campaign", "IsMissionSummary", "_revealAll"},
         0},
        {"stop", StopScript, "", "0700", {}, 0},
        {"start-up",
         StartUpScript,
         "",
         "88000000 06000000 00000000 07ae0076 49129d00 10000000 a200731d 59ae01af 02b20399 "
         "01000000 0700",
         {},
         6},
        {"frame stop", FrameStopScript, "", "0700", {}, 0},
    };
}

TEST(ScriptTable, EveryScriptEncodesToItsHandWorkedBytes)
{
    for (const ScriptCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh block each time, since padding depends on how many bytes are already there.
        ActionBytes block;
        EncodeScript(c.script, block, c.argument);
        EXPECT_EQ(block.bytes, orvtest::FromHex(c.bytes));
        EXPECT_EQ(block.byteCount, block.bytes.size());
        std::vector<std::string> strings;
        for (const auto& string : block.strings)
            strings.push_back(string->text);
        EXPECT_EQ(strings, c.strings);
        EXPECT_EQ(block.stringCount, c.strings.size());
        EXPECT_EQ(block.constantCount, c.constantCount);
        // The pool must hold the indices from 0 up in order, so start-up expects 0 to 5 and the
        // scripts without a pool expect nothing.
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i < c.constantCount; ++i)
            indices.push_back(i);
        EXPECT_EQ(block.constants, indices);
    }
}

TEST(ScriptTable, EachActionStartsAtItsPositionAndEveryBranchLandsOnAnAction)
{
    for (const ScriptCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ActionBytes block;
        std::set<std::uint32_t> starts;
        std::vector<std::uint32_t> targets;
        for (const ScriptAction& action : c.script) {
            // Compared before encoding, because the opcode goes in first and its padding follows
            // it.
            EXPECT_EQ(block.byteCount, action.position) << "opcode " << int(action.type);
            starts.insert(block.byteCount);
            EncodeAction(action, block, c.argument);
            // Distances count from the end of the branch's operand, which is where byteCount
            // stands once the action is encoded. Start-up's second branch ends at 40 and goes 1
            // further, to 41.
            if (action.type == action_type::ActionBranchIfTrue ||
                action.type == action_type::ActionBranchAlways)
                targets.push_back(block.byteCount + static_cast<std::uint32_t>(action.number));
        }
        // Checked after the loop, because a forward branch names a position that is not yet in
        // starts when the branch is met.
        for (const std::uint32_t target : targets)
            EXPECT_TRUE(starts.count(target)) << "a branch to " << target;
        EXPECT_EQ(block.bytes.back(), 0) << "ends with the end action";
    }
}

}  // namespace
}  // namespace orvkit::tools
