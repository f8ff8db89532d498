/*
 * Keeps one shared record of the focused, active, capturing and system-modal windows and moves
 * focus and activation between them by calling the window procedures. SetFocus first activates the
 * top-level window around its target, which runs through ActivateWindow. The hide, disable and
 * minimize handlers move these roles off a window that can no longer hold them, while ForgetWindow
 * just erases its handle. Window procedures may change the record or destroy windows while they
 * run, so state and handles are checked again after such calls.
 */
#include "user/focus.h"

#include "user/hooks.h"
#include "user/paint.h"
#include "user/window_pos.h"

using namespace platform::user;

namespace {

struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    HWND sysModal = 0;
};

FocusState& S() {
    static FocusState s;
    return s;
}

const ResetRegistration reset{[] { S() = FocusState{}; }};

// True for the window itself and its descendants; an inner handle of 0 is within nothing.
bool Within(HWND inner, HWND outer) {
    return inner && (inner == outer || IsChild(outer, inner));
}

// The window to activate when `leaving` goes away.
HWND NextToActivate(HWND leaving) {
    Window* w = Find(leaving);
    // A usable owner comes first, so closing a dialog leads back to the window it belongs to.
    // Otherwise the first visible, enabled top-level window not being destroyed is taken.
    if (w && w->owner) {
        Window* owner = Find(w->owner);
        if (owner && owner->visible() && owner->enabled())
            return w->owner;
    }
    for (HWND h : TopLevelWindows()) {
        if (h == leaving)
            continue;
        Window* c = Find(h);
        if (c && c->visible() && c->enabled() && !c->destroying)
            return h;
    }
    return 0;
}

} // namespace

namespace platform::user {

void WindowHidden(HWND hwnd) {
    auto& s = S();
    if (s.capture && Within(s.capture, hwnd))
        s.capture = 0;
    Window* w = Find(hwnd);
    if (!w)
        return;
    if (!w->isChild() && s.active == hwnd) {
        HWND next = NextToActivate(hwnd);
        if (next) {
            SetActiveWindow(next);
        } else {
            s.active = 0;
            if (Within(s.focus, hwnd))
                SetFocus(0);
        }
    } else if (Within(s.focus, hwnd)) {
        Window* top = TopLevelOf(*w);
        // The focus goes up to the top-level window; when that is the very window being hidden,
        // nobody gets it.
        SetFocus(top && top != w ? top->hwnd : 0);
    }
}

void WindowDisabled(HWND hwnd) {
    auto& s = S();
    if (s.capture && Within(s.capture, hwnd))
        s.capture = 0;
    // Only the window's own focus is dropped here, while capture is also taken from its
    // descendants.
    if (s.focus == hwnd)
        SetFocus(0); // a disabled window keeps no focus
}

void WindowMinimized(HWND hwnd) {
    if (Within(S().focus, hwnd) && S().focus != hwnd)
        SetFocus(hwnd);
}

// Sends no messages and compares the exact handle, so descendants need calls of their own.
void ForgetWindow(HWND hwnd) {
    auto& s = S();
    if (s.focus == hwnd)
        s.focus = 0;
    if (s.active == hwnd)
        s.active = 0;
    if (s.capture == hwnd)
        s.capture = 0;
    if (s.sysModal == hwnd)
        s.sysModal = 0;
}

bool IsActiveFrame(const Window& w) {
    return w.ncActive;
}

// Returns the window that was active before, also when the request is refused, so the result does
// not tell whether activation took place.
HWND ActivateWindow(HWND hWnd, WORD how) {
    auto& s = S();
    HWND old = s.active;
    Window* w = Find(hWnd);
    if (!w || w->isChild())
        return old;
    if (s.sysModal && hWnd != s.sysModal && !IsChild(s.sysModal, hWnd))
        return old;
    if (hWnd == old) {
        RaiseWindow(hWnd);
        return old;
    }
    // The old window is told while s.active still names it, so GetActiveWindow in its handlers
    // returns the old window.
    if (old && Find(old)) {
        CallProc(old, WM_NCACTIVATE, FALSE, 0);
        CallProc(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hWnd, 0));
    }
    if (!Find(hWnd))
        return old;
    s.active = hWnd;
    RaiseWindow(hWnd);
    CallProc(hWnd, WM_NCACTIVATE, TRUE, 0);
    // WM_NCACTIVATE may have destroyed the window, so `w` is fetched anew before iconic() is read.
    if ((w = Find(hWnd)))
        CallProc(hWnd, WM_ACTIVATE, how, MAKELPARAM(old, w->iconic() ? 1 : 0));
    return old;
}

} // namespace platform::user

extern "C" {

HWND WINAPI SetFocus(HWND hWnd) {
    auto& s = S();
    HWND old = s.focus;
    if (hWnd == old)
        return old;
    if (hWnd) {
        Window* w = Find(hWnd);
        if (!w)
            return 0;
        Window* top = TopLevelOf(*w);
        if (top && top->hwnd != s.active) {
            SetActiveWindow(top->hwnd);
            // Handlers run by the activation may already have focused hWnd; going on would send
            // its messages twice.
            if (s.focus == hWnd)
                return old;
            old = s.focus;
        }
    }
    // Stored before WM_KILLFOCUS, so GetFocus in that handler gives the new window. If the handler
    // moves the focus elsewhere, WM_SETFOCUS below is skipped.
    s.focus = hWnd;
    if (old && Find(old))
        CallProc(old, WM_KILLFOCUS, hWnd, 0);
    if (s.focus == hWnd && hWnd && Find(hWnd))
        CallProc(hWnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND WINAPI GetFocus(void) {
    return S().focus;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    return platform::user::ActivateWindow(hWnd, WA_ACTIVE);
}

HWND WINAPI GetActiveWindow(void) {
    return S().active;
}

HWND WINAPI SetCapture(HWND hWnd) {
    HWND old = S().capture;
    // An unknown handle, 0 included, releases the capture.
    S().capture = Find(hWnd) ? hWnd : 0;
    return old;
}

void WINAPI ReleaseCapture(void) {
    S().capture = 0;
}

HWND WINAPI GetCapture(void) {
    return S().capture;
}

HWND WINAPI SetSysModalWindow(HWND hWnd) {
    HWND old = S().sysModal;
    S().sysModal = Find(hWnd) ? hWnd : 0;
    return old;
}

HWND WINAPI GetSysModalWindow(void) {
    return S().sysModal;
}

} // extern "C"
