#include "description_document.h"

#include <tinyxml.h>

#include <optional>

namespace orvkit::tools {
namespace {

// Descriptions nest about nine elements deep. The parser recurses once per level, so a hostile
// file nesting far deeper would exhaust the stack; such files are refused before parsing.
constexpr int kMaxDepth = 256;

// The element depth that the text reaches, by its tags; comments, declarations, CDATA sections
// and quoted attribute values are stepped over. Nothing when an end tag closes no element: such
// a text is no document, and counting on below zero would let later levels pass unseen.
std::optional<int> NestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            const std::size_t end = text.find("-->", at + 4);
            at = end == std::string_view::npos ? text.size() : end + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = text.find("]]>", at + 9);
            at = end == std::string_view::npos ? text.size() : end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t end = text.find('>', at + 2);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (rest.starts_with("</")) {
            if (depth == 0)
                return std::nullopt;
            --depth;
            at += 2;
        } else {
            // A start tag: find its end outside quoted values; "/>" closes it at once.
            std::size_t i = at + 1;
            char quote = 0;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool empty = i < text.size() && text[i - 1] == '/';
            if (!empty && ++depth > deepest)
                deepest = depth;
            at = i;
        }
    }
    return deepest;
}

}  // namespace

std::string NormalizedText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text.push_back(bytes[i]);
            continue;
        }
        text.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return text;
}

bool ParseDescription(const std::string& text, TiXmlDocument& document, std::string& why)
{
    const std::optional<int> depth = NestingDepth(text);
    if (!depth) {
        why = "an end tag closes no element";
        return false;
    }
    if (*depth > kMaxDepth) {
        why = "elements nest deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        why = "line " + std::to_string(document.ErrorRow()) + ": " + document.ErrorDesc();
        return false;
    }
    return true;
}

}  // namespace orvkit::tools
