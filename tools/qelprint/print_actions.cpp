// The action lines of the dump.
#include "movie_dump.h"

#include "formats/qel/opcode_table.h"

namespace orvkit::tools {

using base::AsDec;
using base::AsFixed;
using base::AsHex;
using base::AsUnsigned;
using formats::Action;
using formats::ActionForm;

// The byte actions that push their byte itself; the other byte actions name an entry of the
// constant pool in force.
constexpr uint8_t kZelPushByte = 0xB5;
constexpr uint8_t kZelPushRegister = 0xB9;

// The test for the end action comes after the print, so the end action gets a line of its own and
// a block holding nothing else prints one line. Blocks must be printed in walk order, because
// pool_ stays as the last block set it.
void MovieDump::PrintActions(uint32_t block, std::string_view indent)
{
    formats::ActionCursor cursor(in_.qel, block);
    for (;;) {
        const Action action = cursor.Next();
        PrintAction(action, indent);
        if (action.opcode == formats::kActionEnd)
            break;
    }
}

void MovieDump::PrintAction(const Action& action, std::string_view indent)
{
    // The range is checked before the name is looked up. An opcode past the last named one still
    // prints its operands, because the switch goes by form.
    const std::string_view name = action.opcode <= formats::kLastNamedOpcode
                                      ? formats::OpcodeName(action.opcode)
                                      : kPlaceholder;
    out_ << indent << name;
    switch (action.form) {
    case ActionForm::None:
        break;
    case ActionForm::AlignedNumber:
    case ActionForm::Long:
        out_ << ' ' << AsDec{uint32_t(action.number)};
        break;
    case ActionForm::AddressAndTarget:
        out_ << " \"" << action.text << "\" \"" << action.target << '"';
        break;
    case ActionForm::ConstantPool:
        // Only the name is printed for this action; its entries show up later, where a byte action
        // picks one.
        SetConstantPool(action);
        break;
    case ActionForm::PushTable:
        out_ << ' ';
        for (uint32_t i = 0; i < action.count; ++i) {
            if (i != 0)
                out_ << ' ';
            // These entries index the constant table directly, so the pool in force plays no part.
            PrintConstant(formats::TableEntry(in_.qel, action, i));
        }
        break;
    case ActionForm::Function2:
        out_ << ' ' << action.text << ' ' << AsHex{action.flags} << " (";
        // Registers 1 and 2 named a and b print as "(1 = a,2 = b)"; a count of zero leaves "()".
        for (uint32_t i = 0; i < action.count; ++i) {
            const formats::FunctionParam param = formats::Parameter(in_.qel, action, i);
            if (i != 0)
                out_ << ',';
            out_ << AsDec{param.reg} << " = " << param.name;
        }
        out_ << ')';
        break;
    case ActionForm::FiveWords:
        for (uint32_t word : action.words)
            out_ << ' ' << AsHex{word};
        break;
    case ActionForm::Function:
        out_ << ' ' << action.text << " (";
        for (uint32_t i = 0; i < action.count; ++i) {
            if (i != 0)
                out_ << ',';
            out_ << formats::Parameter(in_.qel, action, i).name;
        }
        out_ << ')';
        break;
    case ActionForm::Text:
        out_ << " \"" << action.text << '"';
        break;
    case ActionForm::Byte:
        if (action.opcode == kZelPushByte || action.opcode == kZelPushRegister) {
            out_ << ' ' << AsUnsigned{action.byte};
        } else {
            // With three texts in the pool, byte 2 prints the third and byte 3 the placeholder.
            // Before the first constant pool action the pool is empty, so every index gives the
            // placeholder.
            out_ << ' ' << (action.byte < pool_.size() ? pool_[action.byte] : kPlaceholder);
        }
        break;
    case ActionForm::Short:
        out_ << ' ' << AsUnsigned{action.shortValue};
        break;
    case ActionForm::Float:
        out_ << ' ' << AsFixed{action.floatValue};
        break;
    }
    out_ << '\n';
}

void MovieDump::SetConstantPool(const Action& action)
{
    pool_.clear();
    pool_.reserve(action.count);
    for (uint32_t i = 0; i < action.count; ++i) {
        const uint32_t index = formats::TableEntry(in_.qel, action, i);
        if (index >= in_.constants.items.size()) {
            // The bad entry keeps its position: dropping it would shift the later texts, and a
            // byte action naming entry 2 would print entry 3.
            pool_.push_back(kPlaceholder);
            continue;
        }
        const formats::QelConstItem& item = in_.constants.items[index];
        // An entry that is not text becomes an empty view, so a byte action naming it prints
        // nothing after the space.
        pool_.push_back(item.type == formats::kConstText ? formats::ConstText(in_.constFile, item)
                                                         : std::string_view());
    }
}

void MovieDump::PrintConstant(uint32_t index)
{
    if (index >= in_.constants.items.size()) {
        out_ << kPlaceholder;
        return;
    }
    const formats::QelConstItem& item = in_.constants.items[index];
    if (item.type == formats::kConstText) {
        out_ << formats::ConstText(in_.constFile, item);
    } else {
        // Unlike in the pool, an entry that is not text prints its value here.
        out_ << AsDec{item.value};
    }
}

}  // namespace orvkit::tools
