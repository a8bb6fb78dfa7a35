/*
 * Answers lookups in both directions between opcodes, operand forms and XML element names.
 * Questions about an opcode go to the opcode table, while the pairs of form and element sit in a
 * local array that is indexed by form one way and searched by name the other way.
 */
#include "formats/qel/action_table.h"

#include <cstddef>
#include <iterator>

#include "base/ascii.h"
#include "formats/qel/opcode_table.h"

namespace orvkit::formats {
namespace {

struct FormRow {
    ActionForm form;
    std::string_view element;
};

constexpr FormRow kFormElements[] = {
    {ActionForm::None, "noarg"},
    {ActionForm::AlignedNumber, "goto"},
    {ActionForm::AddressAndTarget, "geturl"},
    {ActionForm::ConstantPool, "constantpool"},
    {ActionForm::Text, "string"},
    {ActionForm::Function2, "definefunction2"},
    {ActionForm::FiveWords, "try"},
    {ActionForm::PushTable, "pushdata"},
    {ActionForm::Function, "definefunction"},
    {ActionForm::Byte, "byte"},
    {ActionForm::Short, "short"},
    {ActionForm::Float, "float"},
    {ActionForm::Long, "long"},
};

// Every row stands at the index of its form.
constexpr bool RowsInFormOrder()
{
    for (std::size_t i = 0; i < std::size(kFormElements); ++i) {
        if (static_cast<std::size_t>(kFormElements[i].form) != i)
            return false;
    }
    return true;
}
// ElementOf indexes the array by the enum value, so a misplaced row would give another form's
// element. A form appended after Long needs this line to name it as the last one.
static_assert(RowsInFormOrder() && std::size(kFormElements) == std::size_t(ActionForm::Long) + 1);

}  // namespace

ActionForm FormOf(uint8_t opcode)
{
    return OpcodeForm(opcode);
}

bool HasActionName(uint8_t opcode)
{
    return opcode <= kLastNamedOpcode;
}

std::string_view ActionName(uint8_t opcode)
{
    // The bound is tested before indexing, so 0xBA and above give an empty view without touching
    // kOpcodes.
    return opcode <= kLastNamedOpcode ? kOpcodes[opcode].name : std::string_view();
}

std::string_view ElementOf(ActionForm form)
{
    return kFormElements[static_cast<std::size_t>(form)].element;
}

bool FormOfElement(std::string_view element, ActionForm& form)
{
    for (const FormRow& row : kFormElements) {
        if (base::EqualsIgnoringCase(row.element, element)) {
            form = row.form;
            return true;
        }
    }
    return false;
}

}  // namespace orvkit::formats
