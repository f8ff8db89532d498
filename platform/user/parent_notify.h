#pragma once

// WM_PARENTNOTIFY: a child tells its parent and each ancestor above it that it was made,
// is going, or was pressed on with a mouse button.

#include <windows.h>

namespace platform::user {

// Sends WM_PARENTNOTIFY with wParam `event` up the chain of parents, unless the child has
// WS_EX_NOPARENTNOTIFY: lParam is the child and its identifier for WM_CREATE and
// WM_DESTROY, the screen point `pt` in each receiver's client coordinates for a button.
void NotifyParents(HWND child, UINT event, POINT pt = POINT{});

} // namespace platform::user
