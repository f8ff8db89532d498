#pragma once

// Keyboard focus, activation and mouse capture.

#include "user/window.h"

namespace platform::user {

// The window is hidden or about to go: move focus and activation elsewhere.
void WindowHidden(HWND hwnd);
void WindowDisabled(HWND hwnd);
void WindowMinimized(HWND hwnd);
// The window is gone: drop every reference to it.
void ForgetWindow(HWND hwnd);
// Activates a top-level window; WM_ACTIVATE says how (WA_ACTIVE, or WA_CLICKACTIVE when a
// click did it). The window active before.
HWND ActivateWindow(HWND hwnd, WORD how);
// The caption is drawn active.
bool IsActiveFrame(const Window& w);

} // namespace platform::user
