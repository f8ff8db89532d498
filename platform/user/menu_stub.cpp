// Placeholder menus until the menu subsystem lands; replaced by it.
#include "user/menu_bar.h"

namespace platform::user {

void PaintMenuBar(HWND, HMENU, const display::Canvas&, const RECT&) {}
int MenuBarHeight(HMENU, int) {
    return 16;
}
void TrackMenuBarMouse(HWND, POINT) {}
void TrackMenuBarKey(HWND, char) {}
void TrackSystemMenu(HWND, POINT, bool) {}

} // namespace platform::user
