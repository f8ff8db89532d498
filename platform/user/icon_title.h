#pragma once

// The title under a minimised window's icon.

#include <windows.h>

namespace platform::user {

// The icon title window of a minimised window (0 when it has none).
HWND IconTitleOf(HWND window);
// Places (or makes) the title under the icon, highlighted while the window is active.
void ShowIconTitle(HWND window);
void DestroyIconTitle(HWND window);
void RegisterIconTitleClass();

} // namespace platform::user
