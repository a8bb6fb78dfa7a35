#include "action_converter.h"

#include <algorithm>
#include <array>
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

// What the converter does with an opcode, worked out once from the rewrite table so that an
// action costs one look at one entry: the bytes a rewrite writes before and after its operand,
// already joined and padded so that they go out as fixed-size moves.
struct OpcodePlan {
    enum class Kind : uint8_t {
        Fixed,       // the same bytes every time: a standard action of one byte, copied, or a
                     // rewrite without an operand
        CopyRecord,  // a standard action with a length and a payload
        Operand,     // any other rewrite
    };
    Kind kind = Kind::Fixed;
    const ExtendedRewrite* row = nullptr;  // null: the action is copied
    Operand operand = Operand::None;
    bool counting = false;   // a copied action whose fields get fixups
    uint8_t width = 0;       // operand bytes taken from the record
    uint8_t headLength = 0;  // bytes before the operand
    uint8_t tailLength = 0;  // bytes after it
    uint8_t head[16] = {};   // the push head; with no operand, the actions too; a copied byte
    uint8_t tail[8] = {};    // the push tail and the actions
};

// Room a rewrite's writer may fill beyond what it writes: its fixed-size moves.
constexpr size_t kRewriteSlack = 16;

using OpcodePlans = std::array<OpcodePlan, 256>;

void Join(uint8_t* into, uint8_t& length, std::string_view piece)
{
    std::memcpy(into + length, piece.data(), piece.size());
    length = static_cast<uint8_t>(length + piece.size());
}

OpcodePlans MakePlans()
{
    OpcodePlans plans;
    for (unsigned opcode = 0; opcode < 256; ++opcode) {
        OpcodePlan& plan = plans[opcode];
        plan.row = FindExtendedRewrite(static_cast<uint8_t>(opcode));
        if (!plan.row) {
            plan.kind = opcode <= 0x80 ? OpcodePlan::Kind::Fixed : OpcodePlan::Kind::CopyRecord;
            plan.head[0] = static_cast<uint8_t>(opcode);
            plan.headLength = 1;
            plan.counting = opcode == kActionConstantPool || opcode == kActionWaitForFrame ||
                            opcode == kActionWaitForFrame2 || opcode == kActionDefineFunction2 ||
                            opcode == kActionTry || opcode == kActionWith ||
                            opcode == kActionJump || opcode == kActionDefineFunction ||
                            opcode == kActionIf;
            continue;
        }
        plan.operand = plan.row->operand;
        plan.kind =
            plan.operand == Operand::None ? OpcodePlan::Kind::Fixed : OpcodePlan::Kind::Operand;
        plan.width = static_cast<uint8_t>(OperandWidth(plan.operand));
        Join(plan.head, plan.headLength, plan.row->pushHead);
        if (plan.operand == Operand::None) {
            Join(plan.head, plan.headLength, plan.row->actions);
        } else {
            Join(plan.tail, plan.tailLength, plan.row->pushTail);
            Join(plan.tail, plan.tailLength, plan.row->actions);
        }
    }
    return plans;
}

const OpcodePlans kPlans = MakePlans();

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

// One rewrite, read from its record after the opcode: the operand it carries and what it writes
// in all. ConvertAction and its measuring twin both read it this way, so the two cannot disagree
// on a size.
struct Rewrite {
    const OpcodePlan& plan;
    std::span<const uint8_t> operand;  // the operand bytes, or the text
    std::optional<uint8_t> globalIndex;
    size_t length = 0;

    [[gnu::always_inline]] Rewrite(const OpcodePlan& rewrite, MovieReader& record,
                                   std::optional<uint8_t> global)
        : plan(rewrite), globalIndex(global)
    {
        switch (plan.operand) {
        case Operand::None:
            length = plan.headLength;
            break;
        case Operand::GlobalIndex:
            length =
                globalIndex ? plan.headLength + 1 + plan.tailLength : kPushGlobalLiteral.size();
            break;
        case Operand::Byte:
        case Operand::Word:
        case Operand::Long:
            if (record.U16() != plan.width)
                Refuse(plan.row->name, "has an operand length that does not match its opcode");
            operand = record.Take(plan.width);
            length = plan.headLength + plan.width + plan.tailLength;
            break;
        case Operand::Text:
            operand = record.Take(record.U16());
            CheckTextOperand(*plan.row, operand);
            length = 4 + operand.size() + plan.tailLength;
            break;
        }
    }

    // Writes `length` bytes at `out`, which has room for kRewriteSlack bytes more.
    [[gnu::always_inline]] void WriteTo(uint8_t* out) const
    {
        switch (plan.operand) {
        case Operand::None:
            std::memcpy(out, plan.head, sizeof plan.head);
            return;
        case Operand::GlobalIndex:
            if (!globalIndex) {
                std::memcpy(out, kPushGlobalLiteral.data(), kPushGlobalLiteral.size());
                return;
            }
            std::memcpy(out, plan.head, sizeof plan.head);
            out[plan.headLength] = *globalIndex;
            std::memcpy(out + plan.headLength + 1, plan.tail, sizeof plan.tail);
            return;
        case Operand::Byte:
        case Operand::Word:
        case Operand::Long:
            std::memcpy(out, plan.head, sizeof plan.head);
            for (size_t i = 0; i < plan.width; ++i)
                out[plan.headLength + i] = operand[i];
            std::memcpy(out + plan.headLength + plan.width, plan.tail, sizeof plan.tail);
            return;
        case Operand::Text: {
            // ActionPush of one string item: length n + 1, type 0, the text.
            out[0] = 0x96;
            base::StoreU16le(out + 1, static_cast<uint16_t>(operand.size() + 1));
            out[3] = 0x00;
            std::memcpy(out + 4, operand.data(), operand.size());
            std::memcpy(out + 4 + operand.size(), plan.tail, sizeof plan.tail);
            return;
        }
        }
    }
};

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

// One action, read from `record`, which steps over it; returns its opcode. It is the converter's
// inner loop, so it is kept inline in both of its callers, with one choice by the opcode's plan.
[[gnu::always_inline]] inline uint8_t ActionConverter::Step(MovieReader& record, MovieWriter& block)
{
    const size_t entryOutput = block.size();
    if (entryOutput > kMaxBlockLength)
        throw MalformedMovie("an action block grows past 4 GiB");
    landmarks_.push_back(
        {static_cast<uint32_t>(record.position()), static_cast<uint32_t>(entryOutput)});

    const uint8_t opcode = record.U8();
    const OpcodePlan& plan = kPlans[opcode];
    switch (plan.kind) {
    case OpcodePlan::Kind::Fixed:
        std::memcpy(block.Room(sizeof plan.head), plan.head, sizeof plan.head);
        block.Commit(plan.headLength);
        break;
    case OpcodePlan::Kind::Operand: {
        const Rewrite rewrite(plan, record, globalIndex_);
        rewrite.WriteTo(block.Room(rewrite.length + kRewriteSlack));
        block.Commit(rewrite.length);
        break;
    }
    case OpcodePlan::Kind::CopyRecord: {
        const uint16_t length = record.U16();
        MovieReader payload = record.Sub(length);
        uint8_t* out = block.Extend(3 + size_t{length});
        out[0] = opcode;
        base::StoreU16le(out + 1, length);
        if (length > 0)
            std::memcpy(out + 3, payload.Rest().data(), length);
        if (plan.counting)
            NoteCountingFields(opcode, payload, entryOutput);
        break;
    }
    }
    return opcode;
}

ActionStep ActionConverter::ConvertAction(MovieReader action, MovieWriter& block)
{
    const size_t entryInput = action.position();
    const size_t entryOutput = block.size();
    Step(action, block);
    blockEnd_ = static_cast<uint32_t>(action.position());
    return {static_cast<uint32_t>(action.position() - entryInput),
            static_cast<uint32_t>(block.size() - entryOutput)};
}

void ActionConverter::ConvertBlock(MovieReader& input, MovieWriter& out, bool throughActionEnd)
{
    // A cursor of its own, which the compiler can keep in registers while bytes are stored.
    MovieReader cursor = input;
    while (!cursor.AtEnd()) {
        if (Step(cursor, out) == 0x00 && throughActionEnd)
            break;
    }
    input = cursor;
    blockEnd_ = static_cast<uint32_t>(input.position());
    ApplyFixups(out);
}

inline void ActionConverter::AddFixup(BranchFixup::Field field, size_t fieldPosition,
                                      size_t baseInput, size_t targetInput)
{
    // Input positions lie below 4 GiB; a target beyond is outside every block.
    if (targetInput > UINT32_MAX)
        throw MalformedMovie(
            "a branch or size leads out of its block or into the middle of an action");
    // Most fields count from the next action, whose landmark comes next.
    fixups_.push_back({field, static_cast<uint32_t>(fieldPosition),
                       static_cast<uint32_t>(baseInput), static_cast<uint32_t>(targetInput),
                       static_cast<uint32_t>(landmarks_.size())});
}

// Copied standard actions whose fields count the code that follows them get fixups; the
// constant pool changes which index names "_global".
void ActionConverter::NoteCountingFields(uint8_t opcode, MovieReader& payload, size_t entryOutput)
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
    const uint8_t opcode = record.U8();
    const OpcodePlan& plan = kPlans[opcode];
    if (plan.row) {
        const Rewrite rewrite(plan, record, globalIndex_);
        return {static_cast<uint32_t>(record.position() - action.position()),
                static_cast<uint32_t>(rewrite.length)};
    }
    if (opcode > 0x80)
        record.Skip(record.U16());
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

size_t ActionConverter::FindLandmark(size_t input, size_t from) const
{
    // Most fields reach a little way from where the previous lookup ended, forward or back, so
    // the search gallops from there before it halves.
    const size_t count = landmarks_.size();
    if (from < count && landmarks_[from].input == input)
        return from;
    size_t low = 0, high = count;
    if (from < count) {
        size_t step = 1;
        if (landmarks_[from].input <= input) {
            for (low = from; low + step < count && landmarks_[low + step].input <= input; step *= 2)
                low += step;
            high = std::min(count, low + step);
        } else {
            for (high = from; high >= step && landmarks_[high - step].input > input; step *= 2)
                high -= step;
            low = high >= step ? high - step : 0;
        }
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
uint32_t ActionConverter::OutputActions(const MovieWriter& block, size_t from, size_t to)
{
    uint32_t actions = 0;
    const std::span<const uint8_t> bytes = block.bytes();
    for (size_t at = from; at < to; ++actions)
        at += bytes[at] <= 0x80 ? 1 : 3 + base::LoadU16le(&bytes[at + 1]);
    return actions;
}

void ActionConverter::ApplyFixups(MovieWriter& block)
{
    if (!landmarks_.empty()) {
        landmarks_.push_back({blockEnd_, static_cast<uint32_t>(block.size())});
        for (const BranchFixup& fixup : fixups_) {
            const size_t first = FindLandmark(fixup.baseInput, fixup.baseHint);
            const Landmark& base = landmarks_[first];
            if (fixup.field == BranchFixup::Field::SkipCount) {
                if (fixup.targetInput >= landmarks_.size() - first)
                    throw MalformedMovie("a WaitForFrame skips past the end of its block");
                uint32_t skipped =
                    OutputActions(block, base.output, landmarks_[first + fixup.targetInput].output);
                if (skipped > 0xFF)
                    throw MalformedMovie("a WaitForFrame skip count no longer fits 8 bits");
                block.PatchU8(fixup.fieldPosition, static_cast<uint8_t>(skipped));
                continue;
            }
            const Landmark& target = landmarks_[FindLandmark(fixup.targetInput, first)];
            int64_t resolvedValue = int64_t{target.output} - int64_t{base.output};
            bool fits = fixup.field == BranchFixup::Field::Offset
                            ? resolvedValue >= -0x8000 && resolvedValue <= 0x7FFF
                            : resolvedValue >= 0 && resolvedValue <= 0xFFFF;
            if (!fits)
                throw MalformedMovie("a branch offset or code size no longer fits 16 bits");
            block.PatchU16(fixup.fieldPosition, static_cast<uint16_t>(resolvedValue));
        }
    }
    fixups_.clear();
    landmarks_.clear();
}

}  // namespace orvkit::tools
