// The action elements of the description.
#include "xml_description.h"

namespace orvkit::tools {

using base::AsDec;
using base::AsFixed;
using base::AsUnsigned;
using formats::Action;
using formats::ActionForm;

// Writes a block of actions as XML elements, one for each action, in the order in which the cursor
// yields them. WriteActionsXml drives the cursor and passes each action to WriteAction, which
// picks the attributes and child lines by the action's form and sends them to out_. The prefix is
// put before every line, so the caller sets the indentation. The end action is written like the
// others before the loop stops at it, so the description shows it too.
void XmlDescription::WriteActionsXml(uint32_t block, std::string_view prefix)
{
    formats::ActionCursor cursor(qel_, block);
    for (;;) {
        const Action action = cursor.Next();
        WriteAction(action, prefix);
        if (action.opcode == formats::kActionEnd)
            break;
    }
}

// Forms that several opcodes can share carry the opcode in an "action" attribute. The others, such
// as the tables and functions, write none, so there the element name alone has to tell the action.
void XmlDescription::WriteAction(const Action& a, std::string_view prefix)
{
    const AsUnsigned opcode{a.opcode};
    const std::string_view element = formats::ElementOf(a.form);
    // There is no default: an action whose form has no case here would vanish from the description
    // without an error, so a new form needs its own case.
    switch (a.form) {
    case ActionForm::None:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" />\n";
        break;
    case ActionForm::AlignedNumber:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" pos=\""
             << AsDec{uint32_t(a.number)} << "\" />\n";
        break;
    // Texts go through Escaped because a quote or an angle bracket in them would otherwise break
    // the attribute.
    case ActionForm::AddressAndTarget:
        out_ << prefix << '<' << element << " str1=\"" << Escaped{a.text} << "\" str2=\""
             << Escaped{a.target} << "\" />\n";
        break;
    case ActionForm::ConstantPool:
    case ActionForm::PushTable: {
        // Both tables are written alike and differ only in their child lines: "constant" with
        // "val" for the pool, "data" with "value" for a push. A count of 2 gives four lines: the
        // opening tag, two entries and the closing tag.
        const bool pool = a.form == ActionForm::ConstantPool;
        out_ << prefix << '<' << element << ">\n";
        for (uint32_t i = 0; i < a.count; ++i) {
            out_ << prefix << (pool ? "\t<constant val=\"" : "\t<data value=\"")
                 << AsDec{formats::TableEntry(qel_, a, i)} << "\" />\n";
        }
        out_ << prefix << "</" << element << ">\n";
        break;
    }
    case ActionForm::Text:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" str=\"" << Escaped{a.text}
             << "\" />\n";
        break;
    // Only this form has flags and a register for each parameter. The element closes right after
    // its arguments, so it does not enclose the actions of the function's body; the size attribute
    // is what records their extent.
    case ActionForm::Function2:
        out_ << prefix << '<' << element << " name=\"" << Escaped{a.text} << "\" flags=\""
             << AsDec{a.flags} << "\" size=\"" << AsDec{a.size} << "\">\n";
        for (uint32_t i = 0; i < a.count; ++i) {
            const formats::FunctionParam param = formats::Parameter(qel_, a, i);
            out_ << prefix << "\t<argument reg=\"" << AsDec{param.reg} << "\" name=\""
                 << Escaped{param.name} << "\" />\n";
        }
        out_ << prefix << "</" << element << ">\n";
        break;
    // The plainer function form: its arguments have names only, so no register or flags are
    // written.
    case ActionForm::Function:
        out_ << prefix << '<' << element << " name=\"" << Escaped{a.text} << "\" size=\""
             << AsDec{a.size} << "\">\n";
        for (uint32_t i = 0; i < a.count; ++i) {
            out_ << prefix << "\t<argument name=\"" << Escaped{formats::Parameter(qel_, a, i).name}
                 << "\" />\n";
        }
        out_ << prefix << "</" << element << ">\n";
        break;
    case ActionForm::FiveWords:
        // The Try action: its five words, read back by qelbuild into the same bytes.
        out_ << prefix << '<' << element << " w1=\"" << AsDec{a.words[0]} << "\" w2=\""
             << AsDec{a.words[1]} << "\" w3=\"" << AsDec{a.words[2]} << "\" w4=\""
             << AsDec{a.words[3]} << "\" w5=\"" << AsDec{a.words[4]} << "\" />\n";
        break;
    case ActionForm::Byte:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" val=\""
             << AsUnsigned{a.byte} << "\" />\n";
        break;
    case ActionForm::Short:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" val=\""
             << AsUnsigned{a.shortValue} << "\" />\n";
        break;
    case ActionForm::Float:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" val=\""
             << AsFixed{a.floatValue} << "\" />\n";
        break;
    case ActionForm::Long:
        out_ << prefix << '<' << element << " action=\"" << opcode << "\" val=\""
             << AsDec{uint32_t(a.number)} << "\" />\n";
        break;
    }
}

}  // namespace orvkit::tools
