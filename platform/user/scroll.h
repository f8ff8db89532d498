#pragma once

// A window's own scroll bars, as the platform's controls set them.

#include "user/window.h"

namespace platform::user {

// Sets range and position of a window's scroll bar (SB_VERT or SB_HORZ) in one step; the
// frame is redrawn only when something changed and redraw allows it.
void SetScrollState(Window& w, int bar, int min, int max, int pos, bool redraw);
// The range and position of a scroll bar control (SB_CTL); nullptr for any other window.
ScrollState* ControlScrollState(Window& w);

} // namespace platform::user
