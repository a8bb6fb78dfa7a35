#pragma once
// Action-level cases with their bytes worked out by hand, shared by the converter tests and
// the program that hands their conversions to the independent SWF parser.

#include <string>
#include <vector>

#include "swf_builder.h"

namespace orvkit::tools {

// One action: its input record and the bytes it becomes (no constant pool in force).
struct RewriteCase {
    std::string name;
    Bytes input;
    Bytes output;
};
const std::vector<RewriteCase>& RewriteCases();

// One block: prefix bytes of the enclosing record, the input actions, the converted block.
struct BlockCase {
    std::string name;
    Bytes prefix;
    Bytes input;
    Bytes output;
};
const std::vector<BlockCase>& BlockCases();

}  // namespace orvkit::tools
