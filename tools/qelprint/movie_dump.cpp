// The record lines of the dump.
#include "movie_dump.h"

#include <orvkit/orvkit.h>

#include "formats/geometry/geometry_file.h"

namespace orvkit::tools {

using base::AsDec;
using base::AsFixed;
using base::AsHex;
using formats::FrameOwner;

void MovieDump::OnHead(const formats::MovieHead& head)
{
    // This and the other texts of the dump go out raw, with no escaping, so a line break inside a
    // name also breaks the dump's line.
    out_ << "Movie Clip:\n"
         << "Screen Size " << AsDec{head.width} << ' ' << AsDec{head.height} << '\n'
         << "Unknown " << AsDec{head.unknown} << '\n';
}

// The heading is printed for an empty list too.
void MovieDump::OnImports(const std::vector<formats::Import>& imports)
{
    out_ << "Imports:\n";
    for (const formats::Import& import : imports) {
        out_ << "\tCharacter " << import.name << " imported from movie " << import.movie
             << " at position " << AsDec{import.character} << '\n';
    }
}

void MovieDump::OnExports(const std::vector<formats::Export>& exports)
{
    out_ << "Exports:\n";
    for (const formats::Export& e : exports) {
        out_ << "\tCharacter " << AsDec{e.character} << " exported as " << e.name << '\n';
    }
}

// The owner makes no difference: a sprite's frames are printed with the same indentation as the
// movie's.
void MovieDump::BeginFrame(uint32_t index, FrameOwner)
{
    out_ << "Frame " << AsDec{index} << ":\n";
}

// Works by exclusion: for the movie the answer is true before the kind is looked at, and for a
// sprite two kinds are turned away while others pass, kinds without a name here included.
bool MovieDump::ReadsItem(uint32_t kind, FrameOwner owner)
{
    // A sprite's frames show only actions, labels, placements and removals.
    return owner == FrameOwner::Movie || (kind != uint32_t(FrameItemKind::BackgroundColor) &&
                                          kind != uint32_t(FrameItemKind::InitAction));
}

// The actions are led by two tabs, one more than their heading.
void MovieDump::OnActionItem(uint32_t block, FrameOwner)
{
    out_ << "\tAction:\n";
    PrintActions(block, "\t\t");
}

void MovieDump::OnFrameLabel(const formats::FrameLabel& label, FrameOwner)
{
    out_ << "\tFrame Label:\n"
         << "\tLabel \"" << label.label << "\"\n"
         << "\tFlags " << AsHex{label.flags} << '\n'
         << "\tFrame " << AsDec{label.frame} << '\n';
}

void MovieDump::OnPlaceObject(const formats::PlaceObject& place, FrameOwner)
{
    // The flag lines from bit 7 down to bit 0 of the low byte.
    static constexpr std::string_view kFlagLines[8] = {
        "\tHas Clip Actions ",    "\tHas Clip Depth ", "\tHas Name ",      "\tHas Ratio ",
        "\tHas Color Transform ", "\tHas Matrix ",     "\tHas Character ", "\tMove ",
    };
    out_ << "\tPlace Object:\n";
    // The mask moves right from 0x80 to 0x01 in step with the table, so the order of the texts
    // must match the bits. Flags of 0x26 set bits 5, 2 and 1: name, matrix and character. Bits
    // above the low byte are not shown.
    for (int i = 0; i < 8; ++i)
        out_ << kFlagLines[i] << Flag(place.flags & (0x80u >> i)) << '\n';
    const formats::Matrix& m = place.matrix;
    // These values are printed whether or not their flag is set; only the name and the clip
    // actions below depend on being present.
    out_ << "\tDepth " << AsDec{place.depth} << '\n'
         << "\tCharacter " << AsDec{place.character} << '\n'
         << "\tRotate/Scale " << AsFixed{m.rotm00} << ' ' << AsFixed{m.rotm01} << ' '
         << AsFixed{m.rotm10} << ' ' << AsFixed{m.rotm11} << '\n'
         << "\tTranslate " << AsFixed{m.tx} << ' ' << AsFixed{m.ty} << '\n'
         << "\tColor Transform " << AsDec{place.color} << '\n'
         << "\tUnknown " << AsDec{place.unknown} << '\n'
         << "\tRatio " << AsFixed{place.ratio} << '\n';
    if (place.name)
        out_ << "\tName \"" << *place.name << "\"\n";
    out_ << "\tClip Depth " << AsDec{place.clipdepth} << '\n';
    if (place.clipActions) {
        out_ << "\tClip Actions:\n";
        for (const formats::ClipAction& clip : *place.clipActions) {
            // The event's flags stand at one tab, level with the heading, and only its actions go
            // deeper.
            out_ << "\tFlags " << AsHex{clip.flags} << '\n'
                 << "\tFlags2 " << AsHex{clip.flags2} << '\n';
            PrintActions(clip.block, "\t\t");
        }
    }
}

void MovieDump::OnRemoveObject(uint32_t depth, FrameOwner)
{
    out_ << "\tRemove Object:\n"
         << "\tDepth " << AsDec{depth} << '\n';
}

// Meant for the movie's frames, as ReadsItem answers false for this kind in a sprite. The same
// holds for OnInitAction.
void MovieDump::OnBackgroundColor(uint32_t color, FrameOwner)
{
    out_ << "\tBackground Color:\n"
         << "\tColor " << AsHex{color} << '\n';
}

void MovieDump::OnInitAction(uint32_t sprite, uint32_t block, FrameOwner)
{
    out_ << "\tInitAction for sprite " << AsDec{sprite} << ":\n";
    PrintActions(block, "\t\t");
}

// The slot number is printed here once, ahead of the kind's own lines, which is why the character
// methods below leave their slot parameter unnamed.
void MovieDump::BeginSlot(uint32_t slot)
{
    out_ << "Character " << AsDec{slot} << ":\n";
}

// Shared by shapes, edit texts, buttons and static texts. The order is top, left, bottom, right,
// and the line has no indentation, even where the lines after it have.
void MovieDump::PrintBounds(const formats::Bounds& b)
{
    out_ << "Bounds " << AsFixed{b.top} << ' ' << AsFixed{b.left} << ' ' << AsFixed{b.bottom} << ' '
         << AsFixed{b.right} << '\n';
}

void MovieDump::OnShape(uint32_t, const formats::Shape& shape)
{
    out_ << "Shape:\n";
    PrintBounds(shape.bounds);
    // The path is built from the movie's base path and the shape's geometry number, in the same
    // way as in DumpCensus::OnShape, which charges for the file's size.
    const std::string path = formats::GeometryFileName(in_.base, shape.geometry);
    const std::optional<std::vector<std::string>> geometry = formats::ReadGeometryLines(path);
    // A geometry file that cannot be read ends the dump with an exception, after the shape's
    // heading and bounds have been written. The geometry heading comes only once the lines are at
    // hand.
    if (!geometry)
        throw MissingFile(path + ": cannot be opened");
    out_ << "Geometry Data\n";
    for (const std::string& line : *geometry)
        out_ << line << '\n';
}

void MovieDump::OnEditText(uint32_t, const formats::EditText& edit)
{
    out_ << "EditText:\n";
    PrintBounds(edit.bounds);
    // The colour is in hexadecimal here, whereas a placement prints its colour with AsDec.
    out_ << "Font " << AsDec{edit.font} << '\n'
         << "Alignment " << AsDec{edit.alignment} << '\n'
         << "Color " << AsHex{edit.color} << '\n'
         << "Font Height " << AsFixed{edit.height} << '\n'
         << "Read Only " << Flag(edit.readonly) << '\n'
         << "Multiline " << Flag(edit.multiline) << '\n'
         << "Word Wrap " << Flag(edit.wordwrap) << '\n';
    // Presence decides, so a text that is present but empty still gets its line.
    if (edit.text)
        out_ << "Text " << *edit.text << '\n';
    if (edit.variable)
        out_ << "Variable " << *edit.variable << '\n';
}

void MovieDump::OnFont(uint32_t, const formats::Font& font)
{
    out_ << "Font:\n"
         << "Name " << font.name << '\n';
    // A font without glyphs ends after its name, with no empty glyph line.
    if (font.glyphs.empty())
        return;
    out_ << "Glyphs ";
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        // The comma goes before each number but the first, so 65, 66 and 67 give "65,66,67" with
        // none left over at the end.
        if (i != 0)
            out_ << ',';
        out_ << AsDec{font.glyphs[i]};
    }
    out_ << '\n';
}

// Prints one corner of a triangle as its two coordinates, without a line end, as OnButton puts
// three of them on a line.
void MovieDump::PrintVertex(const formats::Button& button, uint16_t index)
{
    // An index past the list prints the placeholder in place of coordinates, and the dump goes on.
    // With four vertices, 3 is the last index that is looked up.
    if (index >= button.vertices.size()) {
        out_ << kPlaceholder;
        return;
    }
    out_ << AsFixed{button.vertices[index].x} << ' ' << AsFixed{button.vertices[index].y};
}

void MovieDump::OnButton(uint32_t, const formats::Button& button)
{
    out_ << "Button:\n"
         << "Unknown " << AsDec{button.unknown} << '\n'
         << "Unknown2 " << AsDec{button.unknown2} << '\n';
    PrintBounds(button.bounds);
    // The vertices have no list of their own in the dump; they appear only as the corners of the
    // triangles that use them.
    if (!button.triangles.empty()) {
        out_ << "Triangles:\n";
        for (std::size_t i = 0; i < button.triangles.size(); ++i) {
            const formats::ButtonTriangle& t = button.triangles[i];
            out_ << "\tTriangle " << AsDec{uint32_t(i)} << " v1 ";
            PrintVertex(button, t.v1);
            out_ << " v2 ";
            PrintVertex(button, t.v2);
            out_ << " v3 ";
            PrintVertex(button, t.v3);
            out_ << '\n';
        }
    }
    // Records are numbered by their position in the list, from 0, and have no common heading. The
    // same goes for the action records below.
    for (std::size_t i = 0; i < button.records.size(); ++i) {
        const formats::ButtonRecord& r = button.records[i];
        const formats::Matrix& m = r.matrix;
        out_ << "Record " << AsDec{uint32_t(i)} << ":\n"
             << "\tFlags " << AsHex{r.flags} << '\n'
             << "\tCharacter " << AsDec{r.character} << '\n'
             << "\tDepth " << AsDec{r.depth} << '\n'
             << "\tRotate/Scale " << AsFixed{m.rotm00} << ' ' << AsFixed{m.rotm01} << ' '
             << AsFixed{m.rotm10} << ' ' << AsFixed{m.rotm11} << '\n'
             << "\tTranslate " << AsFixed{m.tx} << ' ' << AsFixed{m.ty} << '\n'
             << "\tColor " << AsFixed{r.red} << ' ' << AsFixed{r.green} << ' ' << AsFixed{r.blue}
             << ' ' << AsFixed{r.alpha} << '\n'
             << "\tUnknown " << AsFixed{r.u1} << ' ' << AsFixed{r.u2} << ' ' << AsFixed{r.u3} << ' '
             << AsFixed{r.u4} << '\n';
    }
    for (std::size_t i = 0; i < button.actions.size(); ++i) {
        out_ << "Button Action Record " << AsDec{uint32_t(i)} << ":\n"
             << "\tFlags " << AsHex{button.actions[i].flags} << '\n';
        // One tab is enough here, since the heading of an action record has no indentation.
        PrintActions(button.actions[i].block, "\t");
    }
}

// The sprite has no closing line, and its frames follow at the margin like the movie's, so only
// the order of the lines tells whose they are.
void MovieDump::BeginSprite(uint32_t, uint32_t)
{
    out_ << "Sprite:\n";
}

void MovieDump::OnImage(uint32_t, const formats::Image& image)
{
    out_ << "Image:\n";
    // The image map is searched by signed number, so the unsigned field is converted first:
    // 0xFFFFFFFF looks up -1.
    const int32_t number = int32_t(image.image);
    // The base is taken whole, so directories given in the movie's path become part of the
    // texture's name.
    const std::string texture = "qel_" + in_.base + "_";
    // An image may have rectangles, links, both or neither; with neither only its heading is
    // printed. DumpCensus::OnImage charges for a line per rectangle and per link, so its bound
    // must follow when the lines here grow.
    if (auto rects = in_.images.rects.find(number); rects != in_.images.rects.end()) {
        for (const formats::ImageRect& r : rects->second) {
            out_ << texture << AsDec{image.image} << ".tga " << AsDec{std::uint32_t(r.rect[0])}
                 << ' ' << AsDec{std::uint32_t(r.rect[1])} << ' ' << AsDec{std::uint32_t(r.rect[2])}
                 << ' ' << AsDec{std::uint32_t(r.rect[3])} << '\n';
        }
    }
    if (auto links = in_.images.links.find(number); links != in_.images.links.end()) {
        // A link line names the texture by the linked image's number, not by this image's own, and
        // carries no coordinates.
        for (const formats::ImageLink& l : links->second)
            out_ << texture << AsDec{std::uint32_t(l.linked)} << ".tga\n";
    }
}

void MovieDump::OnMorph(uint32_t, const formats::Morph& morph)
{
    out_ << "Morph:\n"
         << "Start Shape: " << AsDec{morph.start} << '\n'
         << "End Shape: " << AsDec{morph.end} << '\n';
}

void MovieDump::OnStaticText(uint32_t, const formats::StaticText& text)
{
    const formats::Matrix& m = text.matrix;
    out_ << "Text:\n";
    PrintBounds(text.bounds);
    // The matrix lines are indented by a tab although the bounds line above them is not.
    out_ << "\tRotate/Scale " << AsFixed{m.rotm00} << ' ' << AsFixed{m.rotm01} << ' '
         << AsFixed{m.rotm10} << ' ' << AsFixed{m.rotm11} << '\n'
         << "\tTranslate " << AsFixed{m.tx} << ' ' << AsFixed{m.ty} << '\n';
    for (std::size_t i = 0; i < text.records.size(); ++i) {
        const formats::TextRecord& r = text.records[i];
        out_ << "Record " << AsDec{uint32_t(i)} << ":\n"
             << "\tFont " << AsDec{r.font} << '\n'
             << "\tColor " << AsFixed{r.red} << ' ' << AsFixed{r.green} << ' ' << AsFixed{r.blue}
             << ' ' << AsFixed{r.alpha} << '\n'
             << "\tUnknown " << AsFixed{r.u1} << ' ' << AsFixed{r.u2} << ' ' << AsFixed{r.u3} << ' '
             << AsFixed{r.u4} << '\n'
             << "\tOffset " << AsFixed{r.tx} << ' ' << AsFixed{r.ty} << '\n'
             << "\tHeight " << AsFixed{r.height} << '\n';
        // Skips only the glyph heading of this record; the loop goes on with the next one.
        if (r.glyphs.empty())
            continue;
        out_ << "\tGlyphs:\n";
        for (const formats::TextGlyph& g : r.glyphs) {
            // A negative advance would reach AsDec as its 32-bit pattern, since the conversion to
            // unsigned wraps.
            out_ << "\tIndex " << AsDec{g.index} << " Advance " << AsDec{uint32_t(g.advance)}
                 << '\n';
        }
    }
}

}  // namespace orvkit::tools
