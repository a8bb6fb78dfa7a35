// Reading attribute values of the XML movie description with the description's own number rules,
// independent of the locale and of the width of long.
#ifndef QELBUILD_ATTRIBUTE_READERS_H
#define QELBUILD_ATTRIBUTE_READERS_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class TiXmlElement;

namespace orvkit::tools {

// A description that cannot be built: a text that the movie needs is missing.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Blanks, an optional sign and decimal digits up to the first other character. A minus sign
// negates modulo 2^32, so every "%d" of the description reads back as the same 32 bits; a
// magnitude above 4294967295 gives 4294967295; no digits give 0.
uint32_t ParseUnsigned(std::string_view text);
// Blanks, an optional sign and decimal digits; wraps modulo 2^32.
int32_t ParseInteger(std::string_view text);
// Blanks, an optional sign, digits with an optional fraction and exponent, rounded to single
// precision (out of range gives an infinity or zero); no number gives 0.0.
float ParseFloat(std::string_view text);

// The readers of an element's attribute; an absent attribute gives 0.
uint32_t AttributeUnsigned(const TiXmlElement& element, const char* name);
int32_t AttributeInteger(const TiXmlElement& element, const char* name);
float AttributeFloat(const TiXmlElement& element, const char* name);

// The attribute's text, absent when the attribute is.
std::optional<std::string> AttributeText(const TiXmlElement& element, const char* name);
// A text that the movie needs; throws DescriptionError when it is missing.
std::string RequiredText(const TiXmlElement& element, const char* name);

}  // namespace orvkit::tools

#endif
