// The movie, its frames and characters from the elements of the description.
#include "movie_xml.h"

#include <tinyxml.h>

#include <optional>

#include "attribute_readers.h"
#include "base/ascii.h"
#include "base/whole_file.h"
#include "formats/description/description_names.h"
#include "description_document.h"
#include "formats/qel/movie_builder.h"

namespace orvkit::tools {

namespace names = formats::description;

namespace {

using base::EqualsIgnoringCase;

// Turns a parsed XML description into the movie model. LoadMovieXml reads and parses the file, and
// MovieFromDocument then finds the root and hands its children, in document order, to
// ReadMovieClip or ReadCharacter. Those build records from attributes and attach them to their
// owner with formats::Append, which is given the list together with its separate count field.
// Element names that select a kind of record are compared ignoring case, while children fetched by
// FirstChildElement with a name must match it exactly. A missing number becomes 0, but a missing
// required text throws DescriptionError and abandons the whole movie.
bool Named(const TiXmlElement& element, std::string_view name)
{
    return EqualsIgnoringCase(element.ValueStr(), name);
}

// The n-th child element, whatever its name (the positional containers of "movieclip").
const TiXmlElement* NthChildElement(const TiXmlElement& parent, int n)
{
    // Walks n siblings onward from the first child element, so n = 2 takes two steps and gives the
    // third. A parent with too few child elements gives null, which callers test before use.
    const TiXmlElement* child = parent.FirstChildElement();
    for (; child != nullptr && n > 0; --n)
        child = child->NextSiblingElement();
    return child;
}

// The packed colour from four channels, each taken whole: a channel outside 0 to 255 spills
// into its neighbours' bits.
uint32_t PackedColor(const TiXmlElement& element)
{
    // Red lands in the top byte and alpha in the lowest: channels 1, 2, 3, 4 give 0x01020304. The
    // conversion to unsigned comes before the shift so that a negative channel shifts with defined
    // results. An alpha of -1 sets all 32 bits, and an alpha of 256 sets the lowest bit of blue.
    return uint32_t(AttributeInteger(element, "red")) << 24 |
           uint32_t(AttributeInteger(element, "green")) << 16 |
           uint32_t(AttributeInteger(element, "blue")) << 8 |
           uint32_t(AttributeInteger(element, "alpha"));
}

// A template, so that shapes, edit texts, buttons and static texts can share it by having the same
// four field names. An edge that the element leaves out becomes 0.
template <typename Record>
void ReadBounds(const TiXmlElement& e, Record& r)
{
    r.top = AttributeFloat(e, "top");
    r.left = AttributeFloat(e, "left");
    r.bottom = AttributeFloat(e, "bottom");
    r.right = AttributeFloat(e, "right");
}

// Shared by placed objects, button records and static texts. Missing attributes are not filled in
// as an identity matrix: an element without the rotm attributes gets four zeros.
template <typename Record>
void ReadMatrix(const TiXmlElement& e, Record& r)
{
    r.rotm00 = AttributeFloat(e, "rotm00");
    r.rotm01 = AttributeFloat(e, "rotm01");
    r.rotm10 = AttributeFloat(e, "rotm10");
    r.rotm11 = AttributeFloat(e, "rotm11");
    r.tx = AttributeFloat(e, "tx");
    r.ty = AttributeFloat(e, "ty");
}

// Serves clip actions and button actions, which hold their block through actionItem. The actions
// that stand directly in a frame are made in ReadFrameItem with formats::NewItem instead.
std::unique_ptr<ActionItem> NewActionItem(const TiXmlElement& element)
{
    auto item = std::make_unique<ActionItem>();
    EncodeActionElements(element, item->actions);
    return item;
}

// The flags are copied as written and are not derived from which attributes or children are
// present, so a description edited by hand has to keep the two in step.
std::unique_ptr<FrameItem> ReadPlaceObject(const TiXmlElement& e)
{
    auto place = formats::NewItem<PlaceObject>();
    place->flags = AttributeUnsigned(e, "flags");
    place->depth = AttributeUnsigned(e, "depth");
    place->character = AttributeUnsigned(e, "character");
    ReadMatrix(e, *place);
    place->color = PackedColor(e);
    place->ratio = AttributeFloat(e, "ratio");
    place->clipdepth = AttributeUnsigned(e, "clipdepth");
    place->unknown = AttributeUnsigned(e, "unknown");
    // The name is optional: a "poname" without the attribute hands over an absent text instead of
    // throwing, unlike the texts read by RequiredText.
    if (const TiXmlElement* poname = e.FirstChildElement("poname"))
        place->name = AttributeText(*poname, "name");
    // The list object is made as soon as the element exists, so an empty "clipactions" gives a
    // list without entries, which differs from no list at all.
    if (const TiXmlElement* clips = e.FirstChildElement("clipactions")) {
        place->clipActionList = std::make_unique<ClipActionList>();
        // Every child element counts as a clip action, whatever its name; its own children are the
        // actions to encode.
        for (const TiXmlElement* c = clips->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto clip = std::make_unique<ClipAction>();
            clip->flags = AttributeUnsigned(*c, "flags");
            clip->flags2 = AttributeUnsigned(*c, "flags2");
            clip->actionItem = NewActionItem(*c);
            formats::Append(place->clipActionList->clipActions, place->clipActionList->count,
                            std::move(clip));
        }
    }
    return place;
}

// One frame item, or null for a name that is no item.
std::unique_ptr<FrameItem> ReadFrameItem(const TiXmlElement& e)
{
    // The action elements are children of this element. EncodeActionElements turns them into one
    // block and supplies the end action if the list lacks it.
    if (Named(e, names::ActionElement)) {
        auto item = formats::NewItem<ActionItem>();
        EncodeActionElements(e, item->actions);
        return item;
    }
    if (Named(e, names::FrameLabelElement)) {
        auto label = formats::NewItem<FrameLabel>();
        label->label = RequiredText(e, "label");
        // The flags are the same for every label and are not read from the description.
        label->flags = 0x70000;
        label->frame = AttributeUnsigned(e, "frame");
        return label;
    }
    if (Named(e, names::PlaceObjectElement))
        return ReadPlaceObject(e);
    if (Named(e, names::RemoveObjectElement)) {
        auto remove = formats::NewItem<RemoveObject>();
        remove->depth = AttributeUnsigned(e, "depth");
        return remove;
    }
    if (Named(e, names::BackgroundElement)) {
        auto background = formats::NewItem<BackgroundColor>();
        // The background takes its colour as one number already packed, not as the four channel
        // attributes that PackedColor reads.
        background->color = AttributeUnsigned(e, "color");
        return background;
    }
    if (Named(e, names::InitActionElement)) {
        auto init = formats::NewItem<InitAction>();
        init->sprite = AttributeUnsigned(e, "sprite");
        EncodeActionElements(e, init->actions);
        return init;
    }
    // ReadFrames skips a null item without an error, so a misspelled item name drops that item
    // from the movie.
    return nullptr;
}

// Every child element of the container is one frame.
void ReadFrames(const TiXmlElement& container, std::uint32_t& frameCount,
                std::vector<std::unique_ptr<Frame>>& frames)
{
    // The names of the frame elements are not checked. An element without children still adds a
    // frame, which keeps the later frames at their positions.
    for (const TiXmlElement* f = container.FirstChildElement(); f; f = f->NextSiblingElement()) {
        // The frame is attached first and filled through the returned reference, so its items go
        // straight into the frame that the list owns.
        Frame& frame = formats::Append(frames, frameCount, std::make_unique<Frame>());
        for (const TiXmlElement* i = f->FirstChildElement(); i; i = i->NextSiblingElement()) {
            if (std::unique_ptr<FrameItem> item = ReadFrameItem(*i))
                formats::Append(frame.items, frame.itemCount, std::move(item));
        }
    }
}

// The three containers are known by position only: imports, exports, frames. An empty one must
// still be written, because leaving it out shifts the rest: with two children, the second is read
// as exports even if it holds frames.
void ReadMovieClip(const TiXmlElement& clip, Movie& movie)
{
    if (const TiXmlElement* imports = NthChildElement(clip, 0)) {
        for (const TiXmlElement* i = imports->FirstChildElement(); i; i = i->NextSiblingElement()) {
            auto import = std::make_unique<Import>();
            import->movie = RequiredText(*i, "movie");
            import->name = RequiredText(*i, "name");
            import->character = AttributeUnsigned(*i, "character");
            // Imports and exports are added to those of an earlier "movieclip"; only the frames
            // are replaced.
            formats::Append(movie.imports, movie.importCount, std::move(import));
        }
    }
    if (const TiXmlElement* exports = NthChildElement(clip, 1)) {
        for (const TiXmlElement* e = exports->FirstChildElement(); e; e = e->NextSiblingElement()) {
            auto exported = std::make_unique<Export>();
            exported->name = RequiredText(*e, "name");
            exported->character = AttributeUnsigned(*e, "character");
            formats::Append(movie.exports, movie.exportCount, std::move(exported));
        }
    }
    // A later "movieclip" replaces the frames of an earlier one rather than mixing with them.
    movie.frames.clear();
    // The count is a field apart from the vector, so clearing the vector does not touch it. Left
    // alone, it would still include the discarded frames.
    movie.frameCount = 0;
    // The old frames are already gone here, so a "movieclip" without a third container leaves the
    // movie with no frames.
    if (const TiXmlElement* frames = NthChildElement(clip, 2))
        ReadFrames(*frames, movie.frameCount, movie.frames);
}

// Text and variable are optional and stay absent when their child element or its attribute is
// missing. The colour comes from four integer channels, packed into one number.
std::unique_ptr<Character> ReadEditText(const TiXmlElement& e)
{
    auto edit = formats::NewCharacter<EditText>();
    ReadBounds(e, *edit);
    edit->font = AttributeUnsigned(e, "font");
    edit->alignment = AttributeUnsigned(e, "alignment");
    edit->color = PackedColor(e);
    edit->height = AttributeFloat(e, "height");
    edit->readonly = AttributeUnsigned(e, "readonly");
    edit->multiline = AttributeUnsigned(e, "multiline");
    edit->wordwrap = AttributeUnsigned(e, "wordwrap");
    if (const TiXmlElement* text = e.FirstChildElement("ettext")) {
        edit->text = AttributeText(*text, "text");
        // The game stores a line break of an edit text as a carriage return.
        if (edit->text) {
            // NormalizedText has turned the file's line ends into line feeds before parsing, so
            // this converts them to the stored form: a break written as carriage return and line
            // feed arrives as one line feed and is kept as one carriage return.
            for (char& c : *edit->text) {
                if (c == '\n')
                    c = '\r';
            }
        }
    }
    if (const TiXmlElement* variable = e.FirstChildElement("etvar"))
        edit->variable = AttributeText(*variable, "variable");
    return edit;
}

// The name is required, but the glyph list is not: a font without "glyphs" keeps an empty list.
std::unique_ptr<Character> ReadFont(const TiXmlElement& e)
{
    auto font = formats::NewCharacter<Font>();
    font->name = RequiredText(e, "name");
    if (const TiXmlElement* glyphs = e.FirstChildElement("glyphs")) {
        for (const TiXmlElement* g = glyphs->FirstChildElement(); g; g = g->NextSiblingElement()) {
            font->glyphs.push_back(AttributeUnsigned(*g, "id"));
            // The glyphs are plain numbers rather than owned records and do not go through
            // formats::Append, so the count has to be raised by hand with each push_back.
            ++font->glyphCount;
        }
    }
    return font;
}

// Each of the four containers is optional, and a missing one leaves its list empty. Within a
// container every child element is taken as an entry, whatever its name.
std::unique_ptr<Character> ReadButton(const TiXmlElement& e)
{
    auto button = formats::NewCharacter<Button>();
    ReadBounds(e, *button);
    if (const TiXmlElement* vertices = e.FirstChildElement("vertexes")) {
        for (const TiXmlElement* v = vertices->FirstChildElement(); v;
             v = v->NextSiblingElement()) {
            auto vertex = std::make_unique<ButtonVertex>();
            vertex->x = AttributeFloat(*v, "x");
            vertex->y = AttributeFloat(*v, "y");
            formats::Append(button->vertices, button->vertexCount, std::move(vertex));
        }
    }
    if (const TiXmlElement* triangles = e.FirstChildElement("triangles")) {
        for (const TiXmlElement* t = triangles->FirstChildElement(); t;
             t = t->NextSiblingElement()) {
            auto triangle = std::make_unique<ButtonTriangle>();
            // Vertex numbers are kept in 16 bits, so larger values wrap: 65537 becomes 1.
            triangle->v1 = uint16_t(AttributeUnsigned(*t, "v1"));
            triangle->v2 = uint16_t(AttributeUnsigned(*t, "v2"));
            triangle->v3 = uint16_t(AttributeUnsigned(*t, "v3"));
            formats::Append(button->triangles, button->triangleCount, std::move(triangle));
        }
    }
    if (const TiXmlElement* records = e.FirstChildElement("buttonrecords")) {
        for (const TiXmlElement* r = records->FirstChildElement(); r; r = r->NextSiblingElement()) {
            auto record = std::make_unique<ButtonRecord>();
            record->flags = AttributeUnsigned(*r, "flags");
            record->character = AttributeUnsigned(*r, "character");
            record->depth = AttributeUnsigned(*r, "depth");
            ReadMatrix(*r, *record);
            // These eight values are fixed for every button record; colour attributes on the
            // element are not looked at.
            record->red = record->green = record->blue = record->alpha = 1.0f;
            record->u1 = record->u2 = record->u3 = record->u4 = 0.0f;
            formats::Append(button->records, button->recordCount, std::move(record));
        }
    }
    if (const TiXmlElement* actions = e.FirstChildElement("buttonactions")) {
        for (const TiXmlElement* a = actions->FirstChildElement(); a; a = a->NextSiblingElement()) {
            auto action = std::make_unique<ButtonAction>();
            action->flags = AttributeUnsigned(*a, "flags");
            action->actionItem = NewActionItem(*a);
            formats::Append(button->actions, button->actionCount, std::move(action));
        }
    }
    return button;
}

// The first child element is the frame container whatever it is called, and any further children
// are ignored. Frames are read just as for the movie, but into the sprite's own list and count.
// ReadFrameItem makes no characters, so sprites cannot nest through here.
std::unique_ptr<Character> ReadSprite(const TiXmlElement& e)
{
    auto sprite = formats::NewCharacter<Sprite>();
    if (const TiXmlElement* frames = e.FirstChildElement())
        ReadFrames(*frames, sprite->frameCount, sprite->frames);
    return sprite;
}

// Builds three levels: the text, its records and the glyphs of each record. A record is complete
// with its glyphs before it is moved into the text.
std::unique_ptr<Character> ReadStaticText(const TiXmlElement& e)
{
    auto text = formats::NewCharacter<StaticText>();
    ReadBounds(e, *text);
    ReadMatrix(e, *text);
    if (const TiXmlElement* records = e.FirstChildElement("records")) {
        for (const TiXmlElement* r = records->FirstChildElement(); r; r = r->NextSiblingElement()) {
            auto record = std::make_unique<TextRecord>();
            record->font = AttributeUnsigned(*r, "font");
            // The channels stay four separate floats here, unlike the packed colour of an edit
            // text.
            record->red = AttributeFloat(*r, "red");
            record->green = AttributeFloat(*r, "green");
            record->blue = AttributeFloat(*r, "blue");
            record->alpha = AttributeFloat(*r, "alpha");
            record->u1 = AttributeFloat(*r, "u1");
            record->u2 = AttributeFloat(*r, "u2");
            record->u3 = AttributeFloat(*r, "u3");
            record->u4 = AttributeFloat(*r, "u4");
            record->tx = AttributeFloat(*r, "tx");
            record->ty = AttributeFloat(*r, "ty");
            record->height = AttributeFloat(*r, "height");
            if (const TiXmlElement* glyphs = r->FirstChildElement("glyphs")) {
                for (const TiXmlElement* g = glyphs->FirstChildElement(); g;
                     g = g->NextSiblingElement()) {
                    auto glyph = std::make_unique<TextGlyph>();
                    glyph->index = AttributeUnsigned(*g, "index");
                    // The advance is signed, so "-20" stays -20, while the glyph index is read as
                    // unsigned.
                    glyph->advance = AttributeInteger(*g, "advance");
                    formats::Append(record->glyphs, record->glyphCount, std::move(glyph));
                }
            }
            formats::Append(text->records, text->recordCount, std::move(record));
        }
    }
    return text;
}

// Appends the character that the element describes, a null slot for "empty"; a name that is no
// character takes no slot.
void ReadCharacter(const TiXmlElement& e, Movie& movie)
{
    // Stays null for "empty", which passes through the whole chain and still reaches AddCharacter.
    // A shape, an "empty" and a font thus take three slots, while a shape, an unknown name and a
    // font take two.
    std::unique_ptr<Character> character;
    if (Named(e, names::ShapeElement)) {
        auto shape = formats::NewCharacter<Shape>();
        ReadBounds(e, *shape);
        shape->geometry = AttributeUnsigned(e, "geometry");
        character = std::move(shape);
    } else if (Named(e, names::EditTextElement)) {
        character = ReadEditText(e);
    } else if (Named(e, names::FontElement)) {
        character = ReadFont(e);
    } else if (Named(e, names::ButtonElement)) {
        character = ReadButton(e);
    } else if (Named(e, names::SpriteElement)) {
        character = ReadSprite(e);
    } else if (Named(e, names::ImageElement)) {
        auto image = formats::NewCharacter<Image>();
        image->image = AttributeUnsigned(e, "image");
        character = std::move(image);
    } else if (Named(e, names::MorphElement)) {
        auto morph = formats::NewCharacter<Morph>();
        morph->start = AttributeUnsigned(e, "start");
        morph->end = AttributeUnsigned(e, "end");
        character = std::move(morph);
    } else if (Named(e, names::StaticTextElement)) {
        character = ReadStaticText(e);
    } else if (!Named(e, names::EmptyElement)) {
        return;
    }
    formats::AddCharacter(movie, std::move(character));
}

// The root: the first top-level element, or a node before it whose text is "qeldata".
const TiXmlNode* FindRoot(const TiXmlDocument& document)
{
    // Declarations and comments are not elements and are normally passed over. The first element
    // settles the search, by being returned or by throwing, so later top-level elements are never
    // examined.
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToElement() != nullptr) {
            // A document whose root is another element (the generators' asset declaration shares
            // the ".xml" name) is no movie description; building it would replace the movie with
            // an empty one.
            if (!EqualsIgnoringCase(node->ValueStr(), names::RootElement)) {
                throw DescriptionError("the root element <" + node->ValueStr() +
                                       "> is not <qeldata>");
            }
            return node;
        }
        if (EqualsIgnoringCase(node->ValueStr(), names::RootElement))
            return node;
    }
    // Reached when the document holds nodes but no element among them, such as a lone comment.
    throw DescriptionError("the document has no root element");
}

}  // namespace

// Failures to open or parse the file are thrown before the try block with the path already in
// front, so the catch below cannot add it twice.
std::unique_ptr<Movie> LoadMovieXml(const std::string& path)
{
    // The file, its text and the document each live only as long as they are needed: the
    // document takes about ten times the file's size.
    TiXmlDocument document;
    {
        // The text can be released after parsing because the TinyXML nodes keep their own copies
        // of names and values.
        std::string text;
        {
            const std::optional<std::vector<std::uint8_t>> file = base::ReadWholeFile(path);
            if (!file)
                throw DescriptionError(path + ": cannot be opened");
            text = NormalizedText(
                std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
        }
        std::string why;
        if (!ParseDescription(text, document, why))
            throw DescriptionError(path + ": " + why);
    }
    // MovieFromDocument knows no file name, so its errors gain the path here, as in "a.xml: the
    // document has no root element". Exceptions of other types pass through unchanged.
    try {
        return MovieFromDocument(document);
    } catch (const DescriptionError& error) {
        throw DescriptionError(path + ": " + error.what());
    }
}

// Usable without a file. The document is only read, and the movie keeps no pointer into it, so the
// document may be destroyed first, as happens in LoadMovieXml.
std::unique_ptr<Movie> MovieFromDocument(const TiXmlDocument& document)
{
    const TiXmlNode* root = FindRoot(document);
    auto movie = formats::NewMovie();
    // Document order matters, because characters are added in the order of their elements.
    // Whatever is not the movie element is offered to ReadCharacter, which ignores unknown names.
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (Named(*e, names::MovieElement)) {
            ReadMovieClip(*e, *movie);
        } else {
            ReadCharacter(*e, *movie);
        }
    }
    return movie;
}

}  // namespace orvkit::tools
