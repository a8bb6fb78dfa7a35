// Texts made safe to stand inside an XML attribute value or element written by the suite.
#ifndef ORVKIT_BASE_XML_ESCAPE_H
#define ORVKIT_BASE_XML_ESCAPE_H

#include <string>
#include <string_view>

namespace orvkit::base {

// Appends the text with '&', '<', '>' and '"' written as entity references, and a carriage return
// as a character reference, which a parser keeps where it turns a carriage return standing in the
// text into a line feed; every other byte passes unchanged.
void AppendXmlEscaped(std::string& out, std::string_view text);
std::string XmlEscaped(std::string_view text);
// Whether AppendXmlEscaped changes the text.
bool NeedsXmlEscape(std::string_view text);

// The same for an attribute value that must read back byte for byte: a parser turns a tab, line
// feed or carriage return standing in an attribute into a blank, so these are written as
// character references as well.
void AppendXmlAttributeEscaped(std::string& out, std::string_view text);

// True when the bytes are UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF) of
// characters that an XML 1.0 document can hold: tab, line feed, carriage return and everything
// from U+0020 up except U+FFFE and U+FFFF. Any other text cannot be written into a document that
// declares UTF-8, escaped or not.
bool IsXmlText(std::string_view text);

}  // namespace orvkit::base

#endif
