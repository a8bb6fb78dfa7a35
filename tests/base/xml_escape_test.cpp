// Texts written into XML: which bytes a document declaring UTF-8 can hold at all, and the escapes
// of attribute values that must read back unchanged.
#include "base/xml_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace orvkit::base {
namespace {

// Two things are asked of a text: that its bytes are well-formed UTF-8, and that each character is
// one XML 1.0 allows. U+0001 passes the first and fails the second.
TEST(XmlText, AcceptsOnlyWellFormedUtf8OfXmlCharacters)
{
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The refused sequences sit just past a limit. C0 AF would decode to 2F, a slash that needs
    // one byte; ED A0 80 gives D800, the first surrogate; F4 90 80 80 gives 110000, one above the
    // highest character. The text with a zero byte needs its length, or it would end at the zero.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with the three allowed controls", "a b\t\n\rz~\x7f", true},
        {"two-byte e acute", "caf\xC3\xA9", true},
        {"three-byte euro sign", "\xE2\x82\xAC", true},
        {"four-byte character", "\xF0\x9F\x98\x80", true},
        {"replacement character U+FFFD", "\xEF\xBF\xBD", true},
        {"highest character U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"Latin-1 e acute alone", "caf\xE9", false},
        {"lead byte at the end", "ab\xC3", false},
        {"continuation byte alone", "\x80", false},
        {"two-byte overlong slash", "\xC0\xAF", false},
        {"three-byte overlong slash", "\xE0\x80\xAF", false},
        {"four-byte overlong", "\xF0\x8F\xBF\xBF", false},
        {"surrogate U+D800", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"lead byte followed by ASCII", "\xE2\x82x", false},
        {"control U+0001", "a\x01", false},
        {"zero byte", std::string("a\0b", 3), false},
        {"escape U+001B", "\x1b", false},
        {"noncharacter U+FFFE", "\xEF\xBF\xBE", false},
        {"noncharacter U+FFFF", "\xEF\xBF\xBF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsXmlText(c.text), c.accepted) << c.what;
}

// An XML reader turns a raw tab or line feed in an attribute into a space, so the attribute form
// writes them as character references. A raw carriage return would be read as a line feed even in
// element text, so both forms escape it. The single quote stays, which suits only values in double
// quotes.
TEST(XmlEscape, AttributeValuesKeepTheirBlanksAndMarkup)
{
    struct Case {
        std::string text;
        std::string attribute;  // AppendXmlAttributeEscaped
        std::string plain;      // XmlEscaped
    };
    const Case cases[] = {
        {"Lake", "Lake", "Lake"},
        {"R&D <1> \"q\" 'a'", "R&amp;D &lt;1&gt; &quot;q&quot; 'a'",
         "R&amp;D &lt;1&gt; &quot;q&quot; 'a'"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d", "a\tb\nc&#13;d"},
        {"&&", "&amp;&amp;", "&amp;&amp;"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // Starting from a text that is not empty shows that the function appends and keeps what
        // was there.
        std::string attribute = "x=";
        AppendXmlAttributeEscaped(attribute, c.text);
        EXPECT_EQ(attribute, "x=" + c.attribute) << c.text;
        EXPECT_EQ(XmlEscaped(c.text), c.plain) << c.text;
    }
}

}  // namespace
}  // namespace orvkit::base
