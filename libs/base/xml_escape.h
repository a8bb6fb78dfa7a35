// Texts made safe to stand inside an XML attribute value or element written by the suite.
#ifndef ORVKIT_BASE_XML_ESCAPE_H
#define ORVKIT_BASE_XML_ESCAPE_H

#include <string>
#include <string_view>

namespace orvkit::base {

// Appends the text with '&', '<', '>' and '"' written as entity references; every other byte
// passes unchanged.
void AppendXmlEscaped(std::string& out, std::string_view text);
std::string XmlEscaped(std::string_view text);

}  // namespace orvkit::base

#endif
