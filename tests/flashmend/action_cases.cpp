/*
 * Holds two tables of input bytes and the bytes their conversion must give, one for single actions
 * and one for whole blocks. Each table is built on the first call of its function and handed out
 * by reference from then on. The tests compare against the rows and the corpus program writes them
 * out as movies, so a changed row changes both. A row's name becomes part of a test name, so it
 * must be unique in its table and hold only letters, digits and underscores.
 */
#include "action_cases.h"

namespace flashmend::test {

// An action code from 80 up is followed by a two-byte length, low byte first, and then its
// operand. A push (96) puts a type byte before the value, so its length is one more than that of
// the text it takes over: the 300-byte text has length 2C 01 and its push 2D 01. Narrow integers
// are widened with zeros and not with their sign: FF in ZelPushByte becomes FF 00 00 00, which is
// 255.
const std::vector<RewriteCase>& RewriteCases() {
  // The row for 71 relies on no pool being in force: the name then goes out as a text, and 1C
  // looks it up.
  static const std::vector<RewriteCase> cases = {
      {"ZelPushZero", Hex("59"), Hex("96 09 00 06 00 00 00 00 00 00 00 00")},
      {"ZelPushOne", Hex("5A"), Hex("96 05 00 07 01 00 00 00")},
      {"ZelCallFunctionPop", Hex("5B"), Hex("3D 17")},
      {"ZelCAllMethodPop", Hex("5D"), Hex("52 17")},
      {"ZelCallMethod", Hex("5E"), Hex("52")},
      {"ZelPushThis", Hex("70"), Hex("96 06 00 00 74 68 69 73 00 1C")},
      {"ZelPushGlobalWithoutPool", Hex("71"), Hex("96 09 00 00 5F 67 6C 6F 62 61 6C 00 1C")},
      {"ZelZeroVariable", Hex("72"), Hex("96 09 00 06 00 00 00 00 00 00 00 00 1D")},
      {"ZelPushTrue", Hex("73"), Hex("96 02 00 05 01")},
      {"ZelPushFalse", Hex("74"), Hex("96 02 00 05 00")},
      {"ZelPushNull", Hex("75"), Hex("96 01 00 02")},
      {"ZelPushUndefined", Hex("76"), Hex("96 01 00 03")},
      {"ZelPushString", Hex("A1 03 00 61 62 00"), Hex("96 04 00 00 61 62 00")},
      {"ZelPushStringOf300Bytes", Cat({Hex("A1 2C 01"), Repeat(Hex("61"), 299), Hex("00")}),
       Cat({Hex("96 2D 01 00"), Repeat(Hex("61"), 299), Hex("00")})},
      {"ZelPushConstant", Hex("A2 01 00 07"), Hex("96 02 00 08 07")},
      {"ZelPushWordConstant", Hex("A3 02 00 34 12"), Hex("96 03 00 09 34 12")},
      {"ZelGetStringVar", Hex("A4 02 00 78 00"), Hex("96 03 00 00 78 00 1C")},
      {"ZelGetStringMember", Hex("A5 02 00 78 00"), Hex("96 03 00 00 78 00 4E")},
      {"ZelSetStringVar", Hex("A6 02 00 78 00"), Hex("96 03 00 00 78 00 1D")},
      {"ZelSetStringMember", Hex("A7 02 00 78 00"), Hex("96 03 00 00 78 00 4F")},
      {"ZelPushValueOfVar", Hex("AE 01 00 05"), Hex("96 02 00 08 05 1C")},
      {"ZelGetNamedMember", Hex("AF 01 00 05"), Hex("96 02 00 08 05 4E")},
      {"ZelCallNamedFunctionPop", Hex("B0 01 00 05"), Hex("96 02 00 08 05 3D 17")},
      {"ZelCallNamedFunction", Hex("B1 01 00 05"), Hex("96 02 00 08 05 3D")},
      {"ZelCallNamedMethodPop", Hex("B2 01 00 05"), Hex("96 02 00 08 05 52 17")},
      {"ZelCallNamedMethod", Hex("B3 01 00 05"), Hex("96 02 00 08 05 52")},
      {"ZelPushFloat", Hex("B4 04 00 00 00 80 3F"), Hex("96 05 00 01 00 00 80 3F")},
      {"ZelPushByte", Hex("B5 01 00 FF"), Hex("96 05 00 07 FF 00 00 00")},
      {"ZelPushShort", Hex("B6 02 00 FF FF"), Hex("96 05 00 07 FF FF 00 00")},
      {"ZelPushLong", Hex("B7 04 00 78 56 34 12"), Hex("96 05 00 07 78 56 34 12")},
      {"ZelPushRegister", Hex("B9 01 00 03"), Hex("96 02 00 04 03")},
      // Copied as they stand.
      {"ZelUnknownAction56", Hex("56"), Hex("56")},
      {"ZelUnknownAction58", Hex("58"), Hex("58")},
      {"ZelCallFunction", Hex("5C"), Hex("5C")},
      {"ZelBranchIfFalse", Hex("B8 02 00 05 00"), Hex("B8 02 00 05 00")},
      {"ActionPush", Hex("96 02 00 08 01"), Hex("96 02 00 08 01")},
      {"ActionConstantPool", Hex("88 05 00 01 00 61 62 00"), Hex("88 05 00 01 00 61 62 00")},
      {"ActionEnd", Hex("00"), Hex("00")},
  };
  return cases;
}

// The rows show which fields must follow when actions grow. A branch offset counts from the end of
// the branch record: in BackwardIfToPushTrue FA FF is -6, from 6 back to 0; the push then takes 5
// bytes instead of 1, so the offset becomes -10, F6 FF. Function, with and try sizes count bytes,
// while 8A and 8D count actions: 72 becomes a push and 1D, so the count in
// WaitForFrameOverTwoActions goes from 1 to 2.
const std::vector<BlockCase>& BlockCases() {
  // 5A grows from 1 byte to these 8, so a recomputed offset or size rises by 7 for each one it
  // spans.
  const Bytes pushOne = Hex("96 05 00 07 01 00 00 00");
  // Nested sizes grow together: in NestedFunctions the inner body goes from 1 to 8 bytes and the
  // outer from 11 to 18, which is the 9-byte inner record, those 8 and the 3E. The record length
  // 06 stays, since a body lies behind its record. The offset in a B8 record is copied unchanged,
  // even across a 5A that grows.
  static const std::vector<BlockCase> cases = {
      {"OnlyActionEnd", {}, Hex("00"), Hex("00")},
      {"ForwardJumpOverPushOneToActionEnd", {}, Hex("99 02 00 01 00 5A 00"),
       Cat({Hex("99 02 00 08 00"), pushOne, Hex("00")})},
      {"ForwardJumpOfZero", {}, Hex("99 02 00 00 00 00"), Hex("99 02 00 00 00 00")},
      {"BackwardIfToPushTrue", {}, Hex("73 9D 02 00 FA FF 00"), Hex("96 02 00 05 01 9D 02 00 F6 FF 00")},
      {"BackwardJumpOverRewrites", {}, Hex("5A 73 5A 99 02 00 F8 FF 00"),
       Cat({pushOne, Hex("96 02 00 05 01"), pushOne, Hex("99 02 00 E6 FF 00")})},
      {"TwoBranchesToOneAction", {}, Hex("99 02 00 06 00 9D 02 00 01 00 5A 00"),
       Cat({Hex("99 02 00 0D 00 9D 02 00 08 00"), pushOne, Hex("00")})},
      {"JumpToBlockEnd", {}, Hex("99 02 00 02 00 5A 00"), Cat({Hex("99 02 00 09 00"), pushOne, Hex("00")})},
      {"DefineFunctionPushThisReturn", {}, Hex("9B 06 00 66 00 00 00 02 00 70 3E 00"),
       Hex("9B 06 00 66 00 00 00 0B 00 96 06 00 00 74 68 69 73 00 1C 3E 00")},
      {"DefineFunction2TwoParameters", {},
       Hex("8E 0F 00 67 00 02 00 03 00 00 01 61 00 02 62 00 05 00 B9 01 00 01 3E 00"),
       Hex("8E 0F 00 67 00 02 00 03 00 00 01 61 00 02 62 00 06 00 96 02 00 04 01 3E 00")},
      {"NestedFunctions", {}, Hex("9B 06 00 66 00 00 00 0B 00 9B 06 00 67 00 00 00 01 00 5A 3E 00"),
       Cat({Hex("9B 06 00 66 00 00 00 12 00 9B 06 00 67 00 00 00 08 00"), pushOne, Hex("3E 00")})},
      {"FunctionWithEmptyBody", {}, Hex("9B 06 00 66 00 00 00 00 00 00"), Hex("9B 06 00 66 00 00 00 00 00 00")},
      {"WithAroundRewrites", {}, Hex("94 02 00 02 00 5A 5A 00"), Cat({Hex("94 02 00 10 00"), pushOne, pushOne, Hex("00")})},
      {"TryCatchFinallyAroundRewrites", {}, Hex("8F 09 00 00 01 00 01 00 01 00 65 00 73 74 75 00"),
       Hex("8F 09 00 00 05 00 05 00 04 00 65 00 96 02 00 05 01 96 02 00 05 00 96 01 00 02 00")},
      {"WaitForFrameOverTwoActions", {}, Hex("8A 03 00 01 00 01 72 00"),
       Hex("8A 03 00 01 00 02 96 09 00 06 00 00 00 00 00 00 00 00 1D 00")},
      {"WaitForFrame2OverThreeActions", {}, Hex("8D 01 00 02 5B 5A 00"), Cat({Hex("8D 01 00 03 3D 17"), pushOne, Hex("00")})},
      {"BranchIfFalseKeepsItsOffset", {}, Hex("B8 02 00 01 00 5A 00"), Cat({Hex("B8 02 00 01 00"), pushOne, Hex("00")})},
      // The prefix counts in every block position, so the fixed fields land behind it.
      {"SpriteIdentifierPrefix", Hex("07 00"), Hex("99 02 00 01 00 5A 00"),
       Cat({Hex("07 00 99 02 00 08 00"), pushOne, Hex("00")})},
      {"KeyCodePrefix", Hex("41"), Hex("9B 06 00 66 00 00 00 02 00 70 3E 00"),
       Hex("41 9B 06 00 66 00 00 00 0B 00 96 06 00 00 74 68 69 73 00 1C 3E 00")},
      {"ConditionPrefix", Hex("08 00"), Hex("73 9D 02 00 FA FF 00"), Hex("08 00 96 02 00 05 01 9D 02 00 F6 FF 00")},
  };
  return cases;
}

}  // namespace flashmend::test
