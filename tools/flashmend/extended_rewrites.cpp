/*
 * Holds each extended opcode's replacement as ready bytes of standard actions and finds it by
 * opcode. The converter writes pushHead, the operand, pushTail, then actions: 0xB5 with operand 05
 * becomes 96 05 00 07 05 00 00 00, an integer push of 5. Text rows have no head, because their
 * push length depends on the text and is computed there. The sv suffix keeps the zero bytes inside
 * the literals, where a plain C string would end at the first.
 */
#include "extended_rewrites.h"

#include "formats/qel/opcode_table.h"

#include <array>

namespace orvkit::tools {
namespace {

using namespace std::string_view_literals;

// 96 is ActionPush with its 16-bit length and one item (type code, value); the push types are
// 0 string, 1 float, 2 null, 3 undefined, 4 register, 5 boolean, 6 double, 7 integer,
// 8 constant index of 8 bits, 9 constant index of 16 bits. The actions: 1C GetVariable,
// 1D SetVariable, 4E GetMember, 4F SetMember, 3D CallFunction, 52 CallMethod, 17 Pop.
constexpr ExtendedRewrite kRewrites[] = {
    {0x59, "ZelPushZero", Operand::None, "\x96\x09\x00\x06\x00\x00\x00\x00\x00\x00\x00\x00"sv, ""sv,
     ""sv},
    {0x5A, "ZelPushOne", Operand::None, "\x96\x05\x00\x07\x01\x00\x00\x00"sv, ""sv, ""sv},
    {0x5B, "ZelCallFunctionPop", Operand::None, ""sv, ""sv, "\x3D\x17"sv},
    {0x5D, "ZelCAllMethodPop", Operand::None, ""sv, ""sv, "\x52\x17"sv},
    {0x5E, "ZelCallMethod", Operand::None, ""sv, ""sv, "\x52"sv},
    {0x70, "ZelPushThis", Operand::None, "\x96\x06\x00\x00this\x00"sv, ""sv, "\x1C"sv},
    {0x71, "ZelPushGlobal", Operand::GlobalIndex, "\x96\x02\x00\x08"sv, ""sv, "\x1C"sv},
    {0x72, "ZelZeroVariable", Operand::None, "\x96\x09\x00\x06\x00\x00\x00\x00\x00\x00\x00\x00"sv,
     ""sv, "\x1D"sv},
    {0x73, "ZelPushTrue", Operand::None, "\x96\x02\x00\x05\x01"sv, ""sv, ""sv},
    {0x74, "ZelPushFalse", Operand::None, "\x96\x02\x00\x05\x00"sv, ""sv, ""sv},
    {0x75, "ZelPushNull", Operand::None, "\x96\x01\x00\x02"sv, ""sv, ""sv},
    {0x76, "ZelPushUndefined", Operand::None, "\x96\x01\x00\x03"sv, ""sv, ""sv},
    {0xA1, "ZelPushString", Operand::Text, ""sv, ""sv, ""sv},
    {0xA2, "ZelPushConstant", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, ""sv},
    {0xA3, "ZelPushWordConstant", Operand::Word, "\x96\x03\x00\x09"sv, ""sv, ""sv},
    {0xA4, "ZelGetStringVar", Operand::Text, ""sv, ""sv, "\x1C"sv},
    {0xA5, "ZelGetStringMember", Operand::Text, ""sv, ""sv, "\x4E"sv},
    {0xA6, "ZelSetStringVar", Operand::Text, ""sv, ""sv, "\x1D"sv},
    {0xA7, "ZelSetStringMember", Operand::Text, ""sv, ""sv, "\x4F"sv},
    {0xAE, "ZelPushValueOfVar", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x1C"sv},
    {0xAF, "ZelGetNamedMember", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x4E"sv},
    {0xB0, "ZelCallNamedFunctionPop", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x3D\x17"sv},
    {0xB1, "ZelCallNamedFunction", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x3D"sv},
    {0xB2, "ZelCallNamedMethodPop", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x52\x17"sv},
    {0xB3, "ZelCallNamedMethod", Operand::Byte, "\x96\x02\x00\x08"sv, ""sv, "\x52"sv},
    {0xB4, "ZelPushFloat", Operand::Long, "\x96\x05\x00\x01"sv, ""sv, ""sv},
    {0xB5, "ZelPushByte", Operand::Byte, "\x96\x05\x00\x07"sv, "\x00\x00\x00"sv, ""sv},
    {0xB6, "ZelPushShort", Operand::Word, "\x96\x05\x00\x07"sv, "\x00\x00"sv, ""sv},
    {0xB7, "ZelPushLong", Operand::Long, "\x96\x05\x00\x07"sv, ""sv, ""sv},
    {0xB9, "ZelPushRegister", Operand::Byte, "\x96\x02\x00\x04"sv, ""sv, ""sv},
};

// Every rewritten opcode is one of the Qel opcode table, under the same name.
constexpr bool RowsMatchTheOpcodeTable()
{
    for (const ExtendedRewrite& row : kRewrites) {
        if (formats::OpcodeName(row.opcode) != row.name)
            return false;
    }
    return true;
}
// Only opcode and name are compared, at compile time. The bytes are not: a push length must count
// type code, value and pushTail, and the converter joins the pieces unchecked into 16 bytes of
// head and 8 of tail. The longest head now is 0x72's, 12 + 1 bytes.
static_assert(RowsMatchTheOpcodeTable());

constexpr std::array<const ExtendedRewrite*, 256> IndexByOpcode()
{
    // The braces make every entry null, which is how an opcode without a row is told apart.
    std::array<const ExtendedRewrite*, 256> index{};
    // By reference, since the address kept must be that of the static row, not of a loop copy.
    for (const ExtendedRewrite& row : kRewrites)
        index[row.opcode] = &row;
    return index;
}

// Being constexpr, the index is ready before any dynamic initialization, which matters because the
// converter builds its kPlans from it at startup in another source file.
constexpr std::array<const ExtendedRewrite*, 256> kRewriteByOpcode = IndexByOpcode();

}  // namespace

// Null means a standard action, which the converter copies unchanged. A row lives as long as the
// program, so callers may keep the pointer.
const ExtendedRewrite* FindExtendedRewrite(uint8_t opcode)
{
    return kRewriteByOpcode[opcode];
}

}  // namespace orvkit::tools
