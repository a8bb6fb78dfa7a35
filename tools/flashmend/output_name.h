#pragma once
// The name flashmend writes its conversion under, beside the input.

#include <optional>
#include <string>

namespace orvkit::tools {

// The input path with its last three characters replaced by "swf"; nothing when the path is
// shorter than that or the replaced characters would include a folder separator.
std::optional<std::string> OutputName(const std::string& input);

}  // namespace orvkit::tools
