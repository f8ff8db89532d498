#pragma once

// Where the parts of a scroll bar lie: one answer for hit-testing, dragging and drawing.

#include "user/window.h"

#include "display/display.h"
#include "display/theme.h"

namespace platform::user {

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar (window-local `bar`, whose local origin lies at `origin` on the
// screen). Along the bar the parts fall on the display's grid, counted on the screen, so
// that each part is drawn on the cells a click on it reaches. Arrows and thumb are as long
// as the bar of the other direction is thick; there is no thumb when the bar is disabled,
// its range empty or its track too short.
display::ScrollLook ScrollBarParts(const RECT& bar, POINT origin, bool vertical,
                                   const ScrollState& s, bool enabled, const display::Metrics& m);
// The part under a window-local point of the bar; before the first and after the last
// grid step the arrows reach to the bar's ends.
ScrollPart ScrollPartAt(const display::ScrollLook& parts, POINT local);
// The SB_* code a click on the part sends (-1: none).
int ScrollCodeOf(ScrollPart part);
// The position that puts the thumb's start at `along` (window-local, along the bar).
int ScrollPosAt(const display::ScrollLook& parts, const ScrollState& s, int along,
                const display::Metrics& m);

} // namespace platform::user
