#include "tag_rewriter.h"

#include <algorithm>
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
constexpr uint32_t kKeyPressEvent = 0x00020000;  // 0x02 of the third byte of the event flags

// PlaceObject2 flags, in the order their fields follow the depth.
constexpr uint8_t kHasCharacter = 0x02;
constexpr uint8_t kHasMatrix = 0x04;
constexpr uint8_t kHasColorTransform = 0x08;
constexpr uint8_t kHasRatio = 0x10;
constexpr uint8_t kHasName = 0x20;
constexpr uint8_t kHasClipDepth = 0x40;
constexpr uint8_t kHasClipActions = 0x80;

constexpr size_t kBlockReserveSlack = size_t{16} << 20;

void CheckOutputLength(const Bytes& out)
{
    if (out.size() > std::numeric_limits<uint32_t>::max())
        throw MalformedMovie("the converted movie would exceed 4 GiB");
}

void CopyField(MovieReader& tag, Bytes& out, size_t count)
{
    PutBytes(out, tag.Take(count));
}

}  // namespace

void EmitTag(Bytes& out, uint16_t code, std::span<const uint8_t> body)
{
    if (body.size() > std::numeric_limits<uint32_t>::max())
        throw MalformedMovie("a rebuilt tag would exceed 4 GiB");
    if (body.size() < kLongLength) {
        PutU16(out, static_cast<uint16_t>(code << 6 | body.size()));
    } else {
        PutU16(out, static_cast<uint16_t>(code << 6 | kLongLength));
        PutU32(out, static_cast<uint32_t>(body.size()));
    }
    PutBytes(out, body);
}

void TagRewriter::RewriteTags(MovieReader tags, Bytes& out, bool insideSprite)
{
    while (!tags.AtEnd()) {
        MovieReader raw = tags;
        uint16_t header = tags.U16();
        uint16_t code = header >> 6;
        size_t length = header & kLongLength;
        if (length == kLongLength)
            length = tags.U32();
        MovieReader tag = tags.Sub(length);
        if (code == kDoAction || code == kDoInitAction) {
            RewriteActionTag(code, tag, out);
        } else if (code == kPlaceObject2) {
            RewritePlaceObject2(tag, out);
        } else if (code == kDefineButton2 && !insideSprite) {
            RewriteDefineButton2(tag, out);
        } else if (code == kDefineSprite && !insideSprite) {
            RewriteDefineSprite(tag, out);
        } else {
            PutBytes(out, raw.Take(tags.position() - raw.position()));
        }
        CheckOutputLength(out);
    }
}

Bytes TagRewriter::RunActionBlock(MovieReader& input, std::span<const uint8_t> prefix,
                                  BlockEnd until)
{
    Bytes block(prefix.begin(), prefix.end());
    // Rewritten actions are mostly about twice as long as they were; a huge block is left to
    // grow as it needs rather than take twice its size at once.
    const size_t actions = input.remaining();
    block.reserve(prefix.size() + actions + std::min(actions, kBlockReserveSlack));
    while (!input.AtEnd()) {
        uint8_t opcode = input.PeekU8();
        ActionStep step = converter_.ConvertAction(input, block);
        input.Skip(step.inputLength);
        if (opcode == 0x00 && until == BlockEnd::AfterActionEnd)
            break;
    }
    converter_.ApplyFixups(block);
    return block;
}

void TagRewriter::RewriteActionTag(uint16_t code, MovieReader tag, Bytes& out)
{
    std::span<const uint8_t> prefix;
    if (code == kDoInitAction)
        prefix = tag.Take(2);  // the sprite identifier
    Bytes block = RunActionBlock(tag, prefix, BlockEnd::AfterActionEnd);
    // Bytes after the ActionEnd are no actions; they stay in the tag as they were.
    PutBytes(block, tag.TakeRest());
    EmitTag(out, code, block);
}

void TagRewriter::RewritePlaceObject2(MovieReader tag, Bytes& out)
{
    Bytes body;
    uint8_t flags = tag.PeekU8();
    CopyField(tag, body, 3);  // flags and depth
    if (flags & kHasCharacter)
        CopyField(tag, body, 2);
    if (flags & kHasMatrix)
        CopyField(tag, body, MatrixSize(tag));
    if (flags & kHasColorTransform)
        CopyField(tag, body, CxformWithAlphaSize(tag));
    if (flags & kHasRatio)
        CopyField(tag, body, 2);
    if (flags & kHasName)
        PutBytes(body, tag.Text());
    if (flags & kHasClipDepth)
        CopyField(tag, body, 2);
    if (flags & kHasClipActions) {
        CopyField(tag, body, 6);  // reserved word and the union of all event flags
        for (;;) {
            uint32_t events = tag.U32();
            PutU32(body, events);
            if (events == 0)
                break;
            MovieReader record = tag.Sub(tag.U32());
            std::span<const uint8_t> keyCode;
            if (events & kKeyPressEvent)
                keyCode = record.Take(1);
            Bytes block = RunActionBlock(record, keyCode, BlockEnd::AtLimit);
            PutU32(body, static_cast<uint32_t>(block.size()));
            PutBytes(body, block);
        }
    }
    PutBytes(body, tag.TakeRest());
    EmitTag(out, kPlaceObject2, body);
}

void TagRewriter::RewriteDefineButton2(MovieReader tag, Bytes& out)
{
    Bytes body;
    CopyField(tag, body, 3);  // button identifier and flags
    const size_t offsetField = tag.position();
    uint16_t actionOffset = tag.U16();
    PutU16(body, actionOffset);  // the button records keep their length, so it stays valid
    for (;;) {
        uint8_t first = tag.U8();
        PutU8(body, first);
        if (first == 0)
            break;
        CopyField(tag, body, 4);  // character identifier and depth
        CopyField(tag, body, MatrixSize(tag));
        CopyField(tag, body, CxformWithAlphaSize(tag));
    }
    if (actionOffset != 0) {
        if (tag.position() != offsetField + actionOffset)
            throw MalformedMovie("a DefineButton2 action offset does not match its button records");
        for (;;) {
            uint16_t size = tag.U16();
            if (size != 0 && size < 4)
                throw MalformedMovie("a DefineButton2 condition record is too short");
            MovieReader record = size != 0 ? tag.Sub(size - 2) : tag;
            std::span<const uint8_t> conditions = record.Take(2);
            Bytes block = RunActionBlock(record, conditions, BlockEnd::AfterActionEnd);
            if (size != 0 && !record.AtEnd())
                throw MalformedMovie(
                    "a DefineButton2 condition record size does not match its actions");
            if (size != 0 && block.size() + 2 > 0xFFFF)
                throw MalformedMovie("a DefineButton2 condition record no longer fits 16 bits");
            PutU16(body, size == 0 ? 0 : static_cast<uint16_t>(block.size() + 2));
            PutBytes(body, block);
            if (size == 0) {
                tag = record;
                break;
            }
        }
    }
    PutBytes(body, tag.TakeRest());
    EmitTag(out, kDefineButton2, body);
}

void TagRewriter::RewriteDefineSprite(MovieReader tag, Bytes& out)
{
    Bytes sprite;
    CopyField(tag, sprite, 4);  // sprite identifier and frame count
    RewriteTags(tag, sprite, true);
    if (sprite.size() > std::numeric_limits<uint32_t>::max())
        throw MalformedMovie("a rebuilt sprite would exceed 4 GiB");
    PutU16(out, static_cast<uint16_t>(kDefineSprite << 6 | kLongLength));
    PutU32(out, static_cast<uint32_t>(sprite.size()));
    PutBytes(out, sprite);
}

}  // namespace orvkit::tools
