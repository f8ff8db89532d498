#pragma once

// The non-client area: where frame, caption, menu bar and scroll bars lie.

#include "user/window.h"

namespace platform::user {

struct NonClientLayout {
    RECT client{};  // window-local
    RECT caption{}; // empty without a caption
    RECT sysBox{};  // the system-menu box in the caption
    RECT minBox{};
    RECT maxBox{};
    RECT menuBar{};
    RECT vscroll{};
    RECT hscroll{};
    int frameX = 0; // thickness of the frame or border
    int frameY = 0;
    bool thick = false;
};

NonClientLayout ComputeNonClient(const Window& w);
// Recomputes w.client from its style and size.
void UpdateClientRect(Window& w);
// HT* code for a screen point.
int NonClientHitTest(const Window& w, POINT screen);
// Draws frame, caption, menu bar and scroll bars.
void PaintNonClient(HWND hwnd);
// The window has a menu bar (a top-level window with a menu).
bool HasMenuBar(const Window& w);

} // namespace platform::user
