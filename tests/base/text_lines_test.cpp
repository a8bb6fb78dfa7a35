// Line splitting: every mix of line ends, blank runs and a zero byte that ends the text.
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace orvkit::base {
namespace {

TEST(SplitLinesTest, SplitsAtEveryLineEndAndDropsEmptyLines)
{
    using Lines = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {std::string_view(), {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"\r\n\r\na\n\n\nb\r\r", {"a", "b"}},
        {" a \t\r\n", {" a \t"}},
        {std::string_view("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string_view("\0a", 2), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace orvkit::base
