// Writing an asset declaration (.xml): the list of a mod's files and textures that the game's mod
// kit reads. Each program spells its own XML declaration line and entries; this writes them with
// the root element every declaration shares, and escapes the attribute values.
#ifndef ORVKIT_FORMATS_DECLARATION_ASSET_DECLARATION_H
#define ORVKIT_FORMATS_DECLARATION_ASSET_DECLARATION_H

#include "base/text_out.h"

#include <initializer_list>
#include <string_view>

namespace orvkit::formats {

// The default namespace of the root element, as the mod kit expects it.
inline constexpr std::string_view AssetDeclarationNamespace =
    "urn:orvane:mod-kit:asset-declaration";
inline constexpr std::string_view XmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";

struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

// How an entry's empty-element tag closes: " />" or "/>".
enum class TagEnd { Spaced, Tight };

// The XML declaration line as given, then the root element's start tag.
void WriteDeclarationHead(base::TextOut& out, std::string_view xmlDeclaration);
// One entry on a line of its own: indent, "<element", each attribute as ` name="value"`, the end.
void WriteDeclarationEntry(base::TextOut& out, std::string_view indent, std::string_view element,
                           std::initializer_list<XmlAttribute> attributes, TagEnd end);
// The root element's end tag.
void WriteDeclarationEnd(base::TextOut& out);

}  // namespace orvkit::formats

#endif
