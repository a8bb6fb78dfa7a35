#include "action_converter.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "base/byte_order.h"
#include "extended_rewrites.h"

namespace orvkit::tools {
namespace {

// Standard opcodes that the converter looks into.
constexpr uint8_t kActionConstantPool = 0x88;
constexpr uint8_t kActionWaitForFrame = 0x8A;
constexpr uint8_t kActionWaitForFrame2 = 0x8D;
constexpr uint8_t kActionDefineFunction2 = 0x8E;
constexpr uint8_t kActionTry = 0x8F;
constexpr uint8_t kActionWith = 0x94;
constexpr uint8_t kActionJump = 0x99;
constexpr uint8_t kActionDefineFunction = 0x9B;
constexpr uint8_t kActionIf = 0x9D;

// A block larger than this could not be described by a 32-bit tag length.
constexpr size_t kMaxBlockLength = std::numeric_limits<uint32_t>::max() - 0xFFFF;

std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

[[noreturn]] void Refuse(std::string_view name, std::string_view reason)
{
    throw MalformedMovie(std::string(name) + " " + std::string(reason));
}

size_t OperandWidth(Operand operand)
{
    switch (operand) {
    case Operand::Byte:
        return 1;
    case Operand::Word:
        return 2;
    case Operand::Long:
        return 4;
    default:
        return 0;
    }
}

// A text operand must be one text: its zero at the end and nowhere before.
void CheckTextOperand(const ExtendedRewrite& row, std::span<const uint8_t> text)
{
    if (text.empty() || text.back() != 0)
        Refuse(row.name, "has a text without its terminating zero");
    if (std::find(text.begin(), text.end() - 1, uint8_t{0}) != text.end() - 1)
        Refuse(row.name, "has a zero byte inside its text");
    if (text.size() + 1 > 0xFFFF)
        Refuse(row.name, "has a text too long for an ActionPush");
}

// What a rewrite writes, as up to four pieces in order. It is worked out once, for both
// ConvertAction and its measuring twin, so the two cannot disagree about a size; the writer then
// takes the room for all of it at once.
class Rewritten {
public:
    Rewritten() = default;
    Rewritten(const Rewritten&) = delete;  // pieces may point into its own bytes
    Rewritten& operator=(const Rewritten&) = delete;

    void Add(std::span<const uint8_t> piece)
    {
        pieces_[count_++] = piece;
        size_ += piece.size();
    }
    void Add(std::string_view piece) { Add(AsBytes(piece)); }
    // A few bytes of its own, such as a text push's head.
    void AddOwn(std::initializer_list<uint8_t> bytes)
    {
        uint8_t* at = own_ + ownUsed_;
        for (uint8_t byte : bytes)
            own_[ownUsed_++] = byte;
        Add(std::span<const uint8_t>(at, bytes.size()));
    }
    size_t size() const { return size_; }
    void CopyTo(uint8_t* out) const
    {
        for (size_t i = 0; i < count_; ++i) {
            if (!pieces_[i].empty())
                std::memcpy(out, pieces_[i].data(), pieces_[i].size());
            out += pieces_[i].size();
        }
    }

private:
    std::span<const uint8_t> pieces_[4];
    size_t count_ = 0;
    size_t size_ = 0;
    uint8_t own_[4] = {};
    size_t ownUsed_ = 0;
};

void Rewrite(const ExtendedRewrite& row, MovieReader& record, std::optional<uint8_t> globalIndex,
             Rewritten& out)
{
    record.U8();  // the opcode
    switch (row.operand) {
    case Operand::None:
        out.Add(row.pushHead);
        break;
    case Operand::GlobalIndex:
        if (!globalIndex) {
            out.Add(kPushGlobalLiteral);
            return;
        }
        out.Add(row.pushHead);
        out.AddOwn({*globalIndex});
        break;
    case Operand::Byte:
    case Operand::Word:
    case Operand::Long: {
        size_t width = OperandWidth(row.operand);
        if (record.U16() != width)
            Refuse(row.name, "has an operand length that does not match its opcode");
        out.Add(row.pushHead);
        out.Add(record.Take(width));
        out.Add(row.pushTail);
        break;
    }
    case Operand::Text: {
        std::span<const uint8_t> text = record.Take(record.U16());
        CheckTextOperand(row, text);
        const auto length = static_cast<uint16_t>(text.size() + 1);
        out.AddOwn({0x96, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0x00});
        out.Add(text);
        break;
    }
    }
    out.Add(row.actions);
}

// Steps over a standard action record and returns its payload.
MovieReader StandardRecord(MovieReader& record, uint8_t opcode)
{
    size_t length = opcode > 0x80 ? record.U16() : 0;
    return record.Sub(length);
}

bool IsGlobalName(std::span<const uint8_t> text)
{
    constexpr std::string_view kGlobal = "_global";
    if (text.size() != kGlobal.size() + 1)
        return false;
    for (size_t i = 0; i < kGlobal.size(); ++i) {
        uint8_t c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<uint8_t>(c - 'A' + 'a');
        if (c != static_cast<uint8_t>(kGlobal[i]))
            return false;
    }
    return true;
}

}  // namespace

ActionStep ActionConverter::ConvertAction(MovieReader action, Bytes& block)
{
    const size_t entryOutput = block.size();
    if (entryOutput > kMaxBlockLength)
        throw MalformedMovie("an action block grows past 4 GiB");
    const size_t entryInput = action.position();
    landmarks_.push_back({static_cast<uint32_t>(entryInput), static_cast<uint32_t>(entryOutput)});

    MovieReader record = action;
    const uint8_t opcode = record.PeekU8();
    if (const ExtendedRewrite* row = FindExtendedRewrite(opcode)) {
        Rewritten rewritten;
        Rewrite(*row, record, globalIndex_, rewritten);
        block.resize(entryOutput + rewritten.size());
        rewritten.CopyTo(block.data() + entryOutput);
    } else {
        record.U8();
        MovieReader payload = StandardRecord(record, opcode);
        PutBytes(block, action.Take(record.position() - entryInput));
        NoteCountingFields(opcode, payload, entryOutput);
    }
    blockEnd_ = static_cast<uint32_t>(record.position());
    return {static_cast<uint32_t>(record.position() - entryInput),
            static_cast<uint32_t>(block.size() - entryOutput)};
}

// Copied standard actions whose fields count the code that follows them get fixups; the
// constant pool changes which index names "_global".
void ActionConverter::NoteCountingFields(uint8_t opcode, MovieReader payload, size_t entryOutput)
{
    const size_t payloadStart = payload.position();
    const size_t end = payload.end();
    // Block position of a payload field, from its offset inside the payload.
    auto field = [&](size_t payloadOffset) { return entryOutput + 3 + payloadOffset; };
    auto requireLength = [&](size_t length) {
        if (payload.remaining() != length)
            throw MalformedMovie("an action record has the wrong length for its opcode");
    };
    switch (opcode) {
    case kActionConstantPool:
        NoteConstantPool(payload);
        break;
    case kActionJump:
    case kActionIf: {
        requireLength(2);
        auto offset = static_cast<int16_t>(payload.U16());
        int64_t target = static_cast<int64_t>(end) + offset;
        if (target < 0)
            throw MalformedMovie("a branch leads out of its block");
        AddFixup(BranchFixup::Field::Offset, field(0), end, static_cast<size_t>(target));
        break;
    }
    case kActionDefineFunction:
    case kActionDefineFunction2: {
        payload.Text();
        uint16_t parameters = payload.U16();
        if (opcode == kActionDefineFunction2)
            payload.Skip(3);  // register count, flags
        for (uint16_t i = 0; i < parameters; ++i) {
            if (opcode == kActionDefineFunction2)
                payload.U8();  // register
            payload.Text();
        }
        size_t sizeOffset = payload.position() - payloadStart;
        uint16_t codeSize = payload.U16();
        if (!payload.AtEnd())
            throw MalformedMovie("a function definition's fields do not fill its record");
        AddFixup(BranchFixup::Field::Size, field(sizeOffset), end, end + codeSize);
        break;
    }
    case kActionWith:
        requireLength(2);
        AddFixup(BranchFixup::Field::Size, field(0), end, end + payload.U16());
        break;
    case kActionTry: {
        if (payload.remaining() < 8)
            throw MalformedMovie("an ActionTry record is too short");
        payload.U8();  // flags
        size_t trySize = payload.U16(), catchSize = payload.U16(), finallySize = payload.U16();
        AddFixup(BranchFixup::Field::Size, field(1), end, end + trySize);
        AddFixup(BranchFixup::Field::Size, field(3), end + trySize, end + trySize + catchSize);
        AddFixup(BranchFixup::Field::Size, field(5), end + trySize + catchSize,
                 end + trySize + catchSize + finallySize);
        break;
    }
    case kActionWaitForFrame:
        requireLength(3);
        payload.U16();  // frame
        AddFixup(BranchFixup::Field::SkipCount, field(2), end, payload.U8());
        break;
    case kActionWaitForFrame2:
        requireLength(1);
        AddFixup(BranchFixup::Field::SkipCount, field(0), end, payload.U8());
        break;
    default:
        break;
    }
}

ActionStep ActionConverter::ConvertedActionSize(MovieReader action) const
{
    MovieReader record = action;
    const uint8_t opcode = record.PeekU8();
    if (const ExtendedRewrite* row = FindExtendedRewrite(opcode)) {
        Rewritten rewritten;
        Rewrite(*row, record, globalIndex_, rewritten);
        return {static_cast<uint32_t>(record.position() - action.position()),
                static_cast<uint32_t>(rewritten.size())};
    }
    record.U8();
    StandardRecord(record, opcode);
    auto length = static_cast<uint32_t>(record.position() - action.position());
    return {length, length};
}

void ActionConverter::NoteConstantPool(MovieReader payload)
{
    // The pool replaces the one in force; "_global" is named from it only by an 8-bit index.
    globalIndex_.reset();
    uint16_t count = payload.U16();
    for (uint32_t index = 0; index < count; ++index) {
        if (IsGlobalName(payload.Text()) && index < 256)
            globalIndex_ = static_cast<uint8_t>(index);
    }
}

void ActionConverter::AddFixup(BranchFixup::Field field, size_t fieldPosition, size_t baseInput,
                               size_t targetInput)
{
    fixups_.push_back({field, static_cast<uint32_t>(fieldPosition), baseInput, targetInput});
}

size_t ActionConverter::FindLandmark(size_t input, size_t from) const
{
    // Most fields reach a little way forward from where the previous lookup ended, so the
    // search gallops forward from there before it halves; anything else halves the whole list.
    size_t low = 0, high = landmarks_.size();
    if (from < high && landmarks_[from].input <= input) {
        size_t step = 1;
        for (low = from; low + step < high && landmarks_[low + step].input <= input; step *= 2)
            low += step;
        high = std::min(high, low + step);
    }
    auto found =
        std::lower_bound(landmarks_.begin() + static_cast<std::ptrdiff_t>(low),
                         landmarks_.begin() + static_cast<std::ptrdiff_t>(high), input,
                         [](const Landmark& mark, size_t value) { return mark.input < value; });
    if (found == landmarks_.end() || found->input != input)
        throw MalformedMovie(
            "a branch or size leads out of its block or into the middle of an action");
    return static_cast<size_t>(found - landmarks_.begin());
}

// Output actions written from `from` to `to` of the block: every one is a whole standard record.
uint32_t ActionConverter::OutputActions(const Bytes& block, size_t from, size_t to)
{
    uint32_t actions = 0;
    for (size_t at = from; at < to; ++actions)
        at += block[at] <= 0x80 ? 1 : 3 + base::LoadU16le(&block[at + 1]);
    return actions;
}

void ActionConverter::ApplyFixups(Bytes& block)
{
    if (!landmarks_.empty()) {
        landmarks_.push_back({blockEnd_, static_cast<uint32_t>(block.size())});
        size_t previous = 0;
        for (const BranchFixup& fixup : fixups_) {
            const size_t first = FindLandmark(fixup.baseInput, previous);
            const Landmark& base = landmarks_[first];
            previous = first;
            if (fixup.field == BranchFixup::Field::SkipCount) {
                if (fixup.targetInput >= landmarks_.size() - first)
                    throw MalformedMovie("a WaitForFrame skips past the end of its block");
                uint32_t skipped =
                    OutputActions(block, base.output, landmarks_[first + fixup.targetInput].output);
                if (skipped > 0xFF)
                    throw MalformedMovie("a WaitForFrame skip count no longer fits 8 bits");
                block.at(fixup.fieldPosition) = static_cast<uint8_t>(skipped);
                continue;
            }
            const Landmark& target = landmarks_[FindLandmark(fixup.targetInput, first)];
            int64_t resolvedValue = int64_t{target.output} - int64_t{base.output};
            bool fits = fixup.field == BranchFixup::Field::Offset
                            ? resolvedValue >= -0x8000 && resolvedValue <= 0x7FFF
                            : resolvedValue >= 0 && resolvedValue <= 0xFFFF;
            if (!fits)
                throw MalformedMovie("a branch offset or code size no longer fits 16 bits");
            PatchU16(block, fixup.fieldPosition, static_cast<uint16_t>(resolvedValue));
        }
    }
    fixups_.clear();
    landmarks_.clear();
}

}  // namespace orvkit::tools
