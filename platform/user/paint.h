#pragma once

// Invalid regions, visible regions and device contexts.

#include "user/window.h"

#include "display/canvas.h"

namespace platform::user {

// A canvas for drawing in a window: the client area or the whole window,
// clipped to what is visible of it on the screen.
display::Canvas WindowCanvas(const Window& w, bool client);
// The canvas of the whole window without `client` (window-local): its non-client area.
display::Canvas FrameCanvas(const Window& w, const RECT& client);
// Everything on screen inside this rectangle must be drawn again, with the whole of every
// character that it cuts.
void InvalidateScreenArea(const RECT& screen);
// The window's non-client area must be drawn again (WM_NCPAINT before its next paint).
void InvalidateNonClient(Window& w);
// The window's client and non-client areas must be drawn again.
void InvalidateWindowFully(HWND hwnd);
// A window whose client or non-client area waits for painting (0 if none).
HWND NextWindowToPaint();

} // namespace platform::user
