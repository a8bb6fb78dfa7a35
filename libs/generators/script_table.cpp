/*
 * Appends script tables to an action block. EncodeScript walks a table in order, and EncodeAction
 * picks the library call that fits the operand; each Argument action of one script gets the same
 * text.
 */
#include "generators/script_table.h"

#include "formats/qel/movie_builder.h"

#include <string>

namespace orvkit::tools {

void EncodeAction(const ScriptAction& action, ActionBytes& block, std::string_view argument)
{
    switch (action.operand) {
    case Operand::None:
        AddAction(action.type, &block);
        break;
    case Operand::Byte:
        AddByteAction(action.type, &block, static_cast<unsigned char>(action.number));
        break;
    case Operand::Int:
        AddIntAction(action.type, &block, action.number);
        break;
    case Operand::Text:
        // A string_view need not end in a zero, so the copy supplies the one that c_str promises.
        AddStringAction(action.type, &block, std::string(action.text).c_str());
        break;
    case Operand::Argument:
        AddStringAction(action.type, &block, std::string(argument).c_str());
        break;
    case Operand::ConstantPool:
        // The constant indices go in first, 0 to 7 for a pool of 8, and the action then takes
        // their count.
        for (std::int32_t index = 0; index < action.number; ++index)
            formats::AddConstant(block, static_cast<std::uint32_t>(index));
        AddConstantPoolAction(action.type, &block, static_cast<unsigned int>(action.number));
        break;
    }
}

void EncodeScript(Script script, ActionBytes& block, std::string_view argument)
{
    for (const ScriptAction& action : script)
        EncodeAction(action, block, argument);
}

}  // namespace orvkit::tools
