#pragma once

// The one caret of the system: the window that owns it places it; what the display shows
// is decided each time before the screen is brought out.

#include <windows.h>

namespace platform::user {

// The caret of `owner`, at a point of its client area (the top of a line).
void PlaceCaret(HWND owner, POINT client);
// The owner no longer shows its caret.
void RemoveCaret(HWND owner);
// Before the display presents the screen: the caret is shown only in the window that has
// the focus, while no menu is open, on no icon and only where that window is seen.
void PresentCaret();

} // namespace platform::user
