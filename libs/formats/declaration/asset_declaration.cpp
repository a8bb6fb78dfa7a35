/*
 * Writes a declaration as text in three steps that the caller must keep in order: the head opens
 * the root element, any number of entries follow, and the end closes it.
 */
#include "formats/declaration/asset_declaration.h"

#include "base/xml_escape.h"

#include <string>

namespace orvkit::formats {

void WriteDeclarationHead(base::TextOut& out, std::string_view xmlDeclaration)
{
    out << xmlDeclaration << "\n"
        << "<AssetDeclaration xmlns=\"" << AssetDeclarationNamespace << "\" xmlns:xsi=\""
        << XmlSchemaInstanceNamespace << "\">\n";
}

void WriteDeclarationEntry(base::TextOut& out, std::string_view indent, std::string_view element,
                           std::initializer_list<XmlAttribute> attributes, TagEnd end)
{
    std::string line(indent);
    line += '<';
    line += element;
    for (const XmlAttribute& attribute : attributes) {
        line += ' ';
        line += attribute.name;
        line += "=\"";
        // Only values are escaped; element and attribute names go out as given, so they must
        // already be valid XML names.
        base::AppendXmlAttributeEscaped(line, attribute.value);
        line += '"';
    }
    line += end == TagEnd::Spaced ? " />\n" : "/>\n";
    out << line;
}

void WriteDeclarationEnd(base::TextOut& out)
{
    out << "</AssetDeclaration>\n";
}

}  // namespace orvkit::formats
