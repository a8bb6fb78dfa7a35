/*
 * Replaces the characters that XML markup or a parser's line-end handling would alter with
 * references, and checks whether a text can stand in an XML document at all. Both escaping
 * functions share AppendEscaped and differ only in the set of characters they pass. Escaping does
 * not validate: IsXmlText does that separately, decoding one UTF-8 character at a time.
 */
#include "base/xml_escape.h"

#include <cstdint>

namespace orvkit::base {

namespace {

void AppendEscaped(std::string& out, std::string_view text, std::string_view special)
{
    // Each round copies the stretch before the next special character, writes its reference and
    // drops both from text; the tail without any is appended after the loop.
    for (std::size_t at; (at = text.find_first_of(special)) != std::string_view::npos;) {
        out.append(text.substr(0, at));
        switch (text[at]) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\t':
            out.append("&#9;");
            break;
        case '\n':
            out.append("&#10;");
            break;
        // Only the carriage return gets here with the sets passed below. A character added to a
        // set needs a case of its own, or it would be written as a carriage return.
        default:
            out.append("&#13;");
            break;
        }
        text.remove_prefix(at + 1);
    }
    out.append(text);
}

// The character at the start of text and the number of its bytes; 0 bytes when they are no
// well-formed UTF-8.
struct Decoded {
    std::uint32_t character = 0;
    std::size_t length = 0;
};

// The text must not be empty, as its first byte is read before any length check.
Decoded DecodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // The lead byte's form gives the length, its payload bits and the least character that
    // needs that many bytes (a smaller one is an overlong form).
    struct Form {
        std::uint8_t mask, value, payload;
        std::size_t length;
        std::uint32_t least;
    };
    static constexpr Form forms[] = {
        {0xE0, 0xC0, 0x1F, 2, 0x80},
        {0xF0, 0xE0, 0x0F, 3, 0x800},
        {0xF8, 0xF0, 0x07, 4, 0x10000},
    };
    const Form* form = nullptr;
    for (const Form& f : forms)
        if ((lead & f.mask) == f.value)
            form = &f;
    // No form fits a stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up.
    if (form == nullptr)
        return {};
    const std::size_t length = form->length;
    const std::uint32_t least = form->least;
    std::uint32_t character = lead & form->payload;
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        character = (character << 6) | (byte(i) & 0x3F);
    }
    // C0 80 decodes to 0, below the least 0x80 for two bytes, and is refused as overlong.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    return {character, length};
}

bool IsXmlCharacter(std::uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// What AppendXmlEscaped writes as references.
constexpr std::string_view XmlSpecial = "&<>\"\r";

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, XmlSpecial);
}

bool NeedsXmlEscape(std::string_view text)
{
    return text.find_first_of(XmlSpecial) != std::string_view::npos;
}

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text);
    return out;
}

void AppendXmlAttributeEscaped(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, "&<>\"\t\n\r");
}

bool IsXmlText(std::string_view text)
{
    while (!text.empty()) {
        const Decoded decoded = DecodeUtf8(text);
        // A zero byte decodes with length 1, so it is the character test that refuses it.
        if (decoded.length == 0 || !IsXmlCharacter(decoded.character))
            return false;
        text.remove_prefix(decoded.length);
    }
    return true;
}

}  // namespace orvkit::base
