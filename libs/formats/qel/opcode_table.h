// The opcode table of the Qel byte code: one row per opcode from 0x00 to 0xB9, in opcode order,
// each with the public enumerator that names it (where the library names it), its operand form
// and its printed name. The printed names are the dump's texts as they stand, misspellings
// included (0x33, 0x5D); opcodes above 0xB9 carry no operands and no name. The rows are checked
// at compile time against the public enum, and flashmend checks its rewrite table against them.
#ifndef ORVKIT_FORMATS_QEL_OPCODE_TABLE_H
#define ORVKIT_FORMATS_QEL_OPCODE_TABLE_H

#include "formats/qel/action_table.h"
#include "orvkit/orvkit.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace orvkit::formats {

// Answers two questions about an opcode byte, how its operands are laid out and what text names
// it, by direct indexing instead of a search. OpcodeForm() and OpcodeName() use the byte itself as
// the index into kOpcodes, which is right only while row n describes opcode n; the two static
// assertions hold the table to that, one for the number of rows and one for their order. The rows
// are aggregates filled by position, so the order of the three fields is part of the table's
// layout. Everything is constexpr and nothing changes at run time, so lookups share no mutable
// state.
struct OpcodeRow {
    // Repeats the row's own index as an enum value. The two lookup functions do not read it,
    // because they go by index; it is there so that RowsInOpcodeOrder() has something to compare
    // with the position, and so that a row can be recognised by its enumerator when the table is
    // edited.
    action_type opcode;
    // Tells a reader of the byte code how to take the operands apart. Several opcodes share one
    // form: the frame jump 0x81, the register store 0x87, 0x94, the branches 0x99, 0x9D and 0xB8,
    // and 0x9F are all AlignedNumber, so a change in how that form is read reaches every one of
    // them. No check in this header covers the form, so a wrong one compiles.
    ActionForm form;
    // Views a string literal, which lives as long as the program, so a name may be kept without
    // copying it and a row never owns memory. The text is written separately from the enumerator
    // beside it and nothing here compares the two; changing one does not change the other.
    std::string_view name;
};

// An opcode that the public enum does not name.
constexpr action_type Opcode(std::uint8_t value)
{
    // The cast lets a row hold a number that has no enumerator, so that unnamed opcodes still fill
    // their place and the rows after them keep their index. Opcode(0x57), for example, becomes the
    // value 87 and has to stand at kOpcodes[87]. The cast does not test whether the number has a
    // name: using it for a named opcode would compile and pass the order check as well.
    return static_cast<action_type>(value);
}

// Indexed by opcode: kOpcodes[0x17] is the ActionPop row and kOpcodes[0x96] the ActionPushData row
// with the form PushTable. To give an unnamed opcode a name, replace its row where it stands;
// inserting a row instead would shift all that follow. Up to 0x80 the rows have the form None, and
// 0x81 is the first with another. The array takes its length from the rows, so a lost row shortens
// it silently until the assertion below counts them. Being inline, the table is one object shared
// by all sources that include the header.
inline constexpr OpcodeRow kOpcodes[] = {
    {action_type::ActionEnd, ActionForm::None, "ActionEnd"},
    {Opcode(0x01), ActionForm::None, ""},
    {Opcode(0x02), ActionForm::None, ""},
    {Opcode(0x03), ActionForm::None, ""},
    {action_type::ActionNextFrame, ActionForm::None, "ActionNextFrame"},
    {action_type::ActionPrevFrame, ActionForm::None, "ActionPrevFrame"},
    {action_type::ActionPlay, ActionForm::None, "ActionPlay"},
    {action_type::ActionStop, ActionForm::None, "ActionStop"},
    {action_type::ActionToggleQuality, ActionForm::None, "ActionToggleQuality"},
    {action_type::ActionStopSounds, ActionForm::None, "ActionStopSounds"},
    {action_type::ActionAdd, ActionForm::None, "ActionAdd"},
    {action_type::ActionSubtract, ActionForm::None, "ActionSubtract"},
    {action_type::ActionMultiply, ActionForm::None, "ActionMultiply"},
    {action_type::ActionDivide, ActionForm::None, "ActionDivide"},
    {action_type::ActionEqual, ActionForm::None, "ActionEqual"},
    {action_type::ActionLessThan, ActionForm::None, "ActionLessThan"},
    {action_type::ActionLogicalAnd, ActionForm::None, "ActionLogicalAnd"},
    {action_type::ActionLogicalOr, ActionForm::None, "ActionLogicalOr"},
    {action_type::ActionLogicalNot, ActionForm::None, "ActionLogicalNot"},
    {action_type::ActionStringEq, ActionForm::None, "ActionStringEq"},
    {action_type::ActionStringLength, ActionForm::None, "ActionStringLength"},
    {action_type::ActionSubString, ActionForm::None, "ActionSubString"},
    {Opcode(0x16), ActionForm::None, ""},
    {action_type::ActionPop, ActionForm::None, "ActionPop"},
    {action_type::ActionInt, ActionForm::None, "ActionInt"},
    {Opcode(0x19), ActionForm::None, ""},
    {Opcode(0x1A), ActionForm::None, ""},
    {Opcode(0x1B), ActionForm::None, ""},
    {action_type::ActionGetVariable, ActionForm::None, "ActionGetVariable"},
    {action_type::ActionSetVariable, ActionForm::None, "ActionSetVariable"},
    {Opcode(0x1E), ActionForm::None, ""},
    {Opcode(0x1F), ActionForm::None, ""},
    {action_type::ActionSetTargetExpression, ActionForm::None, "ActionSetTargetExpression"},
    {action_type::ActionStringConcat, ActionForm::None, "ActionStringConcat"},
    {action_type::ActionGetProperty, ActionForm::None, "ActionGetProperty"},
    {action_type::ActionSetProperty, ActionForm::None, "ActionSetProperty"},
    {action_type::ActionDuplicateClip, ActionForm::None, "ActionDuplicateClip"},
    {action_type::ActionRemoveClip, ActionForm::None, "ActionRemoveClip"},
    {action_type::ActionTrace, ActionForm::None, "ActionTrace"},
    {action_type::ActionStartDrag, ActionForm::None, "ActionStartDrag"},
    {action_type::ActionStopDrag, ActionForm::None, "ActionStopDrag"},
    {action_type::ActionStringCompare, ActionForm::None, "ActionStringCompare"},
    {action_type::ActionThrow, ActionForm::None, "ActionThrow"},
    {action_type::ActionCastOp, ActionForm::None, "ActionCastOp"},
    {action_type::ActionImplementsOp, ActionForm::None, "ActionImplementsOp"},
    {Opcode(0x2D), ActionForm::None, ""},
    {Opcode(0x2E), ActionForm::None, ""},
    {Opcode(0x2F), ActionForm::None, ""},
    {action_type::ActionRandom, ActionForm::None, "ActionRandom"},
    {action_type::ActionMBLength, ActionForm::None, "ActionMBLength"},
    {action_type::ActionOrd, ActionForm::None, "ActionOrd"},
    {action_type::AcrionChr, ActionForm::None, "AcrionChr"},
    {action_type::ActionGetTimer, ActionForm::None, "ActionGetTimer"},
    {action_type::ActionMBSubString, ActionForm::None, "ActionMBSubString"},
    {action_type::ActionMBOrd, ActionForm::None, "ActionMBOrd"},
    {action_type::ActionMBChr, ActionForm::None, "ActionMBChr"},
    {Opcode(0x38), ActionForm::None, ""},
    {Opcode(0x39), ActionForm::None, ""},
    {action_type::ActionDelete, ActionForm::None, "ActionDelete"},
    {action_type::ActionDelete2, ActionForm::None, "ActionDelete2"},
    {action_type::ActionDefineLocal, ActionForm::None, "ActionDefineLocal"},
    {action_type::ActionCallFunction, ActionForm::None, "ActionCallFunction"},
    {action_type::ActionReturn, ActionForm::None, "ActionReturn"},
    {action_type::ActionModulo, ActionForm::None, "ActionModulo"},
    {action_type::ActionNew, ActionForm::None, "ActionNew"},
    {action_type::ActionVar, ActionForm::None, "ActionVar"},
    {action_type::ActionInitArray, ActionForm::None, "ActionInitArray"},
    {action_type::ActionInitObject, ActionForm::None, "ActionInitObject"},
    {action_type::ActionTypeOf, ActionForm::None, "ActionTypeOf"},
    {action_type::ActionTargetPath, ActionForm::None, "ActionTargetPath"},
    {action_type::ActionEnumerate, ActionForm::None, "ActionEnumerate"},
    {action_type::ActionNewAdd, ActionForm::None, "ActionNewAdd"},
    {action_type::ActionNewLessThan, ActionForm::None, "ActionNewLessThan"},
    {action_type::ActionNewEquals, ActionForm::None, "ActionNewEquals"},
    {action_type::ActionToNumber, ActionForm::None, "ActionToNumber"},
    {action_type::ActionToString, ActionForm::None, "ActionToString"},
    {action_type::ActionDup, ActionForm::None, "ActionDup"},
    {action_type::ActionSwap, ActionForm::None, "ActionSwap"},
    {action_type::ActionGetMember, ActionForm::None, "ActionGetMember"},
    {action_type::ActionSetMember, ActionForm::None, "ActionSetMember"},
    {action_type::ActionIncrement, ActionForm::None, "ActionIncrement"},
    {action_type::ActionDecrement, ActionForm::None, "ActionDecrement"},
    {action_type::ActionCallMethod, ActionForm::None, "ActionCallMethod"},
    {action_type::ActionNewMethod, ActionForm::None, "ActionNewMethod"},
    {action_type::ActionInstanceOf, ActionForm::None, "ActionInstanceOf"},
    {action_type::ActionEnum2, ActionForm::None, "ActionEnum2"},
    {action_type::ZelUnknownAction56, ActionForm::None, "ZelUnknownAction56"},
    {Opcode(0x57), ActionForm::None, ""},
    {action_type::ZelUnknownAction58, ActionForm::None, "ZelUnknownAction58"},
    {action_type::ZelPushZero, ActionForm::None, "ZelPushZero"},
    {action_type::ZelPushOne, ActionForm::None, "ZelPushOne"},
    {action_type::ZelCallFunctionPop, ActionForm::None, "ZelCallFunctionPop"},
    {action_type::ZelCallFunction, ActionForm::None, "ZelCallFunction"},
    {action_type::ZelCAllMethodPop, ActionForm::None, "ZelCAllMethodPop"},
    {action_type::ZelCallMethod, ActionForm::None, "ZelCallMethod"},
    {Opcode(0x5F), ActionForm::None, ""},
    {action_type::ActionBitwiseAnd, ActionForm::None, "ActionBitwiseAnd"},
    {action_type::ActionBitwiseOr, ActionForm::None, "ActionBitwiseOr"},
    {action_type::ActionBitwiseXor, ActionForm::None, "ActionBitwiseXor"},
    {action_type::ActionShiftLeft, ActionForm::None, "ActionShiftLeft"},
    {action_type::ActionShiftRight, ActionForm::None, "ActionShiftRight"},
    {action_type::ActionShiftRight2, ActionForm::None, "ActionShiftRight2"},
    {action_type::ActionStrictEq, ActionForm::None, "ActionStrictEq"},
    {action_type::ActionGreater, ActionForm::None, "ActionGreater"},
    {action_type::ActionStringGreater, ActionForm::None, "ActionStringGreater"},
    {action_type::ActionExtends, ActionForm::None, "ActionExtends"},
    {Opcode(0x6A), ActionForm::None, ""},
    {Opcode(0x6B), ActionForm::None, ""},
    {Opcode(0x6C), ActionForm::None, ""},
    {Opcode(0x6D), ActionForm::None, ""},
    {Opcode(0x6E), ActionForm::None, ""},
    {Opcode(0x6F), ActionForm::None, ""},
    {action_type::ZelPushThis, ActionForm::None, "ZelPushThis"},
    {action_type::ZelPushGlobal, ActionForm::None, "ZelPushGlobal"},
    {action_type::ZelZeroVariable, ActionForm::None, "ZelZeroVariable"},
    {action_type::ZelPushTrue, ActionForm::None, "ZelPushTrue"},
    {action_type::ZelPushFalse, ActionForm::None, "ZelPushFalse"},
    {action_type::ZelPushNull, ActionForm::None, "ZelPushNull"},
    {action_type::ZelPushUndefined, ActionForm::None, "ZelPushUndefined"},
    {Opcode(0x77), ActionForm::None, ""},
    {Opcode(0x78), ActionForm::None, ""},
    {Opcode(0x79), ActionForm::None, ""},
    {Opcode(0x7A), ActionForm::None, ""},
    {Opcode(0x7B), ActionForm::None, ""},
    {Opcode(0x7C), ActionForm::None, ""},
    {Opcode(0x7D), ActionForm::None, ""},
    {Opcode(0x7E), ActionForm::None, ""},
    {Opcode(0x7F), ActionForm::None, ""},
    {Opcode(0x80), ActionForm::None, ""},
    {action_type::ActionGotoFrame, ActionForm::AlignedNumber, "ActionGotoFrame"},
    {Opcode(0x82), ActionForm::None, ""},
    {action_type::ActionGetURL, ActionForm::AddressAndTarget, "ActionGetURL"},
    {Opcode(0x84), ActionForm::None, ""},
    {Opcode(0x85), ActionForm::None, ""},
    {Opcode(0x86), ActionForm::None, ""},
    {action_type::ActionSetRegister, ActionForm::AlignedNumber, "ActionSetRegister"},
    {action_type::ActionConstantPool, ActionForm::ConstantPool, "ActionConstantPool"},
    {Opcode(0x89), ActionForm::None, ""},
    {action_type::ActionWaitForFrame, ActionForm::None, "ActionWaitForFrame"},
    {action_type::ActionSetTarget, ActionForm::Text, "ActionSetTarget"},
    {action_type::ActionGotoLabel, ActionForm::Text, "ActionGotoLabel"},
    {action_type::ActionWaitForFrameExpression, ActionForm::None, "ActionWaitForFrameExpression"},
    {action_type::ActionDefineFunction2, ActionForm::Function2, "ActionDefineFunction2"},
    {action_type::ActionTry, ActionForm::FiveWords, "ActionTry"},
    {Opcode(0x90), ActionForm::None, ""},
    {Opcode(0x91), ActionForm::None, ""},
    {Opcode(0x92), ActionForm::None, ""},
    {Opcode(0x93), ActionForm::None, ""},
    {action_type::ActionWith, ActionForm::AlignedNumber, "ActionWith"},
    {Opcode(0x95), ActionForm::None, ""},
    {action_type::ActionPushData, ActionForm::PushTable, "ActionPushData"},
    {Opcode(0x97), ActionForm::None, ""},
    {Opcode(0x98), ActionForm::None, ""},
    {action_type::ActionBranchAlways, ActionForm::AlignedNumber, "ActionBranchAlways"},
    {action_type::ActionGetURL2, ActionForm::None, "ActionGetURL2"},
    {action_type::ActionDefineFunction, ActionForm::Function, "ActionDefineFunction"},
    {Opcode(0x9C), ActionForm::None, ""},
    {action_type::ActionBranchIfTrue, ActionForm::AlignedNumber, "ActionBranchIfTrue"},
    {action_type::ActionCallFrame, ActionForm::None, "ActionCallFrame"},
    {action_type::ActionGotoExpression, ActionForm::AlignedNumber, "ActionGotoExpression"},
    {Opcode(0xA0), ActionForm::None, ""},
    {action_type::ZelPushString, ActionForm::Text, "ZelPushString"},
    {action_type::ZelPushConstant, ActionForm::Byte, "ZelPushConstant"},
    {action_type::ZelPushWordConstant, ActionForm::Short, "ZelPushWordConstant"},
    {action_type::ZelGetStringVar, ActionForm::Text, "ZelGetStringVar"},
    {action_type::ZelGetStringMember, ActionForm::Text, "ZelGetStringMember"},
    {action_type::ZelSetStringVar, ActionForm::Text, "ZelSetStringVar"},
    {action_type::ZelSetStringMember, ActionForm::Text, "ZelSetStringMember"},
    {Opcode(0xA8), ActionForm::None, ""},
    {Opcode(0xA9), ActionForm::None, ""},
    {Opcode(0xAA), ActionForm::None, ""},
    {Opcode(0xAB), ActionForm::None, ""},
    {Opcode(0xAC), ActionForm::None, ""},
    {Opcode(0xAD), ActionForm::None, ""},
    {action_type::ZelPushValueOfVar, ActionForm::Byte, "ZelPushValueOfVar"},
    {action_type::ZelGetNamedMember, ActionForm::Byte, "ZelGetNamedMember"},
    {action_type::ZelCallNamedFunctionPop, ActionForm::Byte, "ZelCallNamedFunctionPop"},
    {action_type::ZelCallNamedFunction, ActionForm::Byte, "ZelCallNamedFunction"},
    {action_type::ZelCallNamedMethodPop, ActionForm::Byte, "ZelCallNamedMethodPop"},
    {action_type::ZelCallNamedMethod, ActionForm::Byte, "ZelCallNamedMethod"},
    {action_type::ZelPushFloat, ActionForm::Float, "ZelPushFloat"},
    {action_type::ZelPushByte, ActionForm::Byte, "ZelPushByte"},
    {action_type::ZelPushShort, ActionForm::Short, "ZelPushShort"},
    {action_type::ZelPushLong, ActionForm::Long, "ZelPushLong"},
    {action_type::ZelBranchIfFalse, ActionForm::AlignedNumber, "ZelBranchIfFalse"},
    {action_type::ZelPushRegister, ActionForm::Byte, "ZelPushRegister"},
};
// With 0xB9 as the last opcode this asks for 0xB9 + 1 = 186 rows. The lookups test their argument
// against kLastNamedOpcode, not against the array's length, so a table one row short would let
// OpcodeForm(0xB9) read past its end. The order check cannot replace this one: it walks only the
// rows that exist, and a row missing at the very end would leave the others in order.
static_assert(std::size(kOpcodes) == kLastNamedOpcode + 1);

// Every row stands at the index of its opcode, so an enumerator whose value differs from the
// row it names fails here.
constexpr bool RowsInOpcodeOrder()
{
    // Runs over the rows actually present, so it stays inside the array even when the count is
    // wrong. Together with the count check it proves that each opcode from 0x00 to 0xB9 has
    // exactly one row: a repeated row would stand one place too late, and a dropped one would pull
    // its successor one place forward.
    for (std::size_t i = 0; i < std::size(kOpcodes); ++i) {
        // The enum value is cast to a plain number because it has to be compared with an index. If
        // the rows of ActionDup (0x4C) and ActionSwap (0x4D) changed places, the loop would meet
        // 0x4D at i = 0x4C and return false there. If the row for 0x57 were deleted, it would meet
        // 0x58 at i = 0x57.
        if (static_cast<std::uint32_t>(kOpcodes[i].opcode) != i)
            return false;
    }
    // Reached only when each row matched its index. This says nothing about forms and names: a row
    // with the right opcode but another opcode's form or text passes too, so those two columns
    // need care when they are edited.
    return true;
}
// Evaluated by the compiler wherever the header is included, at no cost at run time. It has to
// follow the function's body, since a constexpr function can be used in a constant expression only
// after its definition. A changed value in the public enum stops the build here instead of making
// the lookups return a neighbour's row.
static_assert(RowsInOpcodeOrder());

// The operand form of an opcode; opcodes above 0xB9 carry no operands.
constexpr ActionForm OpcodeForm(std::uint8_t opcode)
{
    // A byte can go up to 255 while the table ends at 185, so the comparison must come before the
    // index; the conditional evaluates only the chosen side. Opcode 0x96 gives PushTable from its
    // row, whereas 0xBA, which is 186, skips the table and gives None. An unnamed opcode inside
    // the range is answered from its own row and needs no special case.
    return opcode <= kLastNamedOpcode ? kOpcodes[opcode].form : ActionForm::None;
}

// The printed name of an opcode up to 0xB9, at compile time.
constexpr std::string_view OpcodeName(std::uint8_t opcode)
{
    // Guarded in the same way as the form. 0x33 gives "AcrionChr" exactly as the row spells it,
    // while 0xFF gives a default-constructed view, whose size is 0 and whose data() is null;
    // callers should therefore go by the view's size and not hand data() to a function that
    // expects a C string.
    return opcode <= kLastNamedOpcode ? kOpcodes[opcode].name : std::string_view();
}

}  // namespace orvkit::formats

#endif
