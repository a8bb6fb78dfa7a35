// Splitting a text file that the game reads line by line.
#ifndef ORVKIT_BASE_TEXT_LINES_H
#define ORVKIT_BASE_TEXT_LINES_H

#include <string_view>
#include <vector>

namespace orvkit::base {

// The lines of a text, split at every carriage return and line feed; runs of them make no empty
// line. The text ends at its first zero byte.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace orvkit::base

#endif
