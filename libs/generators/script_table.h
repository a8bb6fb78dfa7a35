// Scripts of the generated screens as tables: one row per action, in the order the action
// functions append them, with the byte position each one takes in its block.
#ifndef ORVKIT_GENERATORS_SCRIPT_TABLE_H
#define ORVKIT_GENERATORS_SCRIPT_TABLE_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orvkit::tools {

// How an action's operand is appended.
enum class Operand {
    None,          // AddAction
    Byte,          // AddByteAction: a constant index
    Int,           // AddIntAction: a branch distance or a frame
    Text,          // AddStringAction with the row's text
    Argument,      // AddStringAction with the text the script is encoded with
    ConstantPool,  // constants 0 to number - 1 into the block's table, then AddConstantPoolAction
};

struct ScriptAction {
    std::uint32_t position;  // where the action starts in its block
    action_type type;
    Operand operand = Operand::None;
    std::int32_t number = 0;
    std::string_view text = {};
};

using Script = std::span<const ScriptAction>;

void EncodeAction(const ScriptAction& action, ActionBytes& block, std::string_view argument);
// Every action of the script, into a fresh block.
void EncodeScript(Script script, ActionBytes& block, std::string_view argument = {});

}  // namespace orvkit::tools

#endif
