#pragma once

// What the non-client code and the input code need from the menus.

#include "display/canvas.h"

#include <windows.h>

namespace platform::user {

// Draws a window's menu bar into `bar` (window-local) of the canvas.
void PaintMenuBar(HWND hwnd, HMENU menu, const display::Canvas& canvas, const RECT& bar);
// Height the menu bar needs for a given width (one line when it fits).
int MenuBarHeight(HMENU menu, int width);
// Runs the menu loop: from a click on the bar (screen point), or from the
// keyboard (F10/Alt: key 0; Alt+letter: that letter).
void TrackMenuBarMouse(HWND hwnd, POINT screen);
void TrackMenuBarKey(HWND hwnd, char letter);
// Runs the system menu of a window (from its box or Alt+Space / Alt+-).
void TrackSystemMenu(HWND hwnd, POINT screen, bool fromKeyboard);

} // namespace platform::user
