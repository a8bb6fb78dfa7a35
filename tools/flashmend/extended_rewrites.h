#pragma once
// The extended opcodes that are rewritten as standard SWF actions, one row per opcode.

#include <cstdint>
#include <string_view>

namespace orvkit::tools {

enum class Operand {
    None,         // the whole action is its opcode byte
    Byte,         // 16-bit length 1, then one byte
    Word,         // 16-bit length 2, then two bytes
    Long,         // 16-bit length 4, then four bytes
    Text,         // 16-bit length n, then a text of n bytes with its terminating zero
    GlobalIndex,  // no operand: pushes the constant-pool index of "_global"
};

// Output = push head, the operand bytes, push tail, then the one-byte actions. A push of a
// text writes its own head (ActionPush, length n + 1, type string) before the text.
struct ExtendedRewrite {
    uint8_t opcode;
    std::string_view name;
    Operand operand;
    std::string_view pushHead;
    std::string_view pushTail;
    std::string_view actions;
};

// The row for `opcode`, or null when the opcode is copied as it stands.
const ExtendedRewrite* FindExtendedRewrite(uint8_t opcode);

// The push of "_global" as a literal text, with ActionGetVariable, for when no constant pool
// in force holds it at an index that an 8-bit constant can name.
inline constexpr std::string_view kPushGlobalLiteral{"\x96\x09\x00\x00_global\x00\x1C", 13};

}  // namespace orvkit::tools
