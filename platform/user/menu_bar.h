#pragma once

// What the non-client code and the input code need from the menus.

#include "display/canvas.h"

#include <windows.h>

#include <vector>

namespace platform::user {

// Draws a window's menu bar into `bar` (window-local) of the canvas.
void PaintMenuBar(HWND hwnd, HMENU menu, const display::Canvas& canvas, const RECT& bar);
// Height the menu bar needs for a given width (one line when it fits).
int MenuBarHeight(HWND hwnd, HMENU menu, int width);
// Runs the menu loop: from a click on the bar (screen point), or from the
// keyboard (F10/Alt: key 0; Alt+letter: that letter).
void TrackMenuBarMouse(HWND hwnd, POINT screen);
void TrackMenuBarKey(HWND hwnd, char letter);
// Runs the system menu of a window (from its box or Alt+Space / Alt+-).
void TrackSystemMenu(HWND hwnd, POINT screen, bool fromKeyboard);

// One entry of a laid-out menu bar (window-local rectangle).
struct BarEntry {
    enum Kind { Item, ChildSysBox, ChildRestoreBox };
    Kind kind = Item;
    int item = -1; // index in the menu
    RECT rect{};
};
std::vector<BarEntry> LayoutMenuBar(HWND hwnd, HMENU menu, const RECT& bar);

// A maximised MDI child puts its system menu as item 0 of the frame's menu (its box at the
// left of the bar) and a restore item at the end (its box at the right); 0 removes them.
void SetMenuBarChild(HWND frame, HWND child);
HWND MenuBarChild(HWND frame);
// The frame was given another menu: the child's items leave the old one for the new one.
void FrameMenuReplaced(HWND frame, HMENU old);

// The bar entry the running menu loop highlights in this window, -1 for none.
int MenuBarSelection(HWND hwnd);
// True while a menu loop runs (a menu bar or a popup is being used).
bool MenuLoopRunning();

} // namespace platform::user
