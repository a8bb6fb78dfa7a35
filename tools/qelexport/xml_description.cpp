// The document, frame-item and character elements of the description.
#include "xml_description.h"

#include "base/xml_escape.h"
#include "formats/description/description_names.h"

namespace orvkit::tools {

using base::AsDec;
using base::AsFixed;
using base::AsUnsigned;
using formats::FrameOwner;
namespace names = formats::description;

namespace {

// The indentation of frames and their items, which differs between the movie's frames and a
// sprite's, irregular places included.
struct FrameIndent {
    // The path-dependent prefixes are ready-made runs of tabs, so a method picks one by name and
    // does not compute a depth.
    std::string_view frames;       // <frames>
    std::string_view frame;        // <frame>
    std::string_view item;         // the item elements
    std::string_view inner;        // an item's actions, poname, clipactions, clipaction
    std::string_view clipActions;  // the actions of a clip event
    std::string_view clipClose;    // </clipaction>
    std::string_view initActions;  // the actions of an init action
};

// Entries follow the order of the fields. The <movie> element stands at one tab, so its <frames>
// starts at two, and each of frame, item, inner and clipActions adds one more.
constexpr FrameIndent kMovieFrames{"\t\t",         "\t\t\t",   "\t\t\t\t",  "\t\t\t\t\t",
                                   "\t\t\t\t\t\t", "\t\t\t\t", "\t\t\t\t\t"};
// The first five entries have one tab less than the movie's. The last two keep the movie's four
// and five tabs, so here the actions of an init action stand two levels below their item, where in
// the movie they stand one below.
constexpr FrameIndent kSpriteFrames{"\t",         "\t\t",     "\t\t\t",    "\t\t\t\t",
                                    "\t\t\t\t\t", "\t\t\t\t", "\t\t\t\t\t"};

// The result refers to one of the two constants above, so a caller may keep the reference for its
// whole run. An owner other than Movie gets the sprite's indentation.
const FrameIndent& IndentOf(FrameOwner owner)
{
    return owner == FrameOwner::Movie ? kMovieFrames : kSpriteFrames;
}

// A packed colour as four attributes, red from the top byte down to alpha.
struct SplitColor {
    uint32_t color;
};
base::TextOut& operator<<(base::TextOut& out, SplitColor split)
{
    // The shift binds tighter than the mask, and the top byte needs no mask because the value is
    // unsigned and 32 bits wide. For 0x80FF4010 red gets 0x80, green 0xFF, blue 0x40 and alpha
    // 0x10.
    const uint32_t c = split.color;
    return out << "red=\"" << AsUnsigned{c >> 24} << "\" green=\"" << AsUnsigned{c >> 16 & 0xFF}
               << "\" blue=\"" << AsUnsigned{c >> 8 & 0xFF} << "\" alpha=\"" << AsUnsigned{c & 0xFF}
               << '"';
}

// Wraps a rectangle so that it can stand in the middle of an output chain. It keeps only a
// reference, so it is meant to be made and written within one statement. No space is written
// before or after the attributes; the caller adds them.
struct BoundsAttributes {
    const formats::Bounds& b;
};
base::TextOut& operator<<(base::TextOut& out, BoundsAttributes bounds)
{
    const formats::Bounds& b = bounds.b;
    return out << "top=\"" << AsFixed{b.top} << "\" left=\"" << AsFixed{b.left} << "\" bottom=\""
               << AsFixed{b.bottom} << "\" right=\"" << AsFixed{b.right} << '"';
}

// Works as BoundsAttributes does, for the six matrix values that placements, button records and
// static texts have in common. Spaces around it are again the caller's part.
struct MatrixAttributes {
    const formats::Matrix& m;
};
base::TextOut& operator<<(base::TextOut& out, MatrixAttributes matrix)
{
    const formats::Matrix& m = matrix.m;
    return out << "rotm00=\"" << AsFixed{m.rotm00} << "\" rotm01=\"" << AsFixed{m.rotm01}
               << "\" rotm10=\"" << AsFixed{m.rotm10} << "\" rotm11=\"" << AsFixed{m.rotm11}
               << "\" tx=\"" << AsFixed{m.tx} << "\" ty=\"" << AsFixed{m.ty} << '"';
}

}  // namespace

// Strings taken from the movie, such as names, labels and texts, are written through this, as a
// quote in one of them would otherwise end its attribute early. Element names from the names
// namespace are streamed directly.
base::TextOut& operator<<(base::TextOut& out, Escaped escaped)
{
    // Most texts hold nothing to escape and go out as they are.
    if (!base::NeedsXmlEscape(escaped.text))
        return out << escaped.text;
    return out << base::XmlEscaped(escaped.text);
}

// Opens two elements that other methods close: BeginCharacters ends the movie element and
// EndCharacters the root. The document is well formed only if both are called later, even for a
// movie without characters. None of the head's values are written.
void XmlDescription::OnHead(const formats::MovieHead&)
{
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << '<' << names::RootElement << ">\n"
         << "\t<" << names::MovieElement << ">\n";
}

// The <imports> pair is written for an empty list too, unlike <frames>, which depends on its
// count.
void XmlDescription::OnImports(const std::vector<formats::Import>& imports)
{
    out_ << "\t\t<imports>\n";
    for (const formats::Import& import : imports) {
        out_ << "\t\t\t<import name=\"" << Escaped{import.name} << "\" movie=\""
             << Escaped{import.movie} << "\" character=\"" << AsDec{import.character} << "\" />\n";
    }
    out_ << "\t\t</imports>\n";
}

// As with the imports, an empty list still gives an opening and a closing tag.
void XmlDescription::OnExports(const std::vector<formats::Export>& exports)
{
    out_ << "\t\t<exports>\n";
    for (const formats::Export& e : exports) {
        out_ << "\t\t\t<export character=\"" << AsDec{e.character} << "\" name=\""
             << Escaped{e.name} << "\" />\n";
    }
    out_ << "\t\t</exports>\n";
}

// A count of zero writes no tag. EndFrames makes the same test on its own count, so both calls
// must get the same number or the tags do not pair up.
void XmlDescription::BeginFrames(uint32_t frameCount, FrameOwner owner)
{
    if (frameCount != 0)
        out_ << IndentOf(owner).frames << "<frames>\n";
}

void XmlDescription::BeginFrame(uint32_t index, FrameOwner owner)
{
    out_ << IndentOf(owner).frame << "<frame id=\"" << AsDec{index} << "\">\n";
}

// The block's lines get the inner prefix, one tab deeper than the element around them: five
// against four in the movie, four against three in a sprite.
void XmlDescription::OnActionItem(uint32_t block, FrameOwner owner)
{
    const FrameIndent& indent = IndentOf(owner);
    out_ << indent.item << '<' << names::ActionElement << ">\n";
    WriteActionsXml(block, indent.inner);
    out_ << indent.item << "</" << names::ActionElement << ">\n";
}

// Only the text and the frame number are written; the label's flags have no attribute.
void XmlDescription::OnFrameLabel(const formats::FrameLabel& label, FrameOwner owner)
{
    out_ << IndentOf(owner).item << '<' << names::FrameLabelElement << " label=\""
         << Escaped{label.label} << "\" frame=\"" << AsDec{label.frame} << "\" />\n";
}

void XmlDescription::OnPlaceObject(const formats::PlaceObject& place, FrameOwner owner)
{
    // Used for the item, its children and the clip events, so the whole element keeps to one
    // owner's indentation.
    const FrameIndent& indent = IndentOf(owner);
    // Every attribute is written whatever the flags say, so a reader must consult flags to learn
    // which values count. The element is left open here and gets its own end tag below even when
    // it has no children.
    out_ << indent.item << '<' << names::PlaceObjectElement << " flags=\"" << AsDec{place.flags}
         << "\" depth=\"" << AsDec{place.depth} << "\" character=\"" << AsDec{place.character}
         << "\" " << MatrixAttributes{place.matrix} << ' ' << SplitColor{place.color} << " ratio=\""
         << AsFixed{place.ratio} << "\" clipdepth=\"" << AsDec{place.clipdepth} << "\" unknown=\""
         << AsDec{place.unknown} << "\">\n";
    // The test is for presence and not for length: a name that is present but empty gives name="".
    if (place.name)
        out_ << indent.inner << "<poname name=\"" << Escaped{*place.name} << "\" />\n";
    // A list that is present but empty still writes the <clipactions> pair.
    if (place.clipActions) {
        out_ << indent.inner << "<clipactions>\n";
        for (const formats::ClipAction& clip : *place.clipActions) {
            // The event's tag stands at the same depth as the <clipactions> around it, not one
            // deeper.
            out_ << indent.inner << "<clipaction flags=\"" << AsDec{clip.flags} << "\" flags2=\""
                 << AsDec{clip.flags2} << "\">\n";
            WriteActionsXml(clip.block, indent.clipActions);
            // Closing needs its own prefix because it does not match the opening tag in the
            // movie's frames: five tabs there, four here. In a sprite both have four.
            out_ << indent.clipClose << "</clipaction>\n";
        }
        out_ << indent.inner << "</clipactions>\n";
    }
    out_ << indent.item << "</" << names::PlaceObjectElement << ">\n";
}

void XmlDescription::OnRemoveObject(uint32_t depth, FrameOwner owner)
{
    out_ << IndentOf(owner).item << '<' << names::RemoveObjectElement << " depth=\"" << AsDec{depth}
         << "\" />\n";
}

// The colour goes out as one packed number, not split into the four attributes that placements and
// edit texts use.
void XmlDescription::OnBackgroundColor(uint32_t color, FrameOwner owner)
{
    out_ << IndentOf(owner).item << '<' << names::BackgroundElement << " color=\"" << AsDec{color}
         << "\" />\n";
}

void XmlDescription::OnInitAction(uint32_t sprite, uint32_t block, FrameOwner owner)
{
    // The actions below take initActions and not inner, since the two differ in a sprite: five
    // tabs against four.
    const FrameIndent& indent = IndentOf(owner);
    out_ << indent.item << '<' << names::InitActionElement << " sprite=\"" << AsDec{sprite}
         << "\">\n";
    WriteActionsXml(block, indent.initActions);
    out_ << indent.item << "</" << names::InitActionElement << ">\n";
}

void XmlDescription::EndFrame(uint32_t, FrameOwner owner)
{
    out_ << IndentOf(owner).frame << "</frame>\n";
}

// Must mirror BeginFrames, with the same count and owner.
void XmlDescription::EndFrames(uint32_t frameCount, FrameOwner owner)
{
    if (frameCount != 0)
        out_ << IndentOf(owner).frames << "</frames>\n";
}

// Writes no opening tag of its own: the characters are siblings of the movie element, directly
// under the root, which is why their elements start at one tab.
void XmlDescription::BeginCharacters()
{
    out_ << "\t</" << names::MovieElement << ">\n";
}

// The spaces around the equals sign are allowed in XML, so a parser reads this id like the others,
// but a plain text search for id=" misses it.
void XmlDescription::OnEmptySlot(uint32_t slot)
{
    out_ << "\t<" << names::EmptyElement << " id = \"" << AsDec{slot} << "\" />\n";
}

// Leaves a line with a single tab where an element would be. Neither the slot nor the kind is
// recorded, so such a character shows only as a gap in the ids.
void XmlDescription::OnOtherKind(uint32_t, uint32_t)
{
    out_ << "\t\n";
}

// The geometry is given by number alone; the geometry file itself is not read here.
void XmlDescription::OnShape(uint32_t slot, const formats::Shape& shape)
{
    out_ << "\t<" << names::ShapeElement << " id=\"" << AsDec{slot} << "\" "
         << BoundsAttributes{shape.bounds} << " geometry=\"" << AsDec{shape.geometry} << "\" />\n";
}

void XmlDescription::OnEditText(uint32_t slot, const formats::EditText& edit)
{
    out_ << "\t<" << names::EditTextElement << " id=\"" << AsDec{slot} << "\" "
         << BoundsAttributes{edit.bounds} << " font=\"" << AsDec{edit.font} << "\" alignment=\""
         << AsDec{edit.alignment} << "\" " << SplitColor{edit.color} << " height=\""
         << AsFixed{edit.height} << "\" readonly=\"" << AsDec{edit.readonly} << "\" multiline=\""
         << AsDec{edit.multiline} << "\" wordwrap=\"" << AsDec{edit.wordwrap} << "\">\n";
    // Both children depend on presence, so an edit text without either still has an opening and a
    // closing tag with nothing between.
    if (edit.text)
        out_ << "\t\t<ettext text=\"" << Escaped{*edit.text} << "\" />\n";
    if (edit.variable)
        out_ << "\t\t<etvar variable=\"" << Escaped{*edit.variable} << "\" />\n";
    out_ << "\t</" << names::EditTextElement << ">\n";
}

void XmlDescription::OnFont(uint32_t slot, const formats::Font& font)
{
    out_ << "\t<" << names::FontElement << " id=\"" << AsDec{slot} << "\" name=\""
         << Escaped{font.name} << "\">\n";
    // Without glyphs the <glyphs> element is left out altogether, while the font element keeps its
    // separate end tag.
    if (!font.glyphs.empty()) {
        out_ << "\t\t<glyphs>\n";
        for (uint32_t glyph : font.glyphs)
            out_ << "\t\t\t<glyph id=\"" << AsDec{glyph} << "\" />\n";
        out_ << "\t\t</glyphs>\n";
    }
    out_ << "\t</" << names::FontElement << ">\n";
}

void XmlDescription::OnButton(uint32_t slot, const formats::Button& button)
{
    out_ << "\t<" << names::ButtonElement << " id=\"" << AsDec{slot} << "\" "
         << BoundsAttributes{button.bounds} << ">\n";
    // The triangle list decides for both lists, as the vertices serve only as the corners that
    // triangles refer to.
    if (!button.triangles.empty()) {
        out_ << "\t\t<vertexes>\n";
        // The order must be kept: v1, v2 and v3 below are positions in this list, so sorting or
        // dropping a vertex would change the triangles.
        for (const formats::ButtonVertex& v : button.vertices) {
            out_ << "\t\t\t<vertex x=\"" << AsFixed{v.x} << "\" y=\"" << AsFixed{v.y} << "\" />\n";
        }
        out_ << "\t\t</vertexes>\n"
             << "\t\t<triangles>\n";
        for (const formats::ButtonTriangle& t : button.triangles) {
            out_ << "\t\t\t<triangle v1=\"" << AsDec{t.v1} << "\" v2=\"" << AsDec{t.v2}
                 << "\" v3=\"" << AsDec{t.v3} << "\" />\n";
        }
        out_ << "\t\t</triangles>\n";
    }
    if (!button.records.empty()) {
        out_ << "\t\t<buttonrecords>\n";
        // Flags, character, depth and matrix are written; the record's colour and its u1 to u4
        // have no attributes.
        for (const formats::ButtonRecord& r : button.records) {
            out_ << "\t\t\t<buttonrecord flags=\"" << AsDec{r.flags} << "\" character=\""
                 << AsDec{r.character} << "\" depth=\"" << AsDec{r.depth} << "\" "
                 << MatrixAttributes{r.matrix} << " />\n";
        }
        out_ << "\t\t</buttonrecords>\n";
    }
    if (!button.actions.empty()) {
        out_ << "\t\t<buttonactions>\n";
        for (const formats::ButtonAction& action : button.actions) {
            out_ << "\t\t\t<buttonaction flags=\"" << AsDec{action.flags} << "\">\n";
            // A fixed prefix of four tabs will do, since a button lies outside the frames and its
            // depth does not depend on an owner.
            WriteActionsXml(action.block, "\t\t\t\t");
            out_ << "\t\t\t</buttonaction>\n";
        }
        out_ << "\t\t</buttonactions>\n";
    }
    out_ << "\t</" << names::ButtonElement << ">\n";
}

// The frame count is not needed here, as BeginFrames receives it. The sprite's <frames> then
// stands at one tab, level with this tag.
void XmlDescription::BeginSprite(uint32_t slot, uint32_t)
{
    out_ << "\t<" << names::SpriteElement << " id=\"" << AsDec{slot} << "\" >\n";
}

void XmlDescription::EndSprite(uint32_t)
{
    out_ << "\t</" << names::SpriteElement << ">\n";
}

// Writes the image's number only, without looking it up in the image map.
void XmlDescription::OnImage(uint32_t slot, const formats::Image& image)
{
    out_ << "\t<" << names::ImageElement << " id=\"" << AsDec{slot} << "\" image=\""
         << AsDec{image.image} << "\" />\n";
}

void XmlDescription::OnMorph(uint32_t slot, const formats::Morph& morph)
{
    out_ << "\t<" << names::MorphElement << " id=\"" << AsDec{slot} << "\" start=\""
         << AsDec{morph.start} << "\" end=\"" << AsDec{morph.end} << "\" />\n";
}

void XmlDescription::OnStaticText(uint32_t slot, const formats::StaticText& text)
{
    out_ << "\t<" << names::StaticTextElement << " id=\"" << AsDec{slot} << "\" "
         << BoundsAttributes{text.bounds} << ' ' << MatrixAttributes{text.matrix} << " >\n";
    // The records, each record and its <glyphs> all stand at two tabs, so the nesting shows in the
    // tags and not in the indentation.
    if (!text.records.empty()) {
        out_ << "\t\t<records>\n";
        for (const formats::TextRecord& r : text.records) {
            out_ << "\t\t<record font=\"" << AsDec{r.font} << "\" red=\"" << AsFixed{r.red}
                 << "\" green=\"" << AsFixed{r.green} << "\" blue=\"" << AsFixed{r.blue}
                 << "\" alpha=\"" << AsFixed{r.alpha} << "\" u1=\"" << AsFixed{r.u1} << "\" u2=\""
                 << AsFixed{r.u2} << "\" u3=\"" << AsFixed{r.u3} << "\" u4=\"" << AsFixed{r.u4}
                 << "\" tx=\"" << AsFixed{r.tx} << "\" ty=\"" << AsFixed{r.ty} << "\" height=\""
                 << AsFixed{r.height} << "\">\n";
            if (!r.glyphs.empty()) {
                out_ << "\t\t<glyphs>\n";
                for (const formats::TextGlyph& g : r.glyphs) {
                    // The conversion works modulo 2 to the 32nd, so a negative advance would keep
                    // its bit pattern: -1 reaches AsDec as 0xFFFFFFFF.
                    out_ << "\t\t\t<glyph index=\"" << AsDec{g.index} << "\" advance=\""
                         << AsDec{uint32_t(g.advance)} << "\" />\n";
                }
                out_ << "\t\t</glyphs>\n";
            }
            out_ << "\t\t</record>\n";
        }
        out_ << "\t\t</records>\n";
    }
    out_ << "\t</" << names::StaticTextElement << ">\n";
}

// Ends the root that OnHead opened, so nothing may be written after it. The output is not flushed
// here; that is left to the owner of out_.
void XmlDescription::EndCharacters()
{
    out_ << "</" << names::RootElement << ">\n";
}

}  // namespace orvkit::tools
