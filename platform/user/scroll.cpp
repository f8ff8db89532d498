/*
 * Keeps the range, position and visibility of scroll bars and implements the Windows scroll calls
 * on them. A call finds the window, then picks one ScrollState by bar code; position and range
 * changes all pass through SetScrollState, which clamps, stores and invalidates. For an unknown
 * window or bar those setters do nothing and the getters give 0.
 */
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window_pos.h"
#include "user/scroll.h"
#include "user/window.h"

#include <algorithm>

using namespace platform::user;

namespace {

ScrollState* StateOf(Window& w, int bar) {
    switch (bar) {
        case SB_VERT:
            return &w.vscroll;
        case SB_HORZ:
            return &w.hscroll;
        case SB_CTL:
            return ControlScrollState(w);
        default:
            return nullptr;
    }
}

ScrollState* StateOf(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    return w ? StateOf(*w, bar) : nullptr;
}

} // namespace

void platform::user::SetScrollState(Window& w, int bar, int min, int max, int pos, bool redraw) {
    ScrollState* s = StateOf(w, bar);
    if (!s)
        return;
    // std::clamp needs ordered ends, and a range may come reversed: with 10 to 0, position 12
    // becomes 10.
    pos = std::clamp(pos, std::min(min, max), std::max(min, max));
    if (s->min == min && s->max == max && s->pos == pos)
        return;
    s->min = min;
    s->max = max;
    s->pos = pos;
    if (!redraw)
        return;
    // A control draws its bar in its client area; a window's own bars belong to the frame.
    if (bar == SB_CTL)
        InvalidateRect(w.hwnd, nullptr, FALSE);
    else
        InvalidateNonClient(w);
}

extern "C" {

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    Window* w = Find(hWnd);
    ScrollState* s = w ? StateOf(*w, nBar) : nullptr;
    if (!s)
        return 0;
    int old = s->pos;
    SetScrollState(*w, nBar, s->min, s->max, nPos, bRedraw != FALSE);
    return old;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
    ScrollState* s = StateOf(hWnd, nBar);
    return s ? s->pos : 0;
}

// The old position is clamped to the new range: 80 becomes 50 when the range shrinks to 0 to 50.
void WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    Window* w = Find(hWnd);
    if (ScrollState* s = w ? StateOf(*w, nBar) : nullptr)
        SetScrollState(*w, nBar, nMinPos, nMaxPos, s->pos, bRedraw != FALSE);
}

void WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    ScrollState* s = StateOf(hWnd, nBar);
    if (lpMinPos)
        *lpMinPos = s ? s->min : 0;
    if (lpMaxPos)
        *lpMaxPos = s ? s->max : 0;
}

void WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
    Window* w = Find(hWnd);
    if (!w)
        return;
    if (wBar == SB_CTL) {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return;
    }
    if (wBar == SB_VERT || wBar == SB_BOTH)
        w->vscroll.shown = bShow != 0;
    if (wBar == SB_HORZ || wBar == SB_BOTH)
        w->hscroll.shown = bShow != 0;
    FrameChanged(hWnd);
}

} // extern "C"
