// Loading the XML movie description byte for byte: 8-bit texts pass through unchanged whatever
// the declaration says.
#ifndef QELBUILD_DESCRIPTION_DOCUMENT_H
#define QELBUILD_DESCRIPTION_DOCUMENT_H

#include <string>
#include <string_view>

class TiXmlDocument;

namespace orvkit::tools {

// The text as the parser is given it: a leading UTF-8 byte-order mark dropped, every carriage
// return and line feed pair and every lone carriage return made a line feed.
std::string NormalizedText(std::string_view bytes);

// Parses the text into the document without any character-set conversion; false with a reason
// when it is not well-formed or nests deeper than any description does.
bool ParseDescription(const std::string& text, TiXmlDocument& document, std::string& why);

}  // namespace orvkit::tools

#endif
