#include "base/xml_escape.h"

namespace orvkit::base {

void AppendXmlEscaped(std::string& out, std::string_view text)
{
    for (std::size_t special; (special = text.find_first_of("&<>\"")) != std::string_view::npos;) {
        out.append(text.substr(0, special));
        switch (text[special]) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        default:
            out.append("&quot;");
            break;
        }
        text.remove_prefix(special + 1);
    }
    out.append(text);
}

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text);
    return out;
}

}  // namespace orvkit::base
