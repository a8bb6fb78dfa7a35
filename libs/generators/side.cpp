/*
 * Asks the caller's predicate row by row, stopping at the first yes; the result views static text.
 */
#include "generators/side.h"

namespace orvkit::tools {

std::optional<std::string_view> ChosenSide(const std::function<bool(int button)>& isChecked)
{
    for (const SideButton& button : SideButtons)
        if (isChecked(button.button))
            return button.side;
    return std::nullopt;
}

}  // namespace orvkit::tools
