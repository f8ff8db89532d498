/*
 * Places, sizes, stacks and shows windows, and finds the window under a point. Changes of
 * rectangle pass through SetWindowGeometry, which recomputes the client area, marks the old and
 * new places for repainting and sends WM_SIZE and WM_MOVE. ShowWindow sets the minimise and
 * maximise bits first and then uses SetVisible, SetWindowGeometry and Activate. Stacking is the
 * order of the parent's child list, topmost first, and hit testing relies on it.
 */
#include "user/focus.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window.h"
#include "user/window_pos.h"

#include "user/icon_title.h"

#include "display/display.h"

#include <algorithm>

using namespace platform::user;
namespace display = platform::display;

namespace platform::user {

// The area a window's rect is measured in, so it starts at 0, 0. A window without a live parent
// gets the whole screen.
RECT ParentClientArea(const Window& w) {
    if (w.parent) {
        if (Window* p = Find(w.parent))
            return RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    }
    const auto& s = display::ActiveDisplay().surface();
    return RECT{0, 0, s.width(), s.height()};
}

// Sets the outer rectangle, in the parent's client coordinates, and tells the window what changed.
// Its messages run the window's procedure, so callers must expect the window to be gone
// afterwards.
void SetWindowGeometry(HWND hwnd, const RECT& rect, bool repaint) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    // Taken before anything changes; it is the only record of the screen area the window uncovers.
    RECT before = ScreenRect(*w);
    RECT oldRect = w->rect;
    RECT oldClient = w->client;
    w->rect = rect;
    // A rectangle turned inside out becomes an empty one: left 50 with right 30 gives right 50.
    if (w->rect.right < w->rect.left)
        w->rect.right = w->rect.left;
    if (w->rect.bottom < w->rect.top)
        w->rect.bottom = w->rect.top;
    UpdateClientRect(*w);
    if (w->visible()) {
        InvalidateScreenArea(before);
        InvalidateScreenArea(ScreenRect(*w));
        // Drops what the window itself has waiting to be painted. The area it uncovered stays
        // marked for the windows beneath.
        if (!repaint)
            w->update = display::Region();
    }
    // Outer and client sizes are both compared, so a change of either one alone still brings
    // WM_SIZE.
    bool sized = (oldClient.right - oldClient.left) != (w->client.right - w->client.left) ||
                 (oldClient.bottom - oldClient.top) != (w->client.bottom - w->client.top) ||
                 (oldRect.right - oldRect.left) != (w->rect.right - w->rect.left) ||
                 (oldRect.bottom - oldRect.top) != (w->rect.bottom - w->rect.top);
    bool moved = oldRect.left != w->rect.left || oldRect.top != w->rect.top;
    if (sized) {
        // Read from the style bits, so they must be up to date before this function is called.
        WPARAM kind = w->iconic() ? SIZE_MINIMIZED : w->zoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        int cx = w->client.right - w->client.left;
        int cy = w->client.bottom - w->client.top;
        CallProc(hwnd, WM_SIZE, kind, MAKELPARAM(cx, cy));
    }
    // The window is looked up again because WM_SIZE may have destroyed it. WM_MOVE carries the
    // client corner, not the frame's: a rect at 100 with a client offset of 4 reports 104.
    if (moved && (w = Find(hwnd)))
        CallProc(hwnd, WM_MOVE, 0,
                 MAKELPARAM(w->client.left + w->rect.left, w->client.top + w->rect.top));
}

// Recomputes the client area after something in the frame has changed while the outer rectangle
// stayed the same.
void FrameChanged(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    const RECT before = w->client;
    UpdateClientRect(*w);
    // With the same client area only the frame needs drawing, and no message is due.
    if (EqualRect(&before, &w->client)) {
        InvalidateNonClient(*w);
        return;
    }
    InvalidateWindowFully(hwnd);
    const int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
    // A client area that has only shifted is repainted, but WM_SIZE is kept for a change of width
    // or height.
    if (cx != before.right - before.left || cy != before.bottom - before.top) {
        WPARAM kind = w->iconic() ? SIZE_MINIMIZED : w->zoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        CallProc(hwnd, WM_SIZE, kind, MAKELPARAM(cx, cy));
    }
}

void RaiseWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    Window* zp = ZParent(*w);
    // A window already on top leaves the list untouched, the windows it owns included.
    if (!zp || (!zp->children.empty() && zp->children.front() == hwnd))
        return;
    std::erase(zp->children, hwnd);
    zp->children.insert(zp->children.begin(), hwnd);
    if (!w->isChild()) {
        // Bring the windows it owns up with it.
        std::vector<HWND> owned;
        // Collected first, because the loop that follows reorders the list being read here.
        for (HWND h : zp->children)
            if (Window* o = Find(h); o && o->owner == hwnd)
                owned.push_back(h);
        // Each goes to the front in turn, so all end up above their owner: W, A, B becomes B, A,
        // W.
        for (HWND h : owned) {
            std::erase(zp->children, h);
            zp->children.insert(zp->children.begin(), h);
        }
    }
    if (w->visible())
        InvalidateScreenArea(ScreenRect(*w));
}

// Slots fill the bottom row from left to right, then the rows above. With a 640 by 480 area, 32 by
// 32 icons and a caption of 20, a slot is 64 by 52 and a row holds 10; index 12 is column 2, row
// 1, so the icon sits at 144, 376.
RECT IconSlot(const Window& w, int index) {
    const auto& m = display::ActiveDisplay().metrics();
    RECT area = ParentClientArea(w);
    int slotW = m.cxIcon * 2;
    int slotH = m.cyIcon + m.cyCaption;
    // At least one per row, as a parent narrower than a slot would otherwise cause a division by
    // zero.
    int perRow = std::max(1, (area.right - area.left) / slotW);
    int col = index % perRow;
    int row = index / perRow;
    int x = area.left + col * slotW + (slotW - m.cxIcon) / 2;
    int y = area.bottom - (row + 1) * slotH;
    return RECT{x, y, x + m.cxIcon, y + m.cyIcon};
}

RECT FreeIconSlot(const Window& w) {
    Window* zp = ZParent(w);
    for (int i = 0; i < 1000; ++i) {
        RECT slot = IconSlot(w, i);
        bool taken = false;
        if (zp) {
            for (HWND h : zp->children) {
                Window* o = Find(h);
                // The window itself is left out, since it may already carry the minimised bit.
                // Only an icon exactly at the slot's corner takes it; one dragged elsewhere leaves
                // its slot free.
                if (o && o != &w && o->iconic() && o->rect.left == slot.left &&
                    o->rect.top == slot.top)
                    taken = true;
            }
        }
        if (!taken)
            return slot;
    }
    // With all 1000 slots taken the first is used again, and icons overlap.
    return IconSlot(w, 0);
}

} // namespace platform::user

namespace {

void SetVisible(HWND hwnd, bool show) {
    Window* w = Find(hwnd);
    if (!w || w->visible() == show)
        return;
    // Sent before the bit changes, so a handler that asks still sees the old state. No message
    // goes out when the window is already as wanted.
    CallProc(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!(w = Find(hwnd)))
        return;
    // Under a hidden or minimised ancestor the screen does not change: showing that
    // ancestor later draws it all again.
    if (show) {
        w->style |= WS_VISIBLE;
        // ReallyVisible reads the window's own bit too. That is why showing sets the bit before
        // this test, and hiding clears it only after.
        if (ReallyVisible(*w))
            InvalidateScreenArea(ScreenRect(*w));
        InvalidateWindowFully(hwnd);
    } else {
        if (ReallyVisible(*w))
            InvalidateScreenArea(ScreenRect(*w));
        w->style &= ~WS_VISIBLE;
        WindowHidden(hwnd);
    }
}

// Child windows are passed over: only a top-level window can become the active one.
void Activate(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w && !w->isChild())
        SetActiveWindow(hwnd);
}

} // namespace

extern "C" {

// Returns whether the window was visible before the call, not whether the call worked.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = Find(hWnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = w->visible();
    switch (nCmdShow) {
        case SW_HIDE:
            SetVisible(hWnd, false);
            break;
        case SW_SHOWMAXIMIZED: {
            // The normal rectangle is saved only from the normal state. A maximised window that is
            // then minimised so keeps its original one, not the full-screen size.
            if (!w->iconic() && !w->zoomed())
                w->restore = w->rect;
            DestroyIconTitle(hWnd);
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            RECT area = ParentClientArea(*w);
            SetVisible(hWnd, true);
            SetWindowGeometry(hWnd, area, true);
            Activate(hWnd);
            break;
        }
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: {
            if (!w->iconic() && !w->zoomed())
                w->restore = w->rect;
            // Set before the geometry changes, so that WM_SIZE reports SIZE_MINIMIZED.
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            RECT slot = FreeIconSlot(*w);
            SetVisible(hWnd, true);
            SetWindowGeometry(hWnd, slot, true);
            WindowMinimized(hWnd);
            // The other two commands minimise without activating the window.
            if (nCmdShow == SW_SHOWMINIMIZED)
                Activate(hWnd);
            // An MDI child's title is the client's to place (after the icons are arranged).
            if (Find(hWnd) && !w->parent)
                ShowIconTitle(hWnd);
            break;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL: {
            // Noted before the bits are cleared. A window in its normal state keeps its present
            // place, since restore may hold an older rectangle.
            bool wasMinMax = w->iconic() || w->zoomed();
            DestroyIconTitle(hWnd);
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            SetVisible(hWnd, true);
            if (wasMinMax)
                SetWindowGeometry(hWnd, w->restore, true);
            Activate(hWnd);
            break;
        }
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            SetVisible(hWnd, true);
            break;
        case SW_SHOW:
        default:
            SetVisible(hWnd, true);
            Activate(hWnd);
            break;
    }
    return wasVisible;
}

void WINAPI MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    SetWindowGeometry(hWnd, RECT{x, y, x + nWidth, y + nHeight}, bRepaint != 0);
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                         UINT uFlags) {
    Window* w = Find(hWnd);
    if (!w)
        return FALSE;
    if (uFlags & SWP_HIDEWINDOW)
        SetVisible(hWnd, false);
    RECT r = w->rect;
    // Moving keeps the size, and the size is then applied from the new corner. A window at 10, 10
    // of 100 by 50, sent to 20, 30 with size 200 by 100, passes through 20, 30, 120, 80 and ends
    // as 20, 30, 220, 130.
    if (!(uFlags & SWP_NOMOVE)) {
        int width = r.right - r.left, height = r.bottom - r.top;
        r = RECT{x, y, x + width, y + height};
    }
    if (!(uFlags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    if (!(uFlags & SWP_NOZORDER)) {
        if (hWndInsertAfter == HWND_TOP)
            RaiseWindow(hWnd);
        else if (Window* zp = ZParent(*w)) {
            std::erase(zp->children, hWnd);
            // Found after the erase, which would have spoiled an earlier iterator. The end of the
            // list is the bottom, used for HWND_BOTTOM and also when hWndInsertAfter is not a
            // sibling.
            auto pos = zp->children.end();
            if (hWndInsertAfter != HWND_BOTTOM) {
                auto after = std::find(zp->children.begin(), zp->children.end(), hWndInsertAfter);
                if (after != zp->children.end())
                    pos = after + 1;
            }
            zp->children.insert(pos, hWnd);
            if (w->visible())
                InvalidateScreenArea(ScreenRect(*w));
        }
    }
    if (!(uFlags & (SWP_NOMOVE | SWP_NOSIZE)) || (uFlags & SWP_NOMOVE) != (uFlags & SWP_NOSIZE))
        SetWindowGeometry(hWnd, r, !(uFlags & SWP_NOREDRAW));
    if (uFlags & SWP_FRAMECHANGED) {
        // Looked up again, because the geometry messages may have destroyed the window.
        if ((w = Find(hWnd))) {
            UpdateClientRect(*w);
            InvalidateWindowFully(hWnd);
        }
    }
    if (uFlags & SWP_SHOWWINDOW) {
        SetVisible(hWnd, true);
        if (!(uFlags & SWP_NOACTIVATE))
            Activate(hWnd);
    }
    return TRUE;
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w)
        return FALSE;
    RaiseWindow(hWnd);
    if (w->isChild()) {
        // A document brought forward becomes the active one (MDI listens).
        CallProc(hWnd, WM_CHILDACTIVATE, 0, 0);
    } else {
        SetActiveWindow(hWnd);
    }
    return TRUE;
}

void WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return;
    Window* w = Find(hWnd);
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // The desktop has no parent, so this gives the size of the screen.
    if (w == &Desktop()) {
        *lpRect = ParentClientArea(*w);
        return;
    }
    *lpRect = ClientBounds(*w);
}

void WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return;
    Window* w = Find(hWnd);
    *lpRect = w ? ScreenRect(*w) : RECT{0, 0, 0, 0};
}

void WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* w = Find(hWnd);
    if (!w || !lpPoint)
        return;
    // The client corner on the screen: with it at 104, 120, client point 5, 5 becomes 109, 125.
    // ScreenToClient subtracts the same origin.
    POINT o = ClientOrigin(*w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
}

void WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window* w = Find(hWnd);
    if (!w || !lpPoint)
        return;
    POINT o = ClientOrigin(*w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
}

// Goes down one level per turn from the desktop, taking the topmost visible child under the point,
// until no child is hit. The point is in screen coordinates throughout.
HWND WINAPI WindowFromPoint(POINT pt) {
    Window* cur = &Desktop();
    for (;;) {
        HWND next = 0;
        for (HWND h : cur->children) {
            Window* c = Find(h);
            if (!c || !c->visible())
                continue;
            RECT r = ScreenRect(*c);
            // Right and bottom edges lie outside, so windows that touch never both claim a point:
            // from 0 to 100, 99 is in and 100 is not.
            if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) {
                next = h;
                break;
            }
        }
        if (!next)
            return cur->hwnd;
        Window* n = Find(next);
        if (n->iconic())
            return next; // an icon: its children are not shown
        RECT client = ScreenClientRect(*n);
        // Children live in the client area, so a point on the frame belongs to this window and the
        // search stops.
        if (!(pt.x >= client.left && pt.x < client.right && pt.y >= client.top &&
              pt.y < client.bottom))
            return next; // on its frame
        cur = n;
    }
}

// Looks at direct children only and counts hidden ones too. The point is in the parent's client
// coordinates, the same as the children's rects, so nothing is converted.
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT pt) {
    Window* p = Find(hWndParent);
    if (!p)
        return 0;
    for (HWND h : p->children) {
        Window* c = Find(h);
        if (c && pt.x >= c->rect.left && pt.x < c->rect.right && pt.y >= c->rect.top &&
            pt.y < c->rect.bottom)
            return h;
    }
    RECT cr{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    // Outside the client area the answer is 0; inside it but on no child, the parent itself.
    if (pt.x < cr.left || pt.y < cr.top || pt.x >= cr.right || pt.y >= cr.bottom)
        return 0;
    return hWndParent;
}

} // extern "C"
