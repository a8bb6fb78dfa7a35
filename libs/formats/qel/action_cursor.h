// Stepping through one action block: each step decodes one action by its opcode's operand form,
// from the first action to the end action. Actions carry no length; an aligned form starts at the
// next multiple of 4 of the file offset (blocks start 4-aligned in the file, so this is also the
// alignment within the block).
#ifndef ORVKIT_FORMATS_QEL_ACTION_CURSOR_H
#define ORVKIT_FORMATS_QEL_ACTION_CURSOR_H

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/qel/action_table.h"
#include "formats/qel/qel_view.h"

namespace orvkit::formats {

struct Action {
    uint32_t position = 0;  // file offset of the opcode byte
    uint8_t opcode = 0;
    ActionForm form = ActionForm::None;
    int32_t number = 0;               // AlignedNumber, Long
    uint8_t byte = 0;                 // Byte
    uint16_t shortValue = 0;          // Short
    float floatValue = 0.0f;          // Float
    std::string_view text;            // Text; the address of AddressAndTarget; the function name
    std::string_view target;          // the target of AddressAndTarget
    uint32_t count = 0;               // entries of the constant table, push table or parameter list
    uint32_t table = 0;               // offset of that table or list, checked to hold count entries
    uint32_t flags = 0;               // Function2
    uint32_t size = 0;                // body size of both function forms
    std::array<uint32_t, 5> words{};  // FiveWords
};

// One parameter of a function definition; reg is 0 for the first function form.
struct FunctionParam {
    uint32_t reg;
    std::string_view name;
};

class ActionCursor {
public:
    ActionCursor(const QelView& qel, uint32_t block) : qel_(qel), cursor_(block) {}

    // Decodes the action at the cursor and moves past its operands. The caller stops after the
    // end action (opcode 0).
    Action Next();

private:
    const QelView& qel_;
    uint64_t cursor_;
};

// Entry i of the constant table (ConstantPool) or push table (PushTable) of an action.
uint32_t TableEntry(const QelView& qel, const Action& action, uint32_t i);

// Parameter i of a function definition of either form.
FunctionParam Parameter(const QelView& qel, const Action& action, uint32_t i);

}  // namespace orvkit::formats

#endif
