#pragma once

// A click on a scroll bar, a window's own or a scroll bar control: the arrows and the track
// repeat while the button is held, the thumb follows the pointer. One mechanism for both.

#include "user/scroll_parts.h"
#include "user/window.h"

#include <functional>

namespace platform::user {

struct ScrollBarTarget {
    HWND window = 0; // holds the capture while the button is down
    bool vertical = true;
    // The bar's parts as they lie now, in local coordinates whose origin is `origin`
    // on the screen.
    std::function<display::ScrollLook()> parts;
    POINT origin{0, 0};
    std::function<ScrollState()> state;
    // Tells the owner: an SB_* code and, for the thumb, the position.
    std::function<void(int code, int pos)> notify;
};

// Runs the click at `screen` until the button goes up; SB_ENDSCROLL at the end.
void TrackScrollClick(const ScrollBarTarget& bar, POINT screen);

} // namespace platform::user
