// The action elements of the description, encoded through the library's action functions.
#include <tinyxml.h>

#include "formats/qel/action_table.h"
#include "attribute_readers.h"
#include "movie_xml.h"

namespace orvkit::tools {
namespace {

// The value may come straight from the description, and nothing here checks that it names a known
// action.
action_type Opcode(uint32_t value)
{
    return static_cast<action_type>(value);
}

// Appends one raw byte: an action function appends its opcode byte first, and the end action's
// function appends nothing else.
void AppendByte(ActionBytes& actions, uint8_t byte)
{
    AddAction(Opcode(byte), &actions);
}

// The Try action has no action function: its opcode, pad and first word come from the aligned
// number form, the four further words byte by byte.
void EncodeTry(const TiXmlElement& element, ActionBytes& actions)
{
    // The four further words must follow directly, since only the first is written in the aligned
    // form. A missing attribute is encoded as 0, so the action keeps its length.
    AddIntAction(Opcode(formats::kActionTry), &actions, int(AttributeUnsigned(element, "w1")));
    for (const char* name : {"w2", "w3", "w4", "w5"}) {
        const uint32_t word = AttributeUnsigned(element, name);
        // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            AppendByte(actions, uint8_t(word >> shift));
    }
}

// Encodes one element; returns its opcode.
uint32_t EncodeAction(const TiXmlElement& element, formats::ActionForm form, ActionBytes& actions)
{
    using formats::ActionForm;
    // Forms that belong to a single action ignore this attribute and use their fixed opcode. For
    // the others, a missing attribute reads as 0.
    const uint32_t action = AttributeUnsigned(element, "action");
    switch (form) {
    case ActionForm::None:
        AddAction(Opcode(action), &actions);
        return action;
    case ActionForm::AlignedNumber:
        // A negative number survives the unsigned reader: "-1" is read as 4294967295, which
        // converts back to -1.
        AddIntAction(Opcode(action), &actions, int(AttributeUnsigned(element, "pos")));
        return action;
    case ActionForm::AddressAndTarget: {
        const std::string address = RequiredText(element, "str1");
        const std::string target = RequiredText(element, "str2");
        AddURLAction(Opcode(formats::kActionGetURL), &actions, address.c_str(), target.c_str());
        return formats::kActionGetURL;
    }
    case ActionForm::ConstantPool:
        // Each child element counts as a constant, whatever its tag. The values join those of
        // earlier pools in the block: a pool of 3 followed by one of 2 passes the counts 3 and
        // then 5.
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            actions.constants.push_back(AttributeUnsigned(*c, "val"));
            ++actions.constantCount;
        }
        // The count is the block's whole table: a block has one constant table.
        AddConstantPoolAction(Opcode(formats::kActionConstantPool), &actions,
                              actions.constantCount);
        return formats::kActionConstantPool;
    case ActionForm::PushTable: {
        auto push = std::make_unique<ActionPushData>();
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            push->values.push_back(AttributeUnsigned(*c, "value"));
            ++push->count;
        }
        // The plain pointer is taken before the move, which leaves push null. From then on actions
        // owns the record, and its address stays the same when the list of records grows.
        ActionPushData* record = push.get();
        actions.pushData.push_back(std::move(push));
        ++actions.pushDataCount;
        AddPushDataAction(Opcode(formats::kActionPushData), &actions, record);
        return formats::kActionPushData;
    }
    case ActionForm::Function2: {
        const std::string name = RequiredText(element, "name");
        auto function = std::make_unique<ActionDefineFunction2>();
        // RequiredText may throw in this loop. The record is still held by the local pointer then,
        // so it is freed and actions never lists a half-filled one.
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto param = std::make_unique<ActionRegisterParam>();
            param->reg = AttributeUnsigned(*c, "reg");
            param->name = RequiredText(*c, "name");
            function->params.push_back(std::move(param));
            ++function->count;
        }
        ActionDefineFunction2* record = function.get();
        actions.defineFunctions2.push_back(std::move(function));
        ++actions.defineFunction2Count;
        // The size is passed on as the description states it. Nothing here compares it with the
        // elements that follow, so whoever changes a function's body in the description must
        // adjust it too.
        AddDefineFunction2Action(Opcode(formats::kActionDefineFunction2), &actions, record,
                                 AttributeUnsigned(element, "flags"),
                                 AttributeUnsigned(element, "size"), name.c_str());
        return formats::kActionDefineFunction2;
    }
    // The same order as for Function2: fill the record, hand it to actions, then encode.
    // Parameters here are plain names without registers, and there are no flags.
    case ActionForm::Function: {
        const std::string name = RequiredText(element, "name");
        auto function = std::make_unique<ActionDefineFunction>();
        for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
            function->names.push_back(RequiredText(*c, "name"));
            ++function->count;
        }
        ActionDefineFunction* record = function.get();
        actions.defineFunctions.push_back(std::move(function));
        ++actions.defineFunctionCount;
        AddDefineFunctionAction(Opcode(formats::kActionDefineFunction), &actions, record,
                                AttributeUnsigned(element, "size"), name.c_str());
        return formats::kActionDefineFunction;
    }
    case ActionForm::Text: {
        // The text must be present but may be empty. The opcode comes from the element, unlike in
        // the forms with a fixed one.
        const std::string text = RequiredText(element, "str");
        AddStringAction(Opcode(action), &actions, text.c_str());
        return action;
    }
    case ActionForm::FiveWords:
        EncodeTry(element, actions);
        return formats::kActionTry;
    case ActionForm::Byte:
        // Only the low 8 bits are kept: 300 becomes 44, and -1 becomes 255.
        AddByteAction(Opcode(action), &actions,
                      static_cast<unsigned char>(AttributeUnsigned(element, "val")));
        return action;
    case ActionForm::Short:
        // Only the low 16 bits are kept: 70000 becomes 4464.
        AddShortAction(Opcode(action), &actions,
                       static_cast<unsigned short>(AttributeUnsigned(element, "val")));
        return action;
    case ActionForm::Float:
        AddFloatAction(Opcode(action), &actions, AttributeFloat(element, "val"));
        return action;
    case ActionForm::Long:
        AddLongAction(Opcode(action), &actions, AttributeUnsigned(element, "val"));
        return action;
    }
    // Reached only for a form that has no case above: nothing is appended, yet the element's
    // opcode is returned. With no default label, compilers can warn about a form that was left
    // out.
    return action;
}

}  // namespace

// Appends the child elements in document order to what actions already holds; a child whose tag
// names no action form is skipped. When a required attribute is missing, the exception leaves the
// elements before it in actions.
void EncodeActionElements(const TiXmlElement& element, ActionBytes& actions)
{
    bool ended = false;
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        formats::ActionForm form;
        if (!formats::FormOfElement(child->ValueStr(), form))
            continue;
        // Tells whether the last encoded element was an end action, so one in the middle of the
        // list does not count. The opcode returned is compared, not the last byte written, because
        // the words of a Try may end in any byte. The mask compares just the low byte of the
        // opcode.
        ended = (EncodeAction(*child, form, actions) & 0xFF) == formats::kActionEnd;
    }
    // Readers decode a block up to its end action, so a list without one gets it.
    if (!ended)
        AddAction(action_type::ActionEnd, &actions);
}

}  // namespace orvkit::tools
