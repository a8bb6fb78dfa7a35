// The side a screen is generated for: three radio buttons of both generator dialogs.
#ifndef ORVKIT_GENERATORS_SIDE_H
#define ORVKIT_GENERATORS_SIDE_H

#include <functional>
#include <optional>
#include <string_view>

namespace orvkit::tools {

struct SideButton {
    int button;              // the radio button's control id
    std::string_view label;  // its text
    std::string_view side;   // the name that goes into every file name and identifier
};

// In the order the buttons are tested.
inline constexpr SideButton SideButtons[] = {
    {1005, "Kavor", "Kavor"},
    {1008, "Teshk", "Teshk"},
    {1007, "Vyrn", "Alien"},
};

// The side of the first checked button; none when no button is checked.
std::optional<std::string_view> ChosenSide(const std::function<bool(int button)>& isChecked);

}  // namespace orvkit::tools

#endif
