/*
 * Cuts a text at its first zero byte and returns its non-empty lines as views into the caller's
 * memory, which must outlive them.
 */
#include "base/text_lines.h"

#include <cstring>

namespace orvkit::base {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    if (text.empty())
        return {};  // and no search through the null data of an empty file's buffer
    if (const void* zero = std::memchr(text.data(), 0, text.size()))
        text =
            text.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        // In "a\r\nb" the stretch between carriage return and line feed is empty and is dropped
        // here, as blank lines are.
        if (stop > start)
            lines.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return lines;
}

}  // namespace orvkit::base
