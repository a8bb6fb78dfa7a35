/*
 * Walks SWF tags and writes each to the output, either byte for byte or rebuilt around action
 * blocks passed through the converter. RewriteBody picks the path by tag code, and a sprite's body
 * goes back through RewriteTags. A rebuilt tag is bracketed by BeginTag and EndTag, with its
 * fields copied in file order in between, since the reader is a cursor that each copy moves on. A
 * nonzero length inside the body is reserved first and patched once the converted size is known.
 */
#include "tag_rewriter.h"

#include <cstring>
#include <limits>

#include "record_sizes.h"

namespace orvkit::tools {
namespace {

constexpr uint16_t kDoAction = 12;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kDefineButton2 = 34;
constexpr uint16_t kDefineSprite = 39;
constexpr uint16_t kDoInitAction = 59;

constexpr uint16_t kLongLength = 0x3F;
constexpr size_t kLongHeader = 6;
constexpr uint32_t kKeyPressEvent = 0x00020000;  // 0x02 of the third byte of the event flags

// PlaceObject2 flags, in the order their fields follow the depth.
constexpr uint8_t kHasCharacter = 0x02;
constexpr uint8_t kHasMatrix = 0x04;
constexpr uint8_t kHasColorTransform = 0x08;
constexpr uint8_t kHasRatio = 0x10;
constexpr uint8_t kHasName = 0x20;
constexpr uint8_t kHasClipDepth = 0x40;
constexpr uint8_t kHasClipActions = 0x80;

void CopyField(MovieReader& tag, MovieWriter& out, size_t count)
{
    out.Append(tag.Take(count));
}

// A rebuilt tag starts with room for the long header; its body follows.
size_t BeginTag(MovieWriter& out)
{
    out.Extend(kLongHeader);
    return out.size();
}

// Fills in the header once the body is there: the short form below 63 bytes, for which the
// body moves back over the room it does not need, unless the long form is required.
void EndTag(MovieWriter& out, uint16_t code, size_t bodyStart, bool alwaysLong = false)
{
    const size_t length = out.size() - bodyStart;
    if (length > std::numeric_limits<uint32_t>::max())
        throw MalformedMovie("a rebuilt tag would exceed 4 GiB");
    uint8_t* header = out.At(bodyStart - kLongHeader, kLongHeader + length);
    // A length of 63 already needs the long form, as that value is the marker for it. Code 26 with
    // a 20-byte body gives 26 * 64 + 20 = 1684, or 0x0694.
    if (length < kLongLength && !alwaysLong) {
        base::StoreU16le(header, static_cast<uint16_t>(code << 6 | length));
        // The two ranges overlap once the body is longer than 4 bytes, hence memmove; the cut then
        // drops the 4 bytes left over at the end.
        std::memmove(header + 2, header + kLongHeader, length);
        out.Truncate(out.size() - (kLongHeader - 2));
    } else {
        base::StoreU16le(header, static_cast<uint16_t>(code << 6 | kLongLength));
        base::StoreU32le(header + 2, static_cast<uint32_t>(length));
    }
}

}  // namespace

TagHeader ReadTagHeader(MovieReader& tags)
{
    const uint16_t word = tags.U16();
    TagHeader header{static_cast<uint16_t>(word >> 6), 2,
                     static_cast<uint32_t>(word & kLongLength)};
    // A word of 0x030A splits into code 12 and length 10; with all six low bits set, the real
    // length follows in four more bytes.
    if (header.length == kLongLength) {
        header.length = tags.U32();
        header.headerLength = kLongHeader;
    }
    return header;
}

bool TagRewriter::Rebuilds(uint16_t code)
{
    // RewriteBody tests for the same five codes, so the two must change together. Inside a sprite
    // it copies buttons and sprites, which this answer leaves out of account.
    return code == kDoAction || code == kDoInitAction || code == kPlaceObject2 ||
           code == kDefineButton2 || code == kDefineSprite;
}

void TagRewriter::RewriteTag(MovieReader tag, MovieWriter& out, bool insideSprite)
{
    // A second cursor that stays at the header, so that a copied tag keeps the header form it came
    // with.
    MovieReader raw = tag;
    const TagHeader header = ReadTagHeader(tag);
    RewriteBody(raw, header, tag.Sub(header.length), out, insideSprite);
}

void TagRewriter::RewriteTags(MovieReader tags, MovieWriter& out, bool insideSprite)
{
    while (!tags.AtEnd()) {
        MovieReader raw = tags;
        const TagHeader header = ReadTagHeader(tags);
        RewriteBody(raw, header, tags.Sub(header.length), out, insideSprite);
    }
}

void TagRewriter::RewriteBody(MovieReader raw, const TagHeader& header, MovieReader body,
                              MovieWriter& out, bool insideSprite)
{
    const uint16_t code = header.code;
    if (code == kDoAction || code == kDoInitAction) {
        RewriteActionTag(code, body, out);
    } else if (code == kPlaceObject2) {
        RewritePlaceObject2(body, out);
    } else if (code == kDefineButton2 && !insideSprite) {
        RewriteDefineButton2(body, out);
    } else if (code == kDefineSprite && !insideSprite) {
        RewriteDefineSprite(body, out);
    } else {
        out.Append(raw.Take(header.headerLength + header.length));
    }
}

void TagRewriter::RewriteActionTag(uint16_t code, MovieReader tag, MovieWriter& out)
{
    const size_t body = BeginTag(out);
    if (code == kDoInitAction)
        CopyField(tag, out, 2);  // the sprite identifier
    converter_.ConvertBlock(tag, out, true);
    // Bytes after the ActionEnd are no actions; they stay in the tag as they were.
    out.Append(tag.TakeRest());
    EndTag(out, code, body);
}

void TagRewriter::RewritePlaceObject2(MovieReader tag, MovieWriter& out)
{
    const size_t body = BeginTag(out);
    // Peeked, not taken, so that the copy below still starts at the flags byte.
    uint8_t flags = tag.PeekU8();
    CopyField(tag, out, 3);  // flags and depth
    if (flags & kHasCharacter)
        CopyField(tag, out, 2);
    // The matrix is bit-packed, so its length must be measured; MatrixSize gets its own copy of
    // the reader and leaves this one in place.
    if (flags & kHasMatrix)
        CopyField(tag, out, MatrixSize(tag));
    if (flags & kHasColorTransform)
        CopyField(tag, out, CxformWithAlphaSize(tag));
    if (flags & kHasRatio)
        CopyField(tag, out, 2);
    if (flags & kHasName)
        out.Append(tag.Text());
    if (flags & kHasClipDepth)
        CopyField(tag, out, 2);
    if (flags & kHasClipActions) {
        CopyField(tag, out, 6);  // reserved word and the union of all event flags
        for (;;) {
            uint32_t events = tag.U32();
            out.U32(events);
            if (events == 0)
                break;
            MovieReader record = tag.Sub(tag.U32());
            const size_t sizeField = out.size();
            out.U32(0);
            if (events & kKeyPressEvent)
                CopyField(record, out, 1);  // the key code
            converter_.ConvertBlock(record, out, false);
            // This size leaves out its own four bytes: a key code and 20 bytes of actions give 21.
            out.PatchU32(sizeField, static_cast<uint32_t>(out.size() - sizeField - 4));
        }
    }
    out.Append(tag.TakeRest());
    EndTag(out, kPlaceObject2, body);
}

void TagRewriter::RewriteDefineButton2(MovieReader tag, MovieWriter& out)
{
    const size_t body = BeginTag(out);
    CopyField(tag, out, 3);  // button identifier and flags
    const size_t offsetField = tag.position();
    uint16_t actionOffset = tag.U16();
    out.U16(actionOffset);  // the button records keep their length, so it stays valid
    for (;;) {
        uint8_t first = tag.U8();
        out.U8(first);
        if (first == 0)
            break;
        CopyField(tag, out, 4);  // character identifier and depth
        CopyField(tag, out, MatrixSize(tag));
        CopyField(tag, out, CxformWithAlphaSize(tag));
    }
    if (actionOffset != 0) {
        // The offset counts from its own field. With no button records it must be 3: two bytes of
        // offset and the zero byte that ends the records.
        if (tag.position() != offsetField + actionOffset)
            throw MalformedMovie("a DefineButton2 action offset does not match its button records");
        for (;;) {
            uint16_t size = tag.U16();
            // The size counts itself and the condition flags, two bytes each, so 4 is the least.
            // Zero marks the last record, which has no stated end and reads on from the tag
            // itself.
            if (size != 0 && size < 4)
                throw MalformedMovie("a DefineButton2 condition record is too short");
            MovieReader record = size != 0 ? tag.Sub(size - 2) : tag;
            const size_t sizeField = out.size();
            out.U16(0);
            CopyField(record, out, 2);  // the condition flags
            converter_.ConvertBlock(record, out, true);
            if (size != 0 && !record.AtEnd())
                throw MalformedMovie(
                    "a DefineButton2 condition record size does not match its actions");
            const size_t recordLength = out.size() - sizeField;
            // Only a sized record is bound to 16 bits; the last one keeps its zero size.
            if (size != 0 && recordLength > 0xFFFF)
                throw MalformedMovie("a DefineButton2 condition record no longer fits 16 bits");
            if (size != 0)
                out.PatchU16(sizeField, static_cast<uint16_t>(recordLength));
            if (size == 0) {
                // The record was a copy of the cursor, so its progress is handed back; otherwise
                // the append below would write the last record's bytes a second time.
                tag = record;
                break;
            }
        }
    }
    out.Append(tag.TakeRest());
    EndTag(out, kDefineButton2, body);
}

void TagRewriter::RewriteDefineSprite(MovieReader tag, MovieWriter& out)
{
    const size_t body = BeginTag(out);
    CopyField(tag, out, 4);  // sprite identifier and frame count
    // Passing true keeps buttons and sprites met in here as plain copies, so the recursion goes no
    // deeper.
    RewriteTags(tag, out, true);
    EndTag(out, kDefineSprite, body, true);
}

}  // namespace orvkit::tools
