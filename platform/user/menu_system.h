#pragma once

// The system menu of a window.

#include "user/window.h"

namespace platform::user {

// A child window inside an MDI client.
bool IsMdiChild(const Window& w);
// Grays the system menu's items that do not apply to the window's state.
void UpdateSystemMenu(const Window& w, HMENU sys);

} // namespace platform::user
