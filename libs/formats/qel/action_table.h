// The action opcodes of the Qel byte code: the operand form and the printed name of every
// opcode, and the XML element that carries each form. One table, shared by the movie readers
// and by the compiler of the XML description.
#ifndef ORVKIT_FORMATS_QEL_ACTION_TABLE_H
#define ORVKIT_FORMATS_QEL_ACTION_TABLE_H

#include <cstdint>
#include <string_view>

namespace orvkit::formats {

enum class ActionForm {
    None,              // no operands
    AlignedNumber,     // pad, i32
    AddressAndTarget,  // pad, text slot, text slot
    ConstantPool,      // pad, u32 count, slot of the constant table
    Text,              // pad, text slot
    Function2,         // pad, name slot, count, flags, register list slot, size, two words
    FiveWords,         // pad, five u32 (the Try action)
    PushTable,         // pad, u32 count, slot of the push table
    Function,          // pad, name slot, count, name list slot, size, two words
    Byte,              // one byte
    Short,             // u16, unaligned
    Float,             // f32, unaligned
    Long,              // 32-bit value, unaligned
};

// Opcodes whose form has a single opcode; the XML elements of these forms carry no opcode.
inline constexpr uint8_t kActionEnd = 0x00;
inline constexpr uint8_t kActionGetURL = 0x83;
inline constexpr uint8_t kActionConstantPool = 0x88;
inline constexpr uint8_t kActionDefineFunction2 = 0x8E;
inline constexpr uint8_t kActionTry = 0x8F;
inline constexpr uint8_t kActionPushData = 0x96;
inline constexpr uint8_t kActionDefineFunction = 0x9B;

// The highest opcode with an entry in the name table.
inline constexpr unsigned kLastNamedOpcode = 0xB9;

ActionForm FormOf(uint8_t opcode);

// The printed name of an opcode up to 0xB9 (possibly empty); opcodes above have no entry.
bool HasActionName(uint8_t opcode);
std::string_view ActionName(uint8_t opcode);

// The element of the XML movie description that carries an action of the form.
std::string_view ElementOf(ActionForm form);

// The form whose element has this name, compared ignoring ASCII case; false when none has.
bool FormOfElement(std::string_view element, ActionForm& form);

}  // namespace orvkit::formats

#endif
