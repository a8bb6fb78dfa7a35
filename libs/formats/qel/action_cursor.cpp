/*
 * Decodes actions one at a time from a view of the file. Next reads the opcode, looks up its
 * operand form, fills the fields which that form uses and leaves the cursor behind the operands,
 * ready for the next call. Tables are not copied: the action keeps an offset and a count, and
 * TableEntry and Parameter read single entries later. The cursor holds a reference to its QelView,
 * which must outlive it.
 */
#include "formats/qel/action_cursor.h"

#include "formats/qel/opcode_table.h"

namespace orvkit::formats {

Action ActionCursor::Next()
{
    Action action;
    action.position = uint32_t(cursor_);
    action.opcode = qel_.u8(cursor_);
    action.form = OpcodeForm(action.opcode);
    ++cursor_;
    // Rounds up from the byte after the opcode: an opcode at 7 has its operands at 8, one at 8 has
    // them at 12. The forms without alignment read at cursor_ instead.
    const uint64_t aligned = (cursor_ + 3) & ~uint64_t(3);

    switch (action.form) {
    case ActionForm::None:
        break;
    case ActionForm::AlignedNumber:
        action.number = qel_.i32le(aligned);
        cursor_ = aligned + 4;
        break;
    case ActionForm::AddressAndTarget:
        action.text = qel_.cstring(qel_.u32le(aligned));
        action.target = qel_.cstring(qel_.u32le(aligned + 4));
        cursor_ = aligned + 8;
        break;
    case ActionForm::ConstantPool:
    case ActionForm::PushTable:
        action.count = qel_.u32le(aligned);
        action.table = qel_.u32le(aligned + 4);
        // The table lies at an offset of its own, so it is checked here for all count entries of 4
        // bytes.
        qel_.need(action.table, action.count, 4);
        cursor_ = aligned + 8;
        break;
    case ActionForm::Text:
        action.text = qel_.cstring(qel_.u32le(aligned));
        cursor_ = aligned + 4;
        break;
    case ActionForm::Function2:
        // The operands take 28 bytes, but only the first five words are kept; the cursor must
        // still pass the other 8 bytes to reach the next opcode.
        qel_.need(aligned, 1, 28);
        action.text = qel_.cstring(qel_.u32le(aligned));
        action.count = qel_.u32le(aligned + 4);
        action.flags = qel_.u32le(aligned + 8);
        action.table = qel_.u32le(aligned + 12);
        action.size = qel_.u32le(aligned + 16);
        qel_.need(action.table, action.count, 8);
        cursor_ = aligned + 28;
        break;
    case ActionForm::FiveWords:
        for (std::size_t i = 0; i < action.words.size(); ++i) {
            action.words[i] = qel_.u32le(aligned + 4 * i);
        }
        cursor_ = aligned + 20;
        break;
    case ActionForm::Function:
        qel_.need(aligned, 1, 24);
        action.text = qel_.cstring(qel_.u32le(aligned));
        action.count = qel_.u32le(aligned + 4);
        action.table = qel_.u32le(aligned + 8);
        action.size = qel_.u32le(aligned + 12);
        // Parameters of this form are 4 bytes each, against 8 in Function2.
        qel_.need(action.table, action.count, 4);
        cursor_ = aligned + 24;
        break;
    case ActionForm::Byte:
        action.byte = qel_.u8(cursor_);
        cursor_ += 1;
        break;
    case ActionForm::Short:
        action.shortValue = qel_.u16le(cursor_);
        cursor_ += 2;
        break;
    case ActionForm::Float:
        action.floatValue = qel_.f32(cursor_);
        cursor_ += 4;
        break;
    case ActionForm::Long:
        action.number = qel_.i32le(cursor_);
        cursor_ += 4;
        break;
    }
    return action;
}

uint32_t TableEntry(const QelView& qel, const Action& action, uint32_t i)
{
    // i must be below action.count. The 64-bit product keeps a large i from wrapping to a low
    // offset.
    return qel.u32le(action.table + uint64_t(4) * i);
}

FunctionParam Parameter(const QelView& qel, const Action& action, uint32_t i)
{
    // A Function2 entry is a register word and a name offset, while the other form has the name
    // offset alone. Parameter 2 is therefore at table + 16 here and at table + 8 below.
    if (action.form == ActionForm::Function2) {
        const uint64_t entry = action.table + uint64_t(8) * i;
        return {qel.u32le(entry), qel.cstring(qel.u32le(entry + 4))};
    }
    return {0, qel.cstring(qel.u32le(action.table + uint64_t(4) * i))};
}

}  // namespace orvkit::formats
