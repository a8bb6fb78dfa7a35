#include "action_converter.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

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

// The rewrite is written once, for both ConvertAction and its measuring twin, so the two
// cannot disagree about a size.
class CountingSink {
public:
    void Put(std::span<const uint8_t> bytes) { count_ += bytes.size(); }
    void Put(std::string_view bytes) { count_ += bytes.size(); }
    void PutByte(uint8_t) { ++count_; }
    void PutWord(uint16_t) { count_ += 2; }
    size_t count() const { return count_; }

private:
    size_t count_ = 0;
};

class BlockSink {
public:
    explicit BlockSink(Bytes& block) : block_(block) {}
    void Put(std::span<const uint8_t> bytes) { PutBytes(block_, bytes); }
    void Put(std::string_view bytes) { PutBytes(block_, AsBytes(bytes)); }
    void PutByte(uint8_t value) { PutU8(block_, value); }
    void PutWord(uint16_t value) { PutU16(block_, value); }

private:
    Bytes& block_;
};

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

template <typename Sink>
void WriteRewrite(const ExtendedRewrite& row, MovieReader& record,
                  std::optional<uint8_t> globalIndex, Sink& out)
{
    record.U8();  // the opcode
    switch (row.operand) {
    case Operand::None:
        out.Put(row.pushHead);
        break;
    case Operand::GlobalIndex:
        if (!globalIndex) {
            out.Put(kPushGlobalLiteral);
            return;
        }
        out.Put(row.pushHead);
        out.PutByte(*globalIndex);
        break;
    case Operand::Byte:
    case Operand::Word:
    case Operand::Long: {
        size_t width = OperandWidth(row.operand);
        if (record.U16() != width)
            Refuse(row.name, "has an operand length that does not match its opcode");
        out.Put(row.pushHead);
        out.Put(record.Take(width));
        out.Put(row.pushTail);
        break;
    }
    case Operand::Text: {
        std::span<const uint8_t> text = record.Take(record.U16());
        CheckTextOperand(row, text);
        out.PutByte(0x96);
        out.PutWord(static_cast<uint16_t>(text.size() + 1));
        out.PutByte(0x00);
        out.Put(text);
        break;
    }
    }
    out.Put(row.actions);
}

// Output actions of a rewrite: its push, when it has one, and each one-byte action after it.
uint32_t OutputActionCount(const ExtendedRewrite& row)
{
    bool pushes = row.operand == Operand::Text || !row.pushHead.empty();
    return (pushes ? 1 : 0) + static_cast<uint32_t>(row.actions.size());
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
    if (block.size() > kMaxBlockLength)
        throw MalformedMovie("an action block grows past 4 GiB");
    const size_t entryInput = action.position();
    const size_t entryOutput = block.size();
    landmarks_.push_back({entryInput, static_cast<uint32_t>(entryOutput), outputActions_});

    MovieReader record = action;
    const uint8_t opcode = record.PeekU8();
    if (const ExtendedRewrite* row = FindExtendedRewrite(opcode)) {
        BlockSink sink(block);
        WriteRewrite(*row, record, globalIndex_, sink);
        outputActions_ += OutputActionCount(*row);
    } else {
        record.U8();
        MovieReader payload = StandardRecord(record, opcode);
        PutBytes(block, action.Take(record.position() - entryInput));
        ++outputActions_;
        NoteCountingFields(opcode, payload, entryOutput);
    }
    blockEnd_ = record.position();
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
        CountingSink sink;
        WriteRewrite(*row, record, globalIndex_, sink);
        return {static_cast<uint32_t>(record.position() - action.position()),
                static_cast<uint32_t>(sink.count())};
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

void ActionConverter::ApplyFixups(Bytes& block)
{
    if (!landmarks_.empty()) {
        landmarks_.push_back({blockEnd_, static_cast<uint32_t>(block.size()), outputActions_});
        size_t previous = 0;
        for (const BranchFixup& fixup : fixups_) {
            const size_t first = FindLandmark(fixup.baseInput, previous);
            const Landmark& base = landmarks_[first];
            previous = first;
            if (fixup.field == BranchFixup::Field::SkipCount) {
                if (fixup.targetInput >= landmarks_.size() - first)
                    throw MalformedMovie("a WaitForFrame skips past the end of its block");
                uint32_t skipped = landmarks_[first + fixup.targetInput].actions - base.actions;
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
    outputActions_ = 0;
}

}  // namespace orvkit::tools
