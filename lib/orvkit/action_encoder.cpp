// The action functions: each appends one encoded action to an action block, leaving 4-byte zero
// slots where the .qel writer will store the offsets of texts and tables.
#include "orvkit/orvkit.h"

#include "library_boundary.h"
#include "qel_format.h"

#include "base/byte_writer.h"

#include <algorithm>

namespace {

constexpr std::uint32_t FunctionEndWord1 = 0x98765432;
constexpr std::uint32_t FunctionEndWord2 = 0x12345678;

// One action being encoded. Its bytes and text slots are gathered first and appended to the
// block in one step, so a block never holds half an action, even when memory runs out.
class PendingAction {
public:
    PendingAction(ActionBytes& block, action_type type) : block_(block)
    {
        Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(type)));
    }

    void Byte(std::uint8_t value) { bytes_.push_back(value); }

    void U16(std::uint16_t value) { orvkit::base::ByteWriter(bytes_).u16le(value); }
    void U32(std::uint32_t value) { orvkit::base::ByteWriter(bytes_).u32le(value); }

    // Zero bytes until the next byte lies on a multiple of 4 within the block.
    void Align()
    {
        while (Position() % 4 != 0)
            Byte(0);
    }

    // A slot that the .qel writer fills; returns its position in the block.
    std::uint32_t Slot()
    {
        const std::uint32_t position = Position();
        U32(0);
        return position;
    }

    void TextSlot(const char* text)
    {
        auto string = std::make_unique<ActionString>();
        string->position = Position();
        string->text = text ? text : "";
        strings_.push_back(std::move(string));
        U32(0);
    }

    // Reserving first leaves nothing that can fail once the block starts to change. The room
    // grows by doubling: reserving only what one action needs would copy the whole block on
    // every append.
    void Append()
    {
        Reserve(block_.bytes, bytes_.size());
        Reserve(block_.strings, strings_.size());
        block_.bytes.insert(block_.bytes.end(), bytes_.begin(), bytes_.end());
        block_.byteCount += static_cast<std::uint32_t>(bytes_.size());
        for (auto& string : strings_)
            block_.strings.push_back(std::move(string));
        block_.stringCount += static_cast<std::uint32_t>(strings_.size());
    }

private:
    template <typename List>
    static void Reserve(List& list, std::size_t extra)
    {
        const std::size_t needed = list.size() + extra;
        if (needed > list.capacity())
            list.reserve(std::max(needed, list.capacity() * 2));
    }

    std::uint32_t Position() const
    {
        return block_.byteCount + static_cast<std::uint32_t>(bytes_.size());
    }

    ActionBytes& block_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::unique_ptr<ActionString>> strings_;
};

// Runs one encoding and tells whether the action was appended. The action functions report
// nothing, so a failure leaves the block as it was.
template <typename Encoder>
bool Encode(action_type type, ActionBytes* block, Encoder encode) noexcept
{
    if (!block)
        return false;
    return orvkit::Guarded(false, [&] {
        PendingAction action(*block, type);
        encode(action);
        action.Append();
        return true;
    });
}

}  // namespace

void AddAction(action_type type, ActionBytes* actions) noexcept
{
    Encode(type, actions, [](PendingAction&) {});
}

void AddByteAction(action_type type, ActionBytes* actions, unsigned char value) noexcept
{
    Encode(type, actions, [&](PendingAction& action) { action.Byte(value); });
}

void AddShortAction(action_type type, ActionBytes* actions, unsigned short value) noexcept
{
    Encode(type, actions, [&](PendingAction& action) { action.U16(value); });
}

void AddIntAction(action_type type, ActionBytes* actions, int value) noexcept
{
    Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.U32(static_cast<std::uint32_t>(value));
    });
}

void AddLongAction(action_type type, ActionBytes* actions, unsigned long value) noexcept
{
    // unsigned long is 64 bits wide on some hosts; the operand is always 4 bytes.
    Encode(type, actions,
           [&](PendingAction& action) { action.U32(static_cast<std::uint32_t>(value)); });
}

void AddFloatAction(action_type type, ActionBytes* actions, float value) noexcept
{
    Encode(type, actions, [&](PendingAction& action) { action.U32(orvkit::FloatBits(value)); });
}

void AddStringAction(action_type type, ActionBytes* actions, const char* text) noexcept
{
    Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.TextSlot(text);
    });
}

void AddURLAction(action_type type, ActionBytes* actions, const char* address,
                  const char* target) noexcept
{
    Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.TextSlot(address);
        action.TextSlot(target);
    });
}

void AddConstantPoolAction(action_type type, ActionBytes* actions, unsigned int count) noexcept
{
    // The slot is recorded nowhere: the writer finds the constant table at byte 8 of the block.
    Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.U32(count);
        action.Slot();
    });
}

void AddPushDataAction(action_type type, ActionBytes* actions, ActionPushData* pushData) noexcept
{
    if (!pushData)
        return;
    std::uint32_t position = 0;
    const bool appended = Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.U32(pushData->count);
        position = action.Slot();
    });
    if (appended)
        pushData->position = position;
}

void AddDefineFunctionAction(action_type type, ActionBytes* actions, ActionDefineFunction* function,
                             unsigned int size, const char* name) noexcept
{
    if (!function)
        return;
    std::uint32_t position = 0;
    const bool appended = Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.TextSlot(name);
        action.U32(function->count);
        position = action.Slot();
        action.U32(size);
        action.U32(FunctionEndWord1);
        action.U32(FunctionEndWord2);
    });
    if (appended)
        function->position = position;
}

void AddDefineFunction2Action(action_type type, ActionBytes* actions,
                              ActionDefineFunction2* function, unsigned int flags,
                              unsigned int size, const char* name) noexcept
{
    if (!function)
        return;
    std::uint32_t position = 0;
    const bool appended = Encode(type, actions, [&](PendingAction& action) {
        action.Align();
        action.TextSlot(name);
        action.U32(function->count);
        action.U32(flags);
        position = action.Slot();
        action.U32(size);
        action.U32(FunctionEndWord1);
        action.U32(FunctionEndWord2);
    });
    if (appended)
        function->position = position;
}
