#pragma once

// The colour roles of the platform's elements, decided once for every display.

#include "display/color.h"
#include "display/theme.h"

namespace platform::user {

struct ItemColours {
    display::Color text;
    display::Color back;
};

// A menu item or a list row: the highlight when selected, gray text when it cannot be
// chosen (also under the highlight, in a lighter gray that reads on it).
ItemColours MenuItemColours(bool selected, bool grayed);
// The colours of a control, its text grayed when it is disabled.
display::Roles ControlRoles(bool enabled);

} // namespace platform::user
