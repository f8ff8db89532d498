#pragma once

// Geometry and z-order changes shared by the window services.

#include "user/window.h"

namespace platform::user {

// Moves and sizes a window (parent-client coordinates), sending WM_SIZE/WM_MOVE.
void SetWindowGeometry(HWND hwnd, const RECT& rect, bool repaint);
// The parts of a window's frame changed (menu bar, scroll bars): its client area is placed
// again, with WM_SIZE when its size changed, and what moved is drawn again.
void FrameChanged(HWND hwnd);
// Puts a window on top of its siblings (owned windows stay above their owner).
void RaiseWindow(HWND hwnd);
// The parent's client area (the screen for top-level windows), parent-client coordinates.
RECT ParentClientArea(const Window& w);
// Where a window goes when minimised: the first free icon slot of its parent.
RECT FreeIconSlot(const Window& w);
RECT IconSlot(const Window& w, int index);

} // namespace platform::user
