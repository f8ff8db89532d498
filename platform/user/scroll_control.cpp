// The "scrollbar" control: a bar of its own, whose arrows, track and thumb tell the parent
// with WM_VSCROLL or WM_HSCROLL (the control's handle in lParam's high word), clicked and
// drawn by the same parts as a window's own bars.

#include "user/classes.h"
#include "user/paint.h"
#include "user/scroll.h"
#include "user/scroll_parts.h"
#include "user/scroll_track.h"
#include "user/window.h"

#include "display/display.h"

namespace platform::user {
namespace {

// The one copy of a control's range and position: ControlScrollState hands it to the scroll calls,
// while drawing and clicking read it here.
struct ScrollBarData : WindowData {
    ScrollState state{0, 0, 0, true}; // a new control: range 0-0 at 0
};

bool Vertical(const Window& w) {
    return (w.style & SBS_VERT) != 0;
}

// Works the layout out afresh from the current size, state and enabled flag, so painting and
// hit-testing can't disagree after a change.
display::ScrollLook PartsOf(Window& w, POINT clientOrigin) {
    return ScrollBarParts(ClientBounds(w), clientOrigin, Vertical(w),
                          ClassState<ScrollBarData>(w).state, w.enabled(),
                          display::ActiveDisplay().metrics());
}

void Tell(HWND hwnd, int code, int pos) {
    Window* w = Find(hwnd);
    if (!w || !w->parent)
        return;
    SendMessage(w->parent, Vertical(*w) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(pos, hwnd));
}

// Returns only when the click is over, because TrackScrollClick runs a message loop; the control
// may be destroyed by then.
void Click(HWND hwnd, POINT client) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    if (w->style & WS_TABSTOP)
        SetFocus(hwnd);
    // SetFocus sends messages whose handlers can destroy the control, so the pointer from before
    // it must not be used.
    if (!(w = Find(hwnd)))
        return;
    ScrollBarTarget bar;
    bar.window = hwnd;
    bar.vertical = Vertical(*w);
    bar.origin = ClientOrigin(*w);
    // The callbacks hold the handle, not the Window pointer, because they also run after
    // notifications that may have destroyed the control; they then give an empty layout or state.
    bar.parts = [hwnd] {
        Window* now = Find(hwnd);
        return now ? PartsOf(*now, ClientOrigin(*now)) : display::ScrollLook{};
    };
    bar.state = [hwnd] {
        Window* now = Find(hwnd);
        return now ? ClassState<ScrollBarData>(*now).state : ScrollState{};
    };
    bar.notify = [hwnd](int code, int pos) { Tell(hwnd, code, pos); };
    // Tracking works in screen points: origin (100, 50) and client point (5, 8) give (105, 58).
    TrackScrollClick(bar, POINT{bar.origin.x + client.x, bar.origin.y + client.y});
}

// The keys a scroll bar with the focus answers, as the codes they send (-1: none).
int CodeOfKey(WPARAM vk) {
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            return SB_LINEUP;
        case VK_DOWN:
        case VK_RIGHT:
            return SB_LINEDOWN;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

void Paint(HWND hwnd, Window& w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const display::Canvas canvas = PaintCanvas(hdc);
    display::ActiveDisplay().theme().drawScrollBar(canvas, PartsOf(w, canvas.origin));
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *w);
            return 0;
        case WM_ERASEBKGND:
            return 1; // the bar covers its whole client area
        case WM_GETDLGCODE:
            // Without this a dialog would take the arrow keys to move the focus, and CodeOfKey
            // would not see them.
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click
        // and must scroll like the first.
        case WM_LBUTTONDBLCLK:
            Click(hwnd,
                  POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_KEYDOWN:
            if (int code = CodeOfKey(wParam); code >= 0) {
                Tell(hwnd, code, 0);
                return 0;
            }
            break;
        // Key repeat sends a code with each WM_KEYDOWN; the release closes the whole run with a
        // single SB_ENDSCROLL.
        case WM_KEYUP:
            if (CodeOfKey(wParam) >= 0) {
                Tell(hwnd, SB_ENDSCROLL, 0);
                return 0;
            }
            break;
        case WM_ENABLE:
        case WM_SIZE:
            // Both change the layout, as a disabled bar has no thumb; no erase is needed because
            // the bar covers everything.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// The test looks at the procedure the class was registered with, and must come before ClassState,
// since windows of other classes don't hold ScrollBarData.
ScrollState* ControlScrollState(Window& w) {
    if (!w.cls || w.cls->wc.lpfnWndProc != ScrollBarProc)
        return nullptr;
    return &ClassState<ScrollBarData>(w).state;
}

void RegisterScrollBarClass() {
    RegisterSystemClass("scrollbar", ScrollBarProc, CS_DBLCLKS, 0,
                        static_cast<HBRUSH>(COLOR_SCROLLBAR + 1));
}

} // namespace platform::user
