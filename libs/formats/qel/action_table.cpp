#include "formats/qel/action_table.h"

#include <cstddef>

#include "formats/qel/ascii.h"

namespace orvkit::formats {
namespace {

struct OpcodeRow {
    uint8_t opcode;
    ActionForm form;
    std::string_view name;
};

// One row per opcode from 0x00 to 0xB9, in opcode order. The names are the dump's texts as they
// stand, misspellings included (0x33, 0x5D); opcodes above 0xB9 carry no operands and no name.
constexpr OpcodeRow kOpcodes[] = {
    {0x00, ActionForm::None, "ActionEnd"},
    {0x01, ActionForm::None, ""},
    {0x02, ActionForm::None, ""},
    {0x03, ActionForm::None, ""},
    {0x04, ActionForm::None, "ActionNextFrame"},
    {0x05, ActionForm::None, "ActionPrevFrame"},
    {0x06, ActionForm::None, "ActionPlay"},
    {0x07, ActionForm::None, "ActionStop"},
    {0x08, ActionForm::None, "ActionToggleQuality"},
    {0x09, ActionForm::None, "ActionStopSounds"},
    {0x0A, ActionForm::None, "ActionAdd"},
    {0x0B, ActionForm::None, "ActionSubtract"},
    {0x0C, ActionForm::None, "ActionMultiply"},
    {0x0D, ActionForm::None, "ActionDivide"},
    {0x0E, ActionForm::None, "ActionEqual"},
    {0x0F, ActionForm::None, "ActionLessThan"},
    {0x10, ActionForm::None, "ActionLogicalAnd"},
    {0x11, ActionForm::None, "ActionLogicalOr"},
    {0x12, ActionForm::None, "ActionLogicalNot"},
    {0x13, ActionForm::None, "ActionStringEq"},
    {0x14, ActionForm::None, "ActionStringLength"},
    {0x15, ActionForm::None, "ActionSubString"},
    {0x16, ActionForm::None, ""},
    {0x17, ActionForm::None, "ActionPop"},
    {0x18, ActionForm::None, "ActionInt"},
    {0x19, ActionForm::None, ""},
    {0x1A, ActionForm::None, ""},
    {0x1B, ActionForm::None, ""},
    {0x1C, ActionForm::None, "ActionGetVariable"},
    {0x1D, ActionForm::None, "ActionSetVariable"},
    {0x1E, ActionForm::None, ""},
    {0x1F, ActionForm::None, ""},
    {0x20, ActionForm::None, "ActionSetTargetExpression"},
    {0x21, ActionForm::None, "ActionStringConcat"},
    {0x22, ActionForm::None, "ActionGetProperty"},
    {0x23, ActionForm::None, "ActionSetProperty"},
    {0x24, ActionForm::None, "ActionDuplicateClip"},
    {0x25, ActionForm::None, "ActionRemoveClip"},
    {0x26, ActionForm::None, "ActionTrace"},
    {0x27, ActionForm::None, "ActionStartDrag"},
    {0x28, ActionForm::None, "ActionStopDrag"},
    {0x29, ActionForm::None, "ActionStringCompare"},
    {0x2A, ActionForm::None, "ActionThrow"},
    {0x2B, ActionForm::None, "ActionCastOp"},
    {0x2C, ActionForm::None, "ActionImplementsOp"},
    {0x2D, ActionForm::None, ""},
    {0x2E, ActionForm::None, ""},
    {0x2F, ActionForm::None, ""},
    {0x30, ActionForm::None, "ActionRandom"},
    {0x31, ActionForm::None, "ActionMBLength"},
    {0x32, ActionForm::None, "ActionOrd"},
    {0x33, ActionForm::None, "AcrionChr"},
    {0x34, ActionForm::None, "ActionGetTimer"},
    {0x35, ActionForm::None, "ActionMBSubString"},
    {0x36, ActionForm::None, "ActionMBOrd"},
    {0x37, ActionForm::None, "ActionMBChr"},
    {0x38, ActionForm::None, ""},
    {0x39, ActionForm::None, ""},
    {0x3A, ActionForm::None, "ActionDelete"},
    {0x3B, ActionForm::None, "ActionDelete2"},
    {0x3C, ActionForm::None, "ActionDefineLocal"},
    {0x3D, ActionForm::None, "ActionCallFunction"},
    {0x3E, ActionForm::None, "ActionReturn"},
    {0x3F, ActionForm::None, "ActionModulo"},
    {0x40, ActionForm::None, "ActionNew"},
    {0x41, ActionForm::None, "ActionVar"},
    {0x42, ActionForm::None, "ActionInitArray"},
    {0x43, ActionForm::None, "ActionInitObject"},
    {0x44, ActionForm::None, "ActionTypeOf"},
    {0x45, ActionForm::None, "ActionTargetPath"},
    {0x46, ActionForm::None, "ActionEnumerate"},
    {0x47, ActionForm::None, "ActionNewAdd"},
    {0x48, ActionForm::None, "ActionNewLessThan"},
    {0x49, ActionForm::None, "ActionNewEquals"},
    {0x4A, ActionForm::None, "ActionToNumber"},
    {0x4B, ActionForm::None, "ActionToString"},
    {0x4C, ActionForm::None, "ActionDup"},
    {0x4D, ActionForm::None, "ActionSwap"},
    {0x4E, ActionForm::None, "ActionGetMember"},
    {0x4F, ActionForm::None, "ActionSetMember"},
    {0x50, ActionForm::None, "ActionIncrement"},
    {0x51, ActionForm::None, "ActionDecrement"},
    {0x52, ActionForm::None, "ActionCallMethod"},
    {0x53, ActionForm::None, "ActionNewMethod"},
    {0x54, ActionForm::None, "ActionInstanceOf"},
    {0x55, ActionForm::None, "ActionEnum2"},
    {0x56, ActionForm::None, "ZelUnknownAction56"},
    {0x57, ActionForm::None, ""},
    {0x58, ActionForm::None, "ZelUnknownAction58"},
    {0x59, ActionForm::None, "ZelPushZero"},
    {0x5A, ActionForm::None, "ZelPushOne"},
    {0x5B, ActionForm::None, "ZelCallFunctionPop"},
    {0x5C, ActionForm::None, "ZelCallFunction"},
    {0x5D, ActionForm::None, "ZelCAllMethodPop"},
    {0x5E, ActionForm::None, "ZelCallMethod"},
    {0x5F, ActionForm::None, ""},
    {0x60, ActionForm::None, "ActionBitwiseAnd"},
    {0x61, ActionForm::None, "ActionBitwiseOr"},
    {0x62, ActionForm::None, "ActionBitwiseXor"},
    {0x63, ActionForm::None, "ActionShiftLeft"},
    {0x64, ActionForm::None, "ActionShiftRight"},
    {0x65, ActionForm::None, "ActionShiftRight2"},
    {0x66, ActionForm::None, "ActionStrictEq"},
    {0x67, ActionForm::None, "ActionGreater"},
    {0x68, ActionForm::None, "ActionStringGreater"},
    {0x69, ActionForm::None, "ActionExtends"},
    {0x6A, ActionForm::None, ""},
    {0x6B, ActionForm::None, ""},
    {0x6C, ActionForm::None, ""},
    {0x6D, ActionForm::None, ""},
    {0x6E, ActionForm::None, ""},
    {0x6F, ActionForm::None, ""},
    {0x70, ActionForm::None, "ZelPushThis"},
    {0x71, ActionForm::None, "ZelPushGlobal"},
    {0x72, ActionForm::None, "ZelZeroVariable"},
    {0x73, ActionForm::None, "ZelPushTrue"},
    {0x74, ActionForm::None, "ZelPushFalse"},
    {0x75, ActionForm::None, "ZelPushNull"},
    {0x76, ActionForm::None, "ZelPushUndefined"},
    {0x77, ActionForm::None, ""},
    {0x78, ActionForm::None, ""},
    {0x79, ActionForm::None, ""},
    {0x7A, ActionForm::None, ""},
    {0x7B, ActionForm::None, ""},
    {0x7C, ActionForm::None, ""},
    {0x7D, ActionForm::None, ""},
    {0x7E, ActionForm::None, ""},
    {0x7F, ActionForm::None, ""},
    {0x80, ActionForm::None, ""},
    {0x81, ActionForm::AlignedNumber, "ActionGotoFrame"},
    {0x82, ActionForm::None, ""},
    {0x83, ActionForm::AddressAndTarget, "ActionGetURL"},
    {0x84, ActionForm::None, ""},
    {0x85, ActionForm::None, ""},
    {0x86, ActionForm::None, ""},
    {0x87, ActionForm::AlignedNumber, "ActionSetRegister"},
    {0x88, ActionForm::ConstantPool, "ActionConstantPool"},
    {0x89, ActionForm::None, ""},
    {0x8A, ActionForm::None, "ActionWaitForFrame"},
    {0x8B, ActionForm::Text, "ActionSetTarget"},
    {0x8C, ActionForm::Text, "ActionGotoLabel"},
    {0x8D, ActionForm::None, "ActionWaitForFrameExpression"},
    {0x8E, ActionForm::Function2, "ActionDefineFunction2"},
    {0x8F, ActionForm::FiveWords, "ActionTry"},
    {0x90, ActionForm::None, ""},
    {0x91, ActionForm::None, ""},
    {0x92, ActionForm::None, ""},
    {0x93, ActionForm::None, ""},
    {0x94, ActionForm::AlignedNumber, "ActionWith"},
    {0x95, ActionForm::None, ""},
    {0x96, ActionForm::PushTable, "ActionPushData"},
    {0x97, ActionForm::None, ""},
    {0x98, ActionForm::None, ""},
    {0x99, ActionForm::AlignedNumber, "ActionBranchAlways"},
    {0x9A, ActionForm::None, "ActionGetURL2"},
    {0x9B, ActionForm::Function, "ActionDefineFunction"},
    {0x9C, ActionForm::None, ""},
    {0x9D, ActionForm::AlignedNumber, "ActionBranchIfTrue"},
    {0x9E, ActionForm::None, "ActionCallFrame"},
    {0x9F, ActionForm::AlignedNumber, "ActionGotoExpression"},
    {0xA0, ActionForm::None, ""},
    {0xA1, ActionForm::Text, "ZelPushString"},
    {0xA2, ActionForm::Byte, "ZelPushConstant"},
    {0xA3, ActionForm::Short, "ZelPushWordConstant"},
    {0xA4, ActionForm::Text, "ZelGetStringVar"},
    {0xA5, ActionForm::Text, "ZelGetStringMember"},
    {0xA6, ActionForm::Text, "ZelSetStringVar"},
    {0xA7, ActionForm::Text, "ZelSetStringMember"},
    {0xA8, ActionForm::None, ""},
    {0xA9, ActionForm::None, ""},
    {0xAA, ActionForm::None, ""},
    {0xAB, ActionForm::None, ""},
    {0xAC, ActionForm::None, ""},
    {0xAD, ActionForm::None, ""},
    {0xAE, ActionForm::Byte, "ZelPushValueOfVar"},
    {0xAF, ActionForm::Byte, "ZelGetNamedMember"},
    {0xB0, ActionForm::Byte, "ZelCallNamedFunctionPop"},
    {0xB1, ActionForm::Byte, "ZelCallNamedFunction"},
    {0xB2, ActionForm::Byte, "ZelCallNamedMethodPop"},
    {0xB3, ActionForm::Byte, "ZelCallNamedMethod"},
    {0xB4, ActionForm::Float, "ZelPushFloat"},
    {0xB5, ActionForm::Byte, "ZelPushByte"},
    {0xB6, ActionForm::Short, "ZelPushShort"},
    {0xB7, ActionForm::Long, "ZelPushLong"},
    {0xB8, ActionForm::AlignedNumber, "ZelBranchIfFalse"},
    {0xB9, ActionForm::Byte, "ZelPushRegister"},
};
static_assert(std::size(kOpcodes) == kLastNamedOpcode + 1);

constexpr bool RowsInOpcodeOrder()
{
    for (std::size_t i = 0; i < std::size(kOpcodes); ++i) {
        if (kOpcodes[i].opcode != i)
            return false;
    }
    return true;
}
static_assert(RowsInOpcodeOrder());

struct FormRow {
    ActionForm form;
    std::string_view element;
};

constexpr FormRow kFormElements[] = {
    {ActionForm::None, "noarg"},
    {ActionForm::AlignedNumber, "goto"},
    {ActionForm::AddressAndTarget, "geturl"},
    {ActionForm::ConstantPool, "constantpool"},
    {ActionForm::Text, "string"},
    {ActionForm::Function2, "definefunction2"},
    {ActionForm::FiveWords, "try"},
    {ActionForm::PushTable, "pushdata"},
    {ActionForm::Function, "definefunction"},
    {ActionForm::Byte, "byte"},
    {ActionForm::Short, "short"},
    {ActionForm::Float, "float"},
    {ActionForm::Long, "long"},
};

}  // namespace

ActionForm FormOf(uint8_t opcode)
{
    return opcode <= kLastNamedOpcode ? kOpcodes[opcode].form : ActionForm::None;
}

bool HasActionName(uint8_t opcode)
{
    return opcode <= kLastNamedOpcode;
}

std::string_view ActionName(uint8_t opcode)
{
    return opcode <= kLastNamedOpcode ? kOpcodes[opcode].name : std::string_view();
}

std::string_view ElementOf(ActionForm form)
{
    for (const FormRow& row : kFormElements) {
        if (row.form == form)
            return row.element;
    }
    return {};
}

bool FormOfElement(std::string_view element, ActionForm& form)
{
    for (const FormRow& row : kFormElements) {
        if (EqualsIgnoringCase(row.element, element)) {
            form = row.form;
            return true;
        }
    }
    return false;
}

}  // namespace orvkit::formats
