#pragma once

// Invalid regions, visible regions and device contexts.

#include "user/window.h"

#include "display/canvas.h"

namespace platform::user {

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

// Who sends WM_PAINT to a window whose client area waits.
enum class ClientPaint { Send, LeftToCaller };
// Paints a window that waits, the one road from an invalidation to the screen: a frame that
// waits alone gets WM_NCPAINT; otherwise the window gets WM_PAINT, whose BeginPaint paints
// the frame if it waits too, then erases. True when WM_PAINT is due and left to the caller
// (the queue hands it to GetMessage).
bool PaintWaiting(HWND hwnd, ClientPaint how);
// The canvas an HDC draws on (BeginPaint's: clipped to what is visible and waits).
display::Canvas PaintCanvas(HDC hdc);

} // namespace platform::user
