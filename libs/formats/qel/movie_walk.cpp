/*
 * Walks the records of a movie in file order of meaning rather than of position, following stored
 * offsets and turning each record into a plain struct for the visitor. An array is checked against
 * the file before space is reserved for it or its entries are read. Frames are walked by the same
 * code for the movie and for its sprites, with the owner passed along so that a visitor can tell
 * them apart. Action blocks are not followed: the visitor gets their offsets and decides what to
 * do with them.
 */
#include "formats/qel/movie_walk.h"

#include <orvkit/orvkit.h>

#include "formats/qel/qel_layout.h"

namespace orvkit::formats {
namespace {

using namespace qel_layout;

// Keeps only references to the view and the visitor, so both must outlive the walk. It has no
// state of its own between calls; position travels in the arguments.
class Walker {
public:
    Walker(const QelView& qel, MovieVisitor& visitor) : qel_(qel), visitor_(visitor) {}

    // The order of these calls is the order of events a visitor may rely on: the head first, then
    // imports and exports, then the main frames, and the characters last. A frame item can
    // therefore name a character whose slot has not been visited yet.
    void Movie(uint32_t movieOffset)
    {
        const MovieHead head = ReadMovieHead(qel_, movieOffset);
        visitor_.OnHead(head);
        Imports(head);
        Exports(head);
        Frames(head.frames, head.frameCount, FrameOwner::Movie);
        Characters(head);
    }

private:
    // Takes 16 bytes in the order top, left, bottom, right, which is the field order of Bounds.
    // The caller checks the range of the enclosing record first.
    Bounds ReadBounds(uint64_t at) const
    {
        return {qel_.f32(at), qel_.f32(at + 4), qel_.f32(at + 8), qel_.f32(at + 12)};
    }

    // Takes 24 bytes, six floats in the field order of Matrix, from a record the caller has
    // already checked.
    Matrix ReadMatrix(uint64_t at) const
    {
        return {qel_.f32(at),      qel_.f32(at + 4),  qel_.f32(at + 8),
                qel_.f32(at + 12), qel_.f32(at + 16), qel_.f32(at + 20)};
    }

    // A text field that may be 0 (absent).
    std::optional<std::string_view> OptionalText(uint64_t field) const
    {
        const uint32_t offset = qel_.u32le(field);
        if (offset == 0)
            return std::nullopt;
        // A nonzero offset to a lone zero byte gives a present but empty text, which stays
        // distinct from an absent one.
        return qel_.cstring(offset);
    }

    // The list is collected in full before the visitor sees it, so a fault in a later entry means
    // no OnImports call at all. A movie without imports still gets the call, with an empty list.
    void Imports(const MovieHead& head)
    {
        std::vector<Import> imports;
        // With a count of 0 the array offset has no meaning and is not checked. The other arrays
        // here follow the same rule.
        if (head.importCount != 0)
            qel_.need(head.imports, head.importCount, ImportSize);
        imports.reserve(head.importCount);
        for (uint32_t i = 0; i < head.importCount; ++i) {
            const uint64_t at = head.imports + ImportSize * i;
            imports.push_back({qel_.cstring(qel_.u32le(at)), qel_.cstring(qel_.u32le(at + 4)),
                               qel_.u32le(at + 8)});
        }
        visitor_.OnImports(imports);
    }

    // Works as Imports does, on entries of two words: the offset of the name and the character
    // number.
    void Exports(const MovieHead& head)
    {
        std::vector<Export> exports;
        if (head.exportCount != 0)
            qel_.need(head.exports, head.exportCount, ExportSize);
        exports.reserve(head.exportCount);
        for (uint32_t i = 0; i < head.exportCount; ++i) {
            const uint64_t at = head.exports + ExportSize * i;
            exports.push_back({qel_.cstring(qel_.u32le(at)), qel_.u32le(at + 4)});
        }
        visitor_.OnExports(exports);
    }

    // Each frame entry holds an item count and the offset of a list, and that list holds offsets
    // of item records rather than the records themselves. Begin and end events are sent for empty
    // frames too, so a visitor can count frames by them.
    void Frames(uint32_t frames, uint32_t frameCount, FrameOwner owner)
    {
        if (frameCount != 0)
            qel_.need(frames, frameCount, FrameEntrySize);
        visitor_.BeginFrames(frameCount, owner);
        for (uint32_t i = 0; i < frameCount; ++i) {
            const uint64_t entry = frames + FrameEntrySize * i;
            const uint32_t itemCount = qel_.u32le(entry);
            const uint32_t items = qel_.u32le(entry + 4);
            // The item list is checked before BeginFrame, so a visitor does not open a frame whose
            // list lies outside the file.
            if (itemCount != 0)
                qel_.need(items, itemCount, 4);
            visitor_.BeginFrame(i, owner);
            for (uint32_t j = 0; j < itemCount; ++j)
                Item(qel_.u32le(items + uint64_t(4) * j), owner);
            visitor_.EndFrame(i, owner);
        }
        visitor_.EndFrames(frameCount, owner);
    }

    // The first word of a record selects its layout. Each case checks the full size of its own
    // record, since the size is unknown until the kind has been read.
    void Item(uint64_t record, FrameOwner owner)
    {
        const uint32_t kind = qel_.u32le(record);
        // The visitor is asked before anything past the kind word is read, so an item it declines
        // is neither checked nor resolved, and faults inside it go unreported. It is asked about
        // unknown kinds as well.
        if (!visitor_.ReadsItem(kind, owner))
            return;
        switch (static_cast<FrameItemKind>(kind)) {
        case FrameItemKind::ActionItem:
            qel_.need(record, 1, ActionItemSize);
            visitor_.OnActionItem(qel_.u32le(record + 4), owner);
            break;
        case FrameItemKind::FrameLabel:
            qel_.need(record, 1, FrameLabelSize);
            visitor_.OnFrameLabel({qel_.cstring(qel_.u32le(record + 4)), qel_.u32le(record + 8),
                                   qel_.u32le(record + 12)},
                                  owner);
            break;
        case FrameItemKind::PlaceObject:
            visitor_.OnPlaceObject(ReadPlaceObject(record), owner);
            break;
        case FrameItemKind::RemoveObject:
            qel_.need(record, 1, RemoveObjectSize);
            visitor_.OnRemoveObject(qel_.u32le(record + 4), owner);
            break;
        case FrameItemKind::BackgroundColor:
            qel_.need(record, 1, BackgroundColorSize);
            visitor_.OnBackgroundColor(qel_.u32le(record + 4), owner);
            break;
        case FrameItemKind::InitAction:
            qel_.need(record, 1, InitActionSize);
            visitor_.OnInitAction(qel_.u32le(record + 4), qel_.u32le(record + 8), owner);
            break;
        // An unknown item kind is passed over without an event, unlike an unknown character kind,
        // which reaches OnOtherKind.
        default:
            break;
        }
    }

    PlaceObject ReadPlaceObject(uint64_t record) const
    {
        qel_.need(record, 1, PlaceObjectSize);
        PlaceObject place;
        place.flags = qel_.u32le(record + 4);
        place.depth = qel_.u32le(record + 8);
        place.character = qel_.u32le(record + 12);
        // The matrix fills bytes 16 to 39, which is why the color follows at 40.
        place.matrix = ReadMatrix(record + 16);
        place.color = qel_.u32le(record + 40);
        place.unknown = qel_.u32le(record + 44);
        place.ratio = qel_.f32(record + 48);
        place.name = OptionalText(record + 52);
        place.clipdepth = qel_.u32le(record + 56);
        const uint32_t head = qel_.u32le(record + 60);
        // A zero offset leaves clipActions unset, while a list head with a count of 0 gives a
        // present but empty list. Visitors can tell the two apart.
        if (head != 0) {
            qel_.need(head, 1, ClipHeadSize);
            const uint32_t count = qel_.u32le(head);
            const uint32_t events = qel_.u32le(uint64_t(head) + 4);
            if (count != 0)
                qel_.need(events, count, ClipEventSize);
            std::vector<ClipAction>& list = place.clipActions.emplace();
            list.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                const uint64_t at = events + ClipEventSize * i;
                list.push_back({qel_.u32le(at), qel_.u32le(at + 4), qel_.u32le(at + 8)});
            }
        }
        return place;
    }

    // The table holds one record offset per slot, and the slot index is the character number.
    // Empty slots are reported rather than skipped, so that the numbers of later characters stay
    // right.
    void Characters(const MovieHead& head)
    {
        if (head.characterCount != 0)
            qel_.need(head.characters, head.characterCount, 4);
        visitor_.BeginCharacters();
        for (uint32_t slot = 0; slot < head.characterCount; ++slot) {
            // Sent before the slot's offset is read, so a visitor already knows the slot if
            // reading its record fails.
            visitor_.BeginSlot(slot);
            const uint32_t record = qel_.u32le(head.characters + uint64_t(4) * slot);
            if (record == 0) {
                visitor_.OnEmptySlot(slot);
            } else {
                Character(slot, record);
            }
        }
        visitor_.EndCharacters();
    }

    // All the layouts handled here begin their own fields at byte 8. The kind is at 0, and the
    // word at 4 is not read.
    void Character(uint32_t slot, uint64_t record)
    {
        const uint32_t kind = qel_.u32le(record);
        switch (static_cast<CharacterKind>(kind)) {
        case CharacterKind::Shape:
            qel_.need(record, 1, ShapeSize);
            visitor_.OnShape(slot, {ReadBounds(record + 8), qel_.u32le(record + 24)});
            break;
        case CharacterKind::EditText:
            visitor_.OnEditText(slot, ReadEditText(record));
            break;
        case CharacterKind::Font:
            visitor_.OnFont(slot, ReadFont(record));
            break;
        case CharacterKind::Button:
            visitor_.OnButton(slot, ReadButton(record));
            break;
        // The frame events of a sprite arrive between BeginSprite and EndSprite. Frames hold items
        // and not characters, so the nesting goes no deeper than this one level.
        case CharacterKind::Sprite: {
            qel_.need(record, 1, SpriteSize);
            const uint32_t frameCount = qel_.u32le(record + 8);
            visitor_.BeginSprite(slot, frameCount);
            Frames(qel_.u32le(record + 12), frameCount, FrameOwner::Sprite);
            visitor_.EndSprite(slot);
            break;
        }
        case CharacterKind::Image:
            qel_.need(record, 1, ImageSize);
            visitor_.OnImage(slot, {qel_.u32le(record + 8)});
            break;
        case CharacterKind::Morph:
            qel_.need(record, 1, MorphSize);
            visitor_.OnMorph(slot, {qel_.u32le(record + 8), qel_.u32le(record + 12)});
            break;
        case CharacterKind::StaticText:
            visitor_.OnStaticText(slot, ReadStaticText(record));
            break;
        // A movie record lands here too. A slot that refers to the movie itself, as slot 0 does in
        // movies made by NewMovie, therefore does not start the walk over again.
        default:
            visitor_.OnOtherKind(slot, kind);
            break;
        }
    }

    EditText ReadEditText(uint64_t record) const
    {
        qel_.need(record, 1, EditTextSize);
        EditText edit;
        edit.bounds = ReadBounds(record + 8);
        edit.font = qel_.u32le(record + 24);
        edit.alignment = qel_.u32le(record + 28);
        edit.color = qel_.u32le(record + 32);
        edit.height = qel_.f32(record + 36);
        edit.readonly = qel_.u32le(record + 40);
        edit.multiline = qel_.u32le(record + 44);
        edit.wordwrap = qel_.u32le(record + 48);
        // Both texts are optional, and an offset of 0 leaves the field unset instead of empty.
        edit.text = OptionalText(record + 52);
        edit.variable = OptionalText(record + 56);
        return edit;
    }

    Font ReadFont(uint64_t record) const
    {
        qel_.need(record, 1, FontSize);
        Font font;
        // The name is resolved without a test for 0, so a font has no notion of an absent name,
        // unlike the texts of EditText.
        font.name = qel_.cstring(qel_.u32le(record + 8));
        const uint32_t glyphCount = qel_.u32le(record + 12);
        if (glyphCount != 0) {
            const uint32_t glyphs = qel_.u32le(record + 16);
            qel_.need(glyphs, glyphCount, 4);
            font.glyphs.reserve(glyphCount);
            for (uint32_t i = 0; i < glyphCount; ++i)
                font.glyphs.push_back(qel_.u32le(glyphs + uint64_t(4) * i));
        }
        return font;
    }

    // The counts of triangles and vertices are kept as stored, while records and actions are known
    // only by the size of their vectors. With no triangles, vertexCount can be 5 while vertices is
    // empty, so loops over vertices must use the vector's size.
    Button ReadButton(uint64_t record) const
    {
        qel_.need(record, 1, ButtonSize);
        Button button;
        button.unknown = qel_.u32le(record + 8);
        button.bounds = ReadBounds(record + 12);
        button.triangleCount = qel_.u32le(record + 28);
        button.vertexCount = qel_.u32le(record + 32);
        button.unknown2 = qel_.u32le(record + 60);
        // The vertices belong to the hit shape and are read only with its triangles.
        if (button.triangleCount != 0) {
            const uint32_t vertices = qel_.u32le(record + 36);
            const uint32_t triangles = qel_.u32le(record + 40);
            qel_.need(vertices, button.vertexCount, ButtonVertexSize);
            qel_.need(triangles, button.triangleCount, ButtonTriangleSize);
            button.vertices.reserve(button.vertexCount);
            for (uint32_t i = 0; i < button.vertexCount; ++i) {
                const uint64_t at = vertices + ButtonVertexSize * i;
                button.vertices.push_back({qel_.f32(at), qel_.f32(at + 4)});
            }
            button.triangles.reserve(button.triangleCount);
            for (uint32_t i = 0; i < button.triangleCount; ++i) {
                const uint64_t at = triangles + ButtonTriangleSize * i;
                button.triangles.push_back(
                    {qel_.u16le(at), qel_.u16le(at + 2), qel_.u16le(at + 4)});
            }
        }
        const uint32_t recordCount = qel_.u32le(record + 44);
        if (recordCount != 0) {
            const uint32_t records = qel_.u32le(record + 48);
            qel_.need(records, recordCount, ButtonRecordSize);
            button.records.reserve(recordCount);
            for (uint32_t i = 0; i < recordCount; ++i) {
                const uint64_t at = records + ButtonRecordSize * i;
                // Three words take bytes 0 to 11, the matrix 12 to 35, and eight floats 36 to 67:
                // the four color parts, then u1 to u4.
                button.records.push_back({qel_.u32le(at), qel_.u32le(at + 4), qel_.u32le(at + 8),
                                          ReadMatrix(at + 12), qel_.f32(at + 36), qel_.f32(at + 40),
                                          qel_.f32(at + 44), qel_.f32(at + 48), qel_.f32(at + 52),
                                          qel_.f32(at + 56), qel_.f32(at + 60), qel_.f32(at + 64)});
            }
        }
        const uint32_t actionCount = qel_.u32le(record + 52);
        if (actionCount != 0) {
            const uint32_t actions = qel_.u32le(record + 56);
            qel_.need(actions, actionCount, ButtonActionSize);
            button.actions.reserve(actionCount);
            for (uint32_t i = 0; i < actionCount; ++i) {
                const uint64_t at = actions + ButtonActionSize * i;
                button.actions.push_back({qel_.u32le(at), qel_.u32le(at + 4)});
            }
        }
        return button;
    }

    // Two levels of arrays are read here: the text records, and for each record its own glyph
    // list. Each list is checked separately because each has its own offset.
    StaticText ReadStaticText(uint64_t record) const
    {
        qel_.need(record, 1, StaticTextSize);
        StaticText text;
        text.bounds = ReadBounds(record + 8);
        text.matrix = ReadMatrix(record + 24);
        const uint32_t recordCount = qel_.u32le(record + 48);
        // The bounds and the matrix are already set, so a text without records is still a complete
        // result.
        if (recordCount == 0)
            return text;
        const uint32_t records = qel_.u32le(record + 52);
        qel_.need(records, recordCount, TextRecordSize);
        text.records.reserve(recordCount);
        for (uint32_t i = 0; i < recordCount; ++i) {
            const uint64_t at = records + TextRecordSize * i;
            // The font word and eleven floats fill bytes 0 to 47, which puts the glyph count at 48
            // and the glyph offset at 52. The glyph list starts empty and stays so when the count
            // is 0.
            TextRecord run{qel_.u32le(at),
                           qel_.f32(at + 4),
                           qel_.f32(at + 8),
                           qel_.f32(at + 12),
                           qel_.f32(at + 16),
                           qel_.f32(at + 20),
                           qel_.f32(at + 24),
                           qel_.f32(at + 28),
                           qel_.f32(at + 32),
                           qel_.f32(at + 36),
                           qel_.f32(at + 40),
                           qel_.f32(at + 44),
                           {}};
            const uint32_t glyphCount = qel_.u32le(at + 48);
            if (glyphCount != 0) {
                const uint32_t glyphs = qel_.u32le(at + 52);
                qel_.need(glyphs, glyphCount, TextGlyphSize);
                run.glyphs.reserve(glyphCount);
                for (uint32_t g = 0; g < glyphCount; ++g) {
                    const uint64_t glyph = glyphs + TextGlyphSize * g;
                    // The advance is read as signed, so a glyph can move the position backwards.
                    run.glyphs.push_back({qel_.u32le(glyph), qel_.i32le(glyph + 4)});
                }
            }
            // Moving the run hands over its glyph vector without copying the glyphs.
            text.records.push_back(std::move(run));
        }
        return text;
    }

    const QelView& qel_;
    MovieVisitor& visitor_;
};

}  // namespace

// The values are matched to MovieHead by position, so the order of its fields must not change
// without this list. The word at byte 16 is skipped between the frame offset and the character
// count. Only the head itself is checked here; the arrays it refers to are checked when they are
// walked.
MovieHead ReadMovieHead(const QelView& qel, uint32_t movieOffset)
{
    qel.need(movieOffset, 1, MovieSize);
    // Widened to 64 bits so that adding a field offset cannot wrap around.
    const uint64_t at = movieOffset;
    return {qel.u32le(at + 8),  qel.u32le(at + 12), qel.u32le(at + 20), qel.u32le(at + 24),
            qel.u32le(at + 28), qel.u32le(at + 32), qel.u32le(at + 36), qel.u32le(at + 40),
            qel.u32le(at + 44), qel.u32le(at + 48), qel.u32le(at + 52)};
}

// The walker lives just for this call. An exception leaves it at once, so a visitor may have
// received begin events without the matching end events.
void WalkMovie(const QelView& qel, uint32_t movieOffset, MovieVisitor& visitor)
{
    Walker(qel, visitor).Movie(movieOffset);
}

}  // namespace orvkit::formats
