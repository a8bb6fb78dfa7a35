// GenerateQelQelFile: a Movie as a .qel file.
//
// One walk over the movie runs twice. Measuring, it only advances one cursor per section of the
// file, which gives the size of every section, and checks the model; laying out, the cursors
// start at the sections' real positions and every field is stored, over the model the first
// pass found whole. Because both passes are the same code, every section is filled exactly to
// the size the first pass gave it. Offsets are section start plus cursor, stored as they are
// computed.
#include "orvkit/orvkit.h"

#include "base/byte_order.h"
#include "base/file_replace.h"
#include "formats/qel/qel_layout.h"
#include "library_boundary.h"
#include "qel_format.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <cstring>

namespace {

using orvkit::RoundUp4;
using orvkit::StoredTextSize;

// The sections of a .qel file, in file order. Head holds the header, the imports and the
// exports, which one running position writes.
enum Section {
    // The order of these values is the order in the file, because Place walks them by number.
    // Inserting or moving one shifts the start of every later section.
    Head,
    CharacterTable,
    CharacterRecords,
    // Variable-sized parts of characters: the texts of edit fields, font names with their glyph
    // lists, and the frame entries of sprites and of the movie.
    CharacterData,
    ItemPointers,
    // Shared by frame items, the tables of buttons and the records of static texts, in the order
    // in which the walk meets them.
    RecordSection,
    // Takes action blocks of buttons and frame items, frame labels, names of placed objects, clip
    // list heads and the glyphs of static texts.
    Payload,
    ActionTables,
    // Action blocks of clip events are kept apart from the other blocks, and their tables go to
    // ClipTables. The event entries themselves lie in ActionTables.
    ClipBlocks,
    ClipTables,
    // Not a section: it sizes the cursor arrays and ends the loop in Place, so it must stay last.
    SectionCount,
};

// Eleven printable characters, the byte 0x1A, three written zeros and the literal's own
// terminating zero make exactly 16 bytes, all of which are stored.
constexpr char QelHeader[16] = "Qel Data:74\x1A\0\0\0";

using namespace orvkit::formats::qel_layout;

// Every frame item, whatever its kind, leaves 4 zero bytes at the end of the record section.
constexpr std::uint64_t ItemReserveSize = 4;
// Where a block's constant-pool action keeps the slot of its constant table.
constexpr std::uint64_t ConstantSlot = 8;

// The file being laid out: one cursor per section, and the buffer once it exists.
class QelLayout {
public:
    // Ends the measuring pass: places every section after the one before it and moves the
    // cursors to the sections' starts. Returns the size of the file.
    std::uint64_t Place()
    {
        // Turns sizes into positions. If Head measured 40 bytes and CharacterTable 8, Head gets
        // start 0 and end 40, CharacterTable start 40 and end 48, and CharacterRecords starts at
        // 48.
        std::uint64_t start = 0;
        for (int section = 0; section < SectionCount; ++section) {
            // The size has to be read before the next line replaces it with the start, since both
            // live in the same cursor.
            const std::uint64_t size = cursor_[section];
            cursor_[section] = start;
            start += size;
            end_[section] = start;
        }
        return start;
    }

    // Called after Place, when the cursors already stand at file positions. From here on the store
    // methods write, and Measuring turns false. The buffer stays owned by the caller.
    void Attach(std::uint8_t* buffer) { buffer_ = buffer; }
    // Before Attach: the walk only measures.
    bool Measuring() const { return buffer_ == nullptr; }

    // Whether every section was filled exactly to its measured end.
    bool Filled() const { return cursor_ == end_; }

    // The position the next Take of this section will return. Callers use it to store an offset to
    // a record just before that record is claimed, so nothing else may take from the section in
    // between.
    std::uint64_t Here(Section section) const { return cursor_[section]; }

    // Claims size bytes of a section and returns where they start.
    std::uint64_t Take(Section section, std::uint64_t size)
    {
        // While measuring, positions count from the start of the section; while laying out, they
        // count from the start of the file. Claimed bytes that nobody stores into remain zero.
        const std::uint64_t at = cursor_[section];
        cursor_[section] += size;
        return at;
    }

    void U16(std::uint64_t at, std::uint16_t value)
    {
        // Without a buffer the store is dropped, which lets the same walk serve for measuring. The
        // position is not checked here: it must lie inside bytes already claimed with Take.
        if (buffer_)
            orvkit::base::StoreU16le(buffer_ + at, value);
    }

    void U32(std::uint64_t at, std::uint32_t value)
    {
        if (buffer_)
            orvkit::base::StoreU32le(buffer_ + at, value);
    }

    void I32(std::uint64_t at, std::int32_t value) { U32(at, static_cast<std::uint32_t>(value)); }

    void F32(std::uint64_t at, const float& value) { U32(at, orvkit::FloatBits(value)); }

    // Layout keeps every position below 2^32, so an offset is the position itself.
    void Offset(std::uint64_t at, std::uint64_t target)
    {
        // The narrowing loses nothing that reaches the file: GenerateQelQelFile gives up on sizes
        // above MaxFileSize before it attaches a buffer, and while measuring the value is dropped.
        U32(at, static_cast<std::uint32_t>(target));
    }

    void Bytes(std::uint64_t at, const void* bytes, std::uint64_t size)
    {
        // The test for zero size keeps memcpy away from the null pointer that an empty vector may
        // return from data().
        if (buffer_ && size != 0)
            std::memcpy(buffer_ + at, bytes, static_cast<std::size_t>(size));
    }

    // Stores a text in its own S(text) bytes of a section; the zero fill is already there.
    std::uint64_t Text(Section section, const std::string& text)
    {
        const std::uint64_t length = orvkit::TextLength(text);
        // The size always leaves room for a terminating zero: 3 characters take 4 bytes, 4
        // characters take 8, and an empty text still takes 4. Characters behind an embedded zero
        // are neither counted nor copied.
        const std::uint64_t at = Take(section, StoredTextSize(length));
        Bytes(at, text.data(), length);
        return at;
    }

private:
    std::array<std::uint64_t, SectionCount> cursor_{};
    // Filled in by Place and then left alone, so that Filled can compare the cursors with it after
    // the second walk.
    std::array<std::uint64_t, SectionCount> end_{};
    std::uint8_t* buffer_ = nullptr;
};

// Whether a list holds the count entries that its count promises.
template <typename List>
bool Holds(const List& list, std::uint32_t count)
{
    // A list may be longer than its count; the surplus entries are ignored. This test is enough
    // for lists of plain values, which have no null entries.
    return count <= list.size();
}

// The same, for a list of records that may hold no null entry.
template <typename List>
bool HoldsRecords(const List& list, std::uint32_t count)
{
    // The size comes first, because the loop below indexes up to count.
    if (!Holds(list, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (!list[i])
            return false;
    return true;
}

// The walk over a movie. Every step returns false for a model that cannot be written: a count
// beyond its list, a null entry where none may be, a slot outside its block.
class QelWalk {
public:
    explicit QelWalk(QelLayout& out) : out_(out) {}

    bool WriteMovie(const Movie& movie)
    {
        // The header is the first thing taken from Head, which starts the file, so it lands at
        // offset 0.
        out_.Bytes(out_.Take(Head, sizeof QelHeader), QelHeader, sizeof QelHeader);
        // Imports and exports come before the characters, because WriteMovieRecord stores the
        // positions that these two calls remember.
        if (!WriteImports(movie) || !WriteExports(movie))
            return false;
        // Slot 0 must be the movie itself, so its record is the first one, and its table entry is
        // also the start of the table. The checks run left to right, so characters[0] is read only
        // when it exists.
        if (movie.characterCount == 0 || !Holds(movie.characters, movie.characterCount) ||
            movie.characters[0] != &movie)
            return false;
        for (std::uint32_t slot = 0; slot < movie.characterCount; ++slot) {
            // The entry is claimed for empty slots too, so that a slot's number stays its index in
            // the table. An empty slot keeps the value 0.
            const std::uint64_t entry = out_.Take(CharacterTable, 4);
            const Character* character = movie.characters[slot];
            if (!character)
                continue;
            // WriteCharacterHead takes the record from this same cursor as the next step in that
            // section, so the offset stored here is where the record will begin.
            out_.Offset(entry, out_.Here(CharacterRecords));
            if (!WriteCharacter(*character, entry))
                return false;
        }
        // Comes after all characters, when itemTotal_ is final and the section holds its last
        // record. Three frame items, for example, add 12 bytes here. Nothing stores into them, so
        // they stay zero.
        out_.Take(RecordSection, ItemReserveSize * itemTotal_);
        return true;
    }

private:
    // Whether a list holds count records, checked in the measuring walk only: the layout walk goes
    // over the same model, which that walk found whole.
    template <typename List>
    bool Checked(const List& list, std::uint32_t count) const
    {
        // Entries are dereferenced without a further test after this call, so every list of
        // records has to pass through it before its loop.
        return !out_.Measuring() || HoldsRecords(list, count);
    }

    bool WriteImports(const Movie& movie)
    {
        if (!Checked(movie.imports, movie.importCount))
            return false;
        // Remembered for WriteMovieRecord. Head begins at 0 in the file, so this position is final
        // in both walks.
        importSection_ = out_.Here(Head);
        // All records are claimed as one block before any text, which keeps them contiguous; the
        // texts follow behind the block, each import's movie before its name.
        const std::uint64_t records = out_.Take(Head, ImportSize * movie.importCount);
        for (std::uint32_t i = 0; i < movie.importCount; ++i) {
            const Import& import = *movie.imports[i];
            const std::uint64_t at = records + ImportSize * i;
            out_.Offset(at, out_.Text(Head, import.movie));
            out_.Offset(at + 4, out_.Text(Head, import.name));
            out_.U32(at + 8, import.character);
            out_.U32(at + 12, import.reserved);
        }
        return true;
    }

    bool WriteExports(const Movie& movie)
    {
        if (!Checked(movie.exports, movie.exportCount))
            return false;
        // Export records begin right behind the last import text, as both use the same Head
        // cursor.
        exportSection_ = out_.Here(Head);
        const std::uint64_t records = out_.Take(Head, ExportSize * movie.exportCount);
        for (std::uint32_t i = 0; i < movie.exportCount; ++i) {
            const Export& exported = *movie.exports[i];
            const std::uint64_t at = records + ExportSize * i;
            out_.Offset(at, out_.Text(Head, exported.name));
            out_.U32(at + 4, exported.character);
        }
        return true;
    }

    // A character's record, by its kind; entry is its place in the character table.
    bool WriteCharacter(const Character& character, std::uint64_t entry)
    {
        // The kind decides the cast, so it must name the object's real type. Only a movie's record
        // needs its place in the table; the other writers work without entry.
        switch (character.kind) {
        case CharacterKind::Shape:
            WriteShape(static_cast<const Shape&>(character));
            return true;
        case CharacterKind::EditText:
            WriteEditText(static_cast<const EditText&>(character));
            return true;
        case CharacterKind::Font:
            return WriteFont(static_cast<const Font&>(character));
        case CharacterKind::Button:
            return WriteButton(static_cast<const Button&>(character));
        case CharacterKind::Sprite:
            return WriteSprite(static_cast<const Sprite&>(character));
        case CharacterKind::Image:
            WriteImage(static_cast<const Image&>(character));
            return true;
        case CharacterKind::Morph:
            WriteMorph(static_cast<const Morph&>(character));
            return true;
        case CharacterKind::Movie:
            return WriteMovieRecord(static_cast<const Movie&>(character), entry);
        case CharacterKind::StaticText:
            return WriteStaticText(static_cast<const StaticText&>(character));
        }
        // A kind without a record: its table entry names where the next record begins.
        return true;
    }

    std::uint64_t WriteCharacterHead(const Character& character, std::uint64_t size)
    {
        // Claims the whole record at once, so the writers can fill fields in any order by their
        // distance from the start. A field that a writer skips stays zero.
        const std::uint64_t at = out_.Take(CharacterRecords, size);
        out_.U32(at, static_cast<std::uint32_t>(character.kind));
        out_.U32(at + 4, character.signature);
        return at;
    }

    // Floats are passed on by reference so that their bits never pass through a register.
    void WriteBounds(std::uint64_t at, const float& top, const float& left, const float& bottom,
                     const float& right)
    {
        out_.F32(at, top);
        out_.F32(at + 4, left);
        out_.F32(at + 8, bottom);
        out_.F32(at + 12, right);
    }

    void WriteMatrix(std::uint64_t at, const float& rotm00, const float& rotm01,
                     const float& rotm10, const float& rotm11, const float& tx, const float& ty)
    {
        out_.F32(at, rotm00);
        out_.F32(at + 4, rotm01);
        out_.F32(at + 8, rotm10);
        out_.F32(at + 12, rotm11);
        out_.F32(at + 16, tx);
        out_.F32(at + 20, ty);
    }

    void WriteShape(const Shape& shape)
    {
        const std::uint64_t at = WriteCharacterHead(shape, ShapeSize);
        WriteBounds(at + 8, shape.top, shape.left, shape.bottom, shape.right);
        out_.U32(at + 24, shape.geometry);
    }

    void WriteEditText(const EditText& edit)
    {
        const std::uint64_t at = WriteCharacterHead(edit, EditTextSize);
        WriteBounds(at + 8, edit.top, edit.left, edit.bottom, edit.right);
        out_.U32(at + 24, edit.font);
        out_.U32(at + 28, edit.alignment);
        out_.U32(at + 32, edit.color);
        out_.F32(at + 36, edit.height);
        out_.U32(at + 40, edit.readonly);
        out_.U32(at + 44, edit.multiline);
        out_.U32(at + 48, edit.wordwrap);
        // Both texts are optional. A missing one leaves its offset field 0 and takes no space,
        // whereas an empty but present text is stored and gets an offset.
        if (edit.text)
            out_.Offset(at + 52, out_.Text(CharacterData, *edit.text));
        if (edit.variable)
            out_.Offset(at + 56, out_.Text(CharacterData, *edit.variable));
    }

    bool WriteFont(const Font& font)
    {
        // Holds suffices here, as glyphs are plain numbers. It runs in both walks, at the cost of
        // a single comparison.
        if (!Holds(font.glyphs, font.glyphCount))
            return false;
        const std::uint64_t at = WriteCharacterHead(font, FontSize);
        out_.Offset(at + 8, out_.Text(CharacterData, font.name));
        out_.U32(at + 12, font.glyphCount);
        // The glyph list follows the font's name in the same section. A font without glyphs keeps
        // 0 in the offset field at 16.
        if (font.glyphCount != 0) {
            const std::uint64_t glyphs =
                out_.Take(CharacterData, 4 * std::uint64_t{font.glyphCount});
            out_.Offset(at + 16, glyphs);
            for (std::uint32_t i = 0; i < font.glyphCount; ++i)
                out_.U32(glyphs + 4 * std::uint64_t{i}, font.glyphs[i]);
        }
        return true;
    }

    bool WriteButton(const Button& button)
    {
        // All four lists are checked before the record is claimed. The action items inside the
        // last list may still be null and are tested in their own loop.
        if (!Checked(button.vertices, button.vertexCount) ||
            !Checked(button.triangles, button.triangleCount) ||
            !Checked(button.records, button.recordCount) ||
            !Checked(button.actions, button.actionCount))
            return false;
        const std::uint64_t at = WriteCharacterHead(button, ButtonSize);
        out_.U32(at + 8, button.unknown);
        WriteBounds(at + 12, button.top, button.left, button.bottom, button.right);
        // The counts are stored regardless of their value, while the offsets at 36, 40, 48 and 56
        // are stored only for lists that have entries and are 0 otherwise.
        out_.U32(at + 28, button.triangleCount);
        out_.U32(at + 32, button.vertexCount);
        out_.U32(at + 44, button.recordCount);
        out_.U32(at + 52, button.actionCount);
        out_.U32(at + 60, button.unknown2);

        if (button.vertexCount != 0) {
            const std::uint64_t vertices =
                out_.Take(RecordSection, ButtonVertexSize * button.vertexCount);
            out_.Offset(at + 36, vertices);
            for (std::uint32_t i = 0; i < button.vertexCount; ++i) {
                const ButtonVertex& vertex = *button.vertices[i];
                out_.F32(vertices + ButtonVertexSize * i, vertex.x);
                out_.F32(vertices + ButtonVertexSize * i + 4, vertex.y);
            }
        }
        if (button.triangleCount != 0) {
            const std::uint64_t size = ButtonTriangleSize * button.triangleCount;
            const std::uint64_t triangles = out_.Take(RecordSection, size);
            // Triangles are made of 16-bit values, so their total may not be a multiple of 4. If
            // they take 18 bytes, 2 more are claimed here, and the next table starts on a 4-byte
            // step again.
            out_.Take(RecordSection, RoundUp4(size) - size);
            out_.Offset(at + 40, triangles);
            for (std::uint32_t i = 0; i < button.triangleCount; ++i) {
                const ButtonTriangle& triangle = *button.triangles[i];
                const std::uint64_t t = triangles + ButtonTriangleSize * i;
                out_.U16(t, triangle.v1);
                out_.U16(t + 2, triangle.v2);
                out_.U16(t + 4, triangle.v3);
            }
        }
        if (button.recordCount != 0) {
            const std::uint64_t records =
                out_.Take(RecordSection, ButtonRecordSize * button.recordCount);
            out_.Offset(at + 48, records);
            for (std::uint32_t i = 0; i < button.recordCount; ++i)
                WriteButtonRecord(records + ButtonRecordSize * i, *button.records[i]);
        }
        if (button.actionCount != 0) {
            const std::uint64_t actions =
                out_.Take(RecordSection, ButtonActionSize * button.actionCount);
            out_.Offset(at + 56, actions);
            for (std::uint32_t i = 0; i < button.actionCount; ++i) {
                const ButtonAction& action = *button.actions[i];
                // A missing action item makes the whole movie unwritable. The measuring walk meets
                // this first, so no buffer has been allocated by then.
                if (!action.actionItem)
                    return false;
                const std::uint64_t entry = actions + ButtonActionSize * i;
                out_.U32(entry, action.flags);
                // The entries stay contiguous in the record section because the block and its
                // tables go to other sections. The block's offset is stored at entry + 4, behind
                // the flags.
                if (!WriteActionBlock(action.actionItem->actions, Payload, ActionTables, entry + 4))
                    return false;
            }
        }
        return true;
    }

    void WriteButtonRecord(std::uint64_t at, const ButtonRecord& record)
    {
        out_.U32(at, record.flags);
        out_.U32(at + 4, record.character);
        out_.U32(at + 8, record.depth);
        WriteMatrix(at + 12, record.rotm00, record.rotm01, record.rotm10, record.rotm11, record.tx,
                    record.ty);
        out_.F32(at + 36, record.red);
        out_.F32(at + 40, record.green);
        out_.F32(at + 44, record.blue);
        out_.F32(at + 48, record.alpha);
        out_.F32(at + 52, record.u1);
        out_.F32(at + 56, record.u2);
        out_.F32(at + 60, record.u3);
        out_.F32(at + 64, record.u4);
    }

    bool WriteSprite(const Sprite& sprite)
    {
        const std::uint64_t at = WriteCharacterHead(sprite, SpriteSize);
        out_.U32(at + 8, sprite.frameCount);
        out_.U32(at + 16, sprite.reserved);
        // The frames field at 12 is filled by WriteFrames and stays 0 for a sprite without frames.
        return WriteFrames(sprite.frames, sprite.frameCount, at + 12);
    }

    void WriteImage(const Image& image)
    {
        const std::uint64_t at = WriteCharacterHead(image, ImageSize);
        out_.U32(at + 8, image.image);
    }

    void WriteMorph(const Morph& morph)
    {
        const std::uint64_t at = WriteCharacterHead(morph, MorphSize);
        out_.U32(at + 8, morph.start);
        out_.U32(at + 12, morph.end);
    }

    bool WriteMovieRecord(const Movie& movie, std::uint64_t entry)
    {
        const std::uint64_t at = WriteCharacterHead(movie, MovieSize);
        out_.U32(at + 8, movie.frameCount);
        out_.U32(at + 16, movie.reserved1);
        out_.U32(at + 20, movie.characterCount);
        // For slot 0 this entry is the first of the table, so the field names the whole character
        // table, whose length is the count stored just before it.
        out_.Offset(at + 24, entry);
        out_.U32(at + 28, movie.width);
        out_.U32(at + 32, movie.height);
        out_.U32(at + 36, movie.unknown);
        out_.U32(at + 40, movie.importCount);
        // Without imports the field does not become 0 but names the movie's own table entry; the
        // exports field below follows the same rule.
        out_.Offset(at + 44, movie.importCount != 0 ? importSection_ : entry);
        out_.U32(at + 48, movie.exportCount);
        out_.Offset(at + 52, movie.exportCount != 0 ? exportSection_ : entry);
        out_.U32(at + 56, movie.reserved2);
        return WriteFrames(movie.frames, movie.frameCount, at + 12);
    }

    bool WriteStaticText(const StaticText& text)
    {
        if (!Checked(text.records, text.recordCount))
            return false;
        const std::uint64_t at = WriteCharacterHead(text, StaticTextSize);
        WriteBounds(at + 8, text.top, text.left, text.bottom, text.right);
        WriteMatrix(at + 24, text.rotm00, text.rotm01, text.rotm10, text.rotm11, text.tx, text.ty);
        out_.U32(at + 48, text.recordCount);
        // Leaves the offset field at 52 zero and takes nothing from the record section.
        if (text.recordCount == 0)
            return true;
        // The records form one block here, and WriteTextRecord puts the glyphs into Payload, so
        // that a record's glyphs never separate it from the next record.
        const std::uint64_t records = out_.Take(RecordSection, TextRecordSize * text.recordCount);
        out_.Offset(at + 52, records);
        for (std::uint32_t i = 0; i < text.recordCount; ++i)
            if (!WriteTextRecord(records + TextRecordSize * i, *text.records[i]))
                return false;
        return true;
    }

    bool WriteTextRecord(std::uint64_t at, const TextRecord& record)
    {
        if (!Checked(record.glyphs, record.glyphCount))
            return false;
        out_.U32(at, record.font);
        out_.F32(at + 4, record.red);
        out_.F32(at + 8, record.green);
        out_.F32(at + 12, record.blue);
        out_.F32(at + 16, record.alpha);
        out_.F32(at + 20, record.u1);
        out_.F32(at + 24, record.u2);
        out_.F32(at + 28, record.u3);
        out_.F32(at + 32, record.u4);
        out_.F32(at + 36, record.tx);
        out_.F32(at + 40, record.ty);
        out_.F32(at + 44, record.height);
        out_.U32(at + 48, record.glyphCount);
        // Also without glyphs: the field then names where the payload section continues.
        const std::uint64_t glyphs = out_.Take(Payload, TextGlyphSize * record.glyphCount);
        out_.Offset(at + 52, glyphs);
        for (std::uint32_t i = 0; i < record.glyphCount; ++i) {
            const TextGlyph& glyph = *record.glyphs[i];
            // Glyph index and advance lie side by side; the advance is signed and is stored as its
            // two's complement bits.
            out_.U32(glyphs + TextGlyphSize * i, glyph.index);
            out_.I32(glyphs + TextGlyphSize * i + 4, glyph.advance);
        }
        return true;
    }

    // The frames of the movie or of a sprite; field is the record's frames field.
    bool WriteFrames(const std::vector<std::unique_ptr<Frame>>& frames, std::uint32_t frameCount,
                     std::uint64_t field)
    {
        // Only the length is checked, because a null frame is allowed: its entry is still claimed
        // and stays zero, which reads as no items and no pointer.
        if (!Holds(frames, frameCount))
            return false;
        if (frameCount == 0)
            return true;
        // The entries of one sprite or movie are contiguous, even though writing the frames adds
        // to other sections in between.
        const std::uint64_t entries = out_.Take(CharacterData, FrameEntrySize * frameCount);
        out_.Offset(field, entries);
        for (std::uint32_t i = 0; i < frameCount; ++i)
            if (frames[i] && !WriteFrame(*frames[i], entries + FrameEntrySize * i))
                return false;
        return true;
    }

    bool WriteFrame(const Frame& frame, std::uint64_t entry)
    {
        if (!Checked(frame.items, frame.itemCount))
            return false;
        // A frame without items takes no bytes, yet its entry still names the place where the next
        // frame's pointers begin, unlike the entry of a null frame.
        const std::uint64_t pointers = out_.Take(ItemPointers, 4 * std::uint64_t{frame.itemCount});
        out_.U32(entry, frame.itemCount);
        out_.Offset(entry + 4, pointers);
        // Counts items of every kind, including those that get no record, for the reserve that
        // WriteMovie adds at the end.
        itemTotal_ += frame.itemCount;
        for (std::uint32_t i = 0; i < frame.itemCount; ++i) {
            // Stored before the item is written, since WriteItemHead takes the record from this
            // cursor. Items differ in size, so these pointers are how a frame reaches them.
            out_.Offset(pointers + 4 * std::uint64_t{i}, out_.Here(RecordSection));
            if (!WriteItem(*frame.items[i]))
                return false;
        }
        return true;
    }

    bool WriteItem(const FrameItem& item)
    {
        switch (item.kind) {
        case FrameItemKind::ActionItem: {
            // The head claims the item's record before the block is written, so it starts where
            // the pointer stored by WriteFrame says. The block's offset goes behind the kind, at
            // 4.
            const std::uint64_t at = WriteItemHead(item, ActionItemSize);
            return WriteActionBlock(static_cast<const ActionItem&>(item).actions, Payload,
                                    ActionTables, at + 4);
        }
        case FrameItemKind::FrameLabel: {
            const auto& label = static_cast<const FrameLabel&>(item);
            const std::uint64_t at = WriteItemHead(item, FrameLabelSize);
            out_.Offset(at + 4, out_.Text(Payload, label.label));
            out_.U32(at + 8, label.flags);
            out_.U32(at + 12, label.frame);
            return true;
        }
        case FrameItemKind::PlaceObject:
            return WritePlaceObject(static_cast<const PlaceObject&>(item));
        case FrameItemKind::RemoveObject: {
            const std::uint64_t at = WriteItemHead(item, RemoveObjectSize);
            out_.U32(at + 4, static_cast<const RemoveObject&>(item).depth);
            return true;
        }
        case FrameItemKind::BackgroundColor: {
            const std::uint64_t at = WriteItemHead(item, BackgroundColorSize);
            out_.U32(at + 4, static_cast<const BackgroundColor&>(item).color);
            return true;
        }
        case FrameItemKind::InitAction: {
            const auto& init = static_cast<const InitAction&>(item);
            const std::uint64_t at = WriteItemHead(item, InitActionSize);
            out_.U32(at + 4, init.sprite);
            // The offset sits at 8 here and not at 4, because the sprite number comes first.
            return WriteActionBlock(init.actions, Payload, ActionTables, at + 8);
        }
        }
        // A kind without a record: its pointer names where the next record begins.
        return true;
    }

    std::uint64_t WriteItemHead(const FrameItem& item, std::uint64_t size)
    {
        const std::uint64_t at = out_.Take(RecordSection, size);
        out_.U32(at, static_cast<std::uint32_t>(item.kind));
        return at;
    }

    bool WritePlaceObject(const PlaceObject& place)
    {
        const std::uint64_t at = WriteItemHead(place, PlaceObjectSize);
        out_.U32(at + 4, place.flags);
        out_.U32(at + 8, place.depth);
        out_.U32(at + 12, place.character);
        WriteMatrix(at + 16, place.rotm00, place.rotm01, place.rotm10, place.rotm11, place.tx,
                    place.ty);
        out_.U32(at + 40, place.color);
        out_.U32(at + 44, place.unknown);
        out_.F32(at + 48, place.ratio);
        // A missing name leaves the field 0 and takes nothing from Payload.
        if (place.name)
            out_.Offset(at + 52, out_.Text(Payload, *place.name));
        out_.U32(at + 56, place.clipdepth);
        // Without a clip list the field at 60 stays 0. A list that is present but has a count of 0
        // still gets a head, so the two cases differ in the file.
        if (!place.clipActionList)
            return true;

        const ClipActionList& list = *place.clipActionList;
        if (!Checked(list.clipActions, list.count))
            return false;
        const std::uint64_t head = out_.Take(Payload, ClipHeadSize);
        // All events are claimed together before any block is written, because the head names only
        // the first one and the rest follow at fixed steps of ClipEventSize.
        const std::uint64_t events = out_.Take(ActionTables, ClipEventSize * list.count);
        out_.Offset(at + 60, head);
        out_.U32(head, list.count);
        out_.Offset(head + 4, events);
        for (std::uint32_t i = 0; i < list.count; ++i) {
            const ClipAction& clip = *list.clipActions[i];
            if (!clip.actionItem)
                return false;
            const std::uint64_t event = events + ClipEventSize * i;
            out_.U32(event, clip.flags);
            out_.U32(event + 4, clip.flags2);
            // Clip blocks use their own pair of sections, so they do not mix with the blocks in
            // Payload; the event's field at 8 receives the block's offset.
            if (!WriteActionBlock(clip.actionItem->actions, ClipBlocks, ClipTables, event + 8))
                return false;
        }
        return true;
    }

    // A slot must lie wholly inside the bytes that are copied.
    static bool SlotFits(const ActionBytes& actions, std::uint32_t position)
    {
        // Widened to 64 bits so that a position near the 32-bit limit cannot wrap to a small sum.
        // With 12 bytes, position 8 fits, as 8 + 4 is 12, and position 9 does not.
        return std::uint64_t{position} + 4 <= actions.byteCount;
    }

    static bool BlockFits(const ActionBytes& actions)
    {
        // byteCount may be smaller than the vector, and only that many bytes are copied. The null
        // checks in this condition must come before the loops below, which dereference every
        // entry.
        if (actions.byteCount > actions.bytes.size() ||
            !Holds(actions.constants, actions.constantCount) ||
            !HoldsRecords(actions.strings, actions.stringCount) ||
            !HoldsRecords(actions.pushData, actions.pushDataCount) ||
            !HoldsRecords(actions.defineFunctions2, actions.defineFunction2Count) ||
            !HoldsRecords(actions.defineFunctions, actions.defineFunctionCount))
            return false;
        for (std::uint32_t i = 0; i < actions.stringCount; ++i)
            if (!SlotFits(actions, actions.strings[i]->position))
                return false;
        for (std::uint32_t i = 0; i < actions.pushDataCount; ++i) {
            const ActionPushData& push = *actions.pushData[i];
            // The position must fit in the block because an offset is stored over it later; the
            // values are plain numbers, so their length is all there is to check.
            if (!SlotFits(actions, push.position) || !Holds(push.values, push.count))
                return false;
        }
        for (std::uint32_t i = 0; i < actions.defineFunction2Count; ++i) {
            const ActionDefineFunction2& function = *actions.defineFunctions2[i];
            if (!SlotFits(actions, function.position) ||
                !HoldsRecords(function.params, function.count))
                return false;
        }
        for (std::uint32_t i = 0; i < actions.defineFunctionCount; ++i) {
            const ActionDefineFunction& function = *actions.defineFunctions[i];
            if (!SlotFits(actions, function.position) || !Holds(function.names, function.count))
                return false;
        }
        return true;
    }

    // One action block into its block section and its tables into the table section; field is
    // the record field that names the block.
    bool WriteActionBlock(const ActionBytes& actions, Section blocks, Section tables,
                          std::uint64_t field)
    {
        // Checked once, while measuring, because it goes through every list of the block. All
        // stores further down rely on it, above all those at positions taken from the model.
        if (out_.Measuring() && !BlockFits(actions))
            return false;
        // The block is padded so that the next one starts a multiple of 4 further on: 10 bytes
        // claim 12, and the last 2 stay zero.
        const std::uint64_t block = out_.Take(blocks, RoundUp4(actions.byteCount));
        out_.Offset(field, block);
        // The bytes must be copied before any slot is filled in, or the copy would overwrite the
        // offsets stored below.
        out_.Bytes(block, actions.bytes.data(), actions.byteCount);

        if (actions.constantCount != 0) {
            // Tables follow in a fixed order: constants, strings, push data, then the two kinds of
            // functions. Each takes its space when its turn comes, so changing the order of these
            // loops changes the file.
            const std::uint64_t table = out_.Take(tables, 4 * std::uint64_t{actions.constantCount});
            // A block too short to hold the slot gets its table all the same, but no pointer to
            // it: storing one would overwrite whatever follows the block.
            if (actions.byteCount >= ConstantSlot + 4)
                out_.Offset(block + ConstantSlot, table);
            for (std::uint32_t i = 0; i < actions.constantCount; ++i)
                out_.U32(table + 4 * std::uint64_t{i}, actions.constants[i]);
        }
        for (std::uint32_t i = 0; i < actions.stringCount; ++i) {
            const ActionString& string = *actions.strings[i];
            // The text is stored first, as an argument, and its offset then replaces the 4 bytes
            // at the slot inside the copied block.
            out_.Offset(block + string.position, out_.Text(tables, string.text));
        }
        for (std::uint32_t i = 0; i < actions.pushDataCount; ++i) {
            const ActionPushData& push = *actions.pushData[i];
            // An empty list takes no space, and its slot then names where the next table data
            // begins.
            const std::uint64_t values = out_.Take(tables, 4 * std::uint64_t{push.count});
            out_.Offset(block + push.position, values);
            for (std::uint32_t v = 0; v < push.count; ++v)
                out_.U32(values + 4 * std::uint64_t{v}, push.values[v]);
        }
        for (std::uint32_t i = 0; i < actions.defineFunction2Count; ++i) {
            const ActionDefineFunction2& function = *actions.defineFunctions2[i];
            // The list of 8-byte pairs, register and name offset, is claimed whole before the
            // first name, so the names lie behind it and the pairs stay evenly spaced.
            const std::uint64_t list = out_.Take(tables, 8 * std::uint64_t{function.count});
            out_.Offset(block + function.position, list);
            for (std::uint32_t p = 0; p < function.count; ++p) {
                const ActionRegisterParam& param = *function.params[p];
                out_.U32(list + 8 * std::uint64_t{p}, param.reg);
                out_.Offset(list + 8 * std::uint64_t{p} + 4, out_.Text(tables, param.name));
            }
        }
        for (std::uint32_t i = 0; i < actions.defineFunctionCount; ++i) {
            const ActionDefineFunction& function = *actions.defineFunctions[i];
            // Here an entry is just a 4-byte name offset. As above, the list is claimed before its
            // texts.
            const std::uint64_t list = out_.Take(tables, 4 * std::uint64_t{function.count});
            out_.Offset(block + function.position, list);
            for (std::uint32_t n = 0; n < function.count; ++n)
                out_.Offset(list + 4 * std::uint64_t{n}, out_.Text(tables, function.names[n]));
        }
        return true;
    }

    // The layout outlives the walk and carries the cursors from one pass to the next, while the
    // members below belong to a single pass.
    QelLayout& out_;
    std::uint64_t importSection_ = 0;
    std::uint64_t exportSection_ = 0;
    // Starts at 0 in each walk, which is why the second pass needs a new QelWalk: a reused one
    // would count the items twice and claim too large a reserve.
    std::uint64_t itemTotal_ = 0;
};

}  // namespace

namespace {

struct FreeBuffer {
    // The buffer comes from calloc, so it has to be released with free and not with delete.
    void operator()(std::uint8_t* buffer) const { std::free(buffer); }
};

}  // namespace

void GenerateQelQelFile(Movie* movie, const char* path) noexcept
{
    if (!movie)
        return;
    orvkit::Guarded([&] {
        QelLayout layout;
        // The measuring pass. A model that cannot be written ends here without a message to the
        // caller, and the file at path has not been touched.
        if (!QelWalk(layout).WriteMovie(*movie))
            return;
        const std::uint64_t size = layout.Place();
        // Tested before the allocation and before any offset is stored, so that every position
        // fits in 32 bits. The size also fits in size_t on a 32-bit build.
        if (size > orvkit::MaxFileSize)
            return;
        // Zero from the start, as the zero fill of texts and unused fields needs: a large block
        // comes from the system zeroed, so no pass of its own goes over it.
        const std::unique_ptr<std::uint8_t, FreeBuffer> file(
            static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size), 1)));
        if (!file)
            return;
        layout.Attach(file.get());
        // The second walk stores the fields. Filled then confirms that each section ended exactly
        // at its measured end; with any difference, sections would overlap or leave gaps, and
        // nothing is written.
        if (!QelWalk(layout).WriteMovie(*movie) || !layout.Filled())
            return;
        // A null path still runs both passes but writes no file. Otherwise the complete buffer is
        // handed over in one call, only after every check has passed.
        if (path)
            orvkit::base::ReplaceFileContents(
                path, std::span<const std::uint8_t>(file.get(), static_cast<std::size_t>(size)));
    });
}
