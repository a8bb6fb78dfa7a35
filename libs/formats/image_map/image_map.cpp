/*
 * Parses an image map line by line: each line is tried as a link, then as a rectangle, and one
 * that fits neither is dropped without an error.
 */
#include "formats/image_map/image_map.h"

#include "base/text_lines.h"

namespace orvkit::formats {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Formatted input's "%d": blanks, an optional sign, at least one digit; wraps modulo 2^32.
bool ScanNumber(std::string_view line, std::size_t& at, int32_t& value)
{
    // Blanks passed here stay passed even when no digit follows, so a failed scan can still move
    // at.
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    std::size_t i = at;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    const std::size_t digits = i;
    uint32_t magnitude = 0;
    // Unsigned arithmetic keeps the wrap well defined: 4294967297 ends as 1.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        magnitude = magnitude * 10 + uint32_t(line[i++] - '0');
    if (i == digits)
        return false;
    value = int32_t(negative ? 0u - magnitude : magnitude);
    at = i;
    return true;
}

// A literal of a format: it must follow directly, with no blanks skipped.
bool ScanLiteral(std::string_view line, std::size_t& at, std::string_view literal)
{
    // at never exceeds the line's size, so substr cannot throw; at the end it gives an empty text,
    // which does not match.
    if (line.substr(at, literal.size()) != literal)
        return false;
    at += literal.size();
    return true;
}

}  // namespace

ImageMap ReadImageMap(std::string_view text)
{
    ImageMap map;
    for (std::string_view line : base::SplitLines(text)) {
        if (line.front() == ';')
            continue;
        std::size_t at = 0;
        int32_t image = 0, linked = 0;
        if (ScanNumber(line, at, image) && ScanLiteral(line, at, "->") &&
            ScanNumber(line, at, linked)) {
            // A repeated image number adds another entry, and text after the last number is
            // ignored: "7->3 x" links 7 to 3.
            map.links[image].push_back({image, linked});
            continue;
        }
        // The link attempt may have moved at past the first number, so the second format starts
        // over. "5=0 0 64 32" fails at "->" and is then read as image 5 with 0, 0, 64, 32.
        at = 0;
        ImageRect rect{};
        if (ScanNumber(line, at, rect.image) && ScanLiteral(line, at, "=") &&
            ScanNumber(line, at, rect.rect[0]) && ScanNumber(line, at, rect.rect[1]) &&
            ScanNumber(line, at, rect.rect[2]) && ScanNumber(line, at, rect.rect[3])) {
            map.rects[rect.image].push_back(rect);
        }
    }
    return map;
}

}  // namespace orvkit::formats
