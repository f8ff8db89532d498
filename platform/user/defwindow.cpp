/*
 * Gives windows their standard behaviour for the messages their own procedures pass on: frame,
 * text, activation, menu keys, cursor and closing. Presses on the frame and menu keys are mostly
 * turned into WM_SYSCOMMAND and sent back to the window, so its procedure can act first; what
 * returns here is carried out by SysCommand. Presses on scroll bars go to a tracker instead, which
 * reports back through callbacks. Much of this sends messages that can destroy the window, so
 * helpers take a handle and look the window up for themselves.
 */
#include "user/focus.h"
#include "user/icon_title.h"
#include "user/menu_bar.h"
#include "user/move_size.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/scroll_parts.h"
#include "user/scroll_track.h"
#include "user/message_queue.h"
#include "user/message_trace.h"
#include "user/modal.h"
#include "user/window.h"

#include "display/display.h"
#include "kernel/trace.h"
#include "gdi/dc.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cstring>

using namespace platform::user;
namespace display = platform::display;

namespace {

// A menu key (Alt or F10) pressed with nothing else before its release.
bool& MenuKeyPending() {
    // One flag serves all windows, so it holds even if the release of the key reaches another
    // window than the press did.
    static bool pending = false;
    return pending;
}

HWND TopLevel(HWND hwnd) {
    Window* w = Find(hwnd);
    Window* top = w ? TopLevelOf(*w) : nullptr;
    return top ? top->hwnd : 0;
}

// max counts the terminating zero, while the result does not. With one single-byte and two
// double-byte characters (5 bytes) and max 5, n is 4: i goes to 1, then 3, and stops there since 3
// + 2 is over 4. Three bytes and the zero are written and 3 is returned.
LRESULT CopyText(const Window& w, WPARAM max, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || max == 0)
        return 0;
    size_t n = std::min<size_t>(w.text.size(), max - 1);
    // Never end inside a double-byte character.
    size_t i = 0;
    while (i < n) {
        size_t step = platform::codepage::IsLeadByte(static_cast<unsigned char>(w.text[i])) ? 2 : 1;
        if (i + step > n)
            break;
        i += step;
    }
    std::memcpy(out, w.text.data(), i);
    out[i] = 0;
    return static_cast<LRESULT>(i);
}

// The parts of one of the window's scroll bars (HTVSCROLL or HTHSCROLL), window-local.
display::ScrollLook ScrollBarOf(const Window& w, bool vertical) {
    NonClientLayout l = ComputeNonClient(w);
    RECT wr = ScreenRect(w);
    return ScrollBarParts(vertical ? l.vscroll : l.hscroll, POINT{wr.left, wr.top}, vertical,
                          vertical ? w.vscroll : w.hscroll, w.enabled(),
                          display::ActiveDisplay().metrics());
}

void ScrollClick(HWND hwnd, int hit, POINT screen) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    const bool vertical = hit == HTVSCROLL;
    const RECT wr = ScreenRect(*w);
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    ScrollBarTarget bar;
    bar.window = hwnd;
    bar.vertical = vertical;
    bar.origin = POINT{wr.left, wr.top};
    // The callbacks keep the handle and look the window up at each call, because a scroll message
    // may resize or destroy it during tracking. For a window that is gone they return empty parts
    // and an empty state.
    bar.parts = [hwnd, vertical] {
        Window* now = Find(hwnd);
        return now ? ScrollBarOf(*now, vertical) : display::ScrollLook{};
    };
    bar.state = [hwnd, vertical] {
        Window* now = Find(hwnd);
        return now ? (vertical ? now->vscroll : now->hscroll) : ScrollState{};
    };
    // The scroll code travels in wParam and the position in the low word of lParam.
    bar.notify = [hwnd, msg](int code, int pos) {
        SendMessage(hwnd, msg, static_cast<WPARAM>(code), MAKELPARAM(pos, 0));
    };
    TrackScrollClick(bar, screen);
}

// The pointer over a sizing frame edge or corner, nullptr elsewhere.
LPCSTR SizingCursor(int hit) {
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return IDC_SIZEWE;
        case HTTOP:
        case HTBOTTOM:
            return IDC_SIZENS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return IDC_SIZENWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return IDC_SIZENESW;
        default:
            return nullptr;
    }
}

void SysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    // The low four bits of the command carry a detail, such as the edge being sized, and are
    // masked off to choose the case. SC_MOVE + HTCAPTION is 0xF012 and still matches SC_MOVE,
    // 0xF010.
    switch (cmd & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOVE:
        case SC_SIZE:
            // The whole command is handed on, with its low bits, so that the move or size can tell
            // how it was started.
            RunMoveSize(hwnd, cmd, POINT{LOWORD(lParam), HIWORD(lParam)});
            break;
        case SC_KEYMENU: {
            // The character is the one typed with Alt, or 0 when Alt or F10 was released alone.
            // Space and '-' open the system menu; the rest go to the menu bar, which a child
            // window does not have.
            char ch = static_cast<char>(LOWORD(lParam));
            if (ch == ' ' || ch == '-')
                TrackSystemMenu(hwnd, POINT{}, true);
            else if (!w->isChild())
                TrackMenuBarKey(hwnd, ch);
            break;
        }
        case SC_MOUSEMENU: {
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // The message carries only the point, so the hit test is made again to tell the system
            // menu from the menu bar.
            int hit = NonClientHitTest(*w, pt);
            if (hit == HTSYSMENU)
                TrackSystemMenu(hwnd, pt, false);
            else if (hit == HTMENU)
                TrackMenuBarMouse(hwnd, pt);
            break;
        }
        default:
            break;
    }
}

void NcButtonDown(HWND hwnd, int hit, POINT pt) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    LPARAM lp = MAKELPARAM(pt.x, pt.y);
    switch (hit) {
        case HTSYSMENU:
        case HTMENU:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
            break;
        case HTREDUCE:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lp);
            break;
        case HTZOOM:
            SendMessage(hwnd, WM_SYSCOMMAND, w->zoomed() ? SC_RESTORE : SC_MAXIMIZE, lp);
            break;
        case HTCAPTION:
            if (!w->zoomed()) {
                // Copied by value before the move, which runs inside the SendMessage below and may
                // change the rectangle or destroy the window.
                const RECT before = w->rect;
                SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
                // An icon clicked, not dragged, opens its system menu.
                Window* again = Find(hwnd);
                if (again && again->iconic() && EqualRect(&before, &again->rect))
                    TrackSystemMenu(hwnd, pt, false);
            }
            break;
        case HTVSCROLL:
        case HTHSCROLL:
            ScrollClick(hwnd, hit, pt);
            break;
        default:
            // The sizing hit codes are consecutive from HTLEFT to HTBOTTOMRIGHT, so the edge
            // becomes a number from 1 to 8 in the low bits of SC_SIZE: HTBOTTOMRIGHT gives 17 - 10
            // + 1 = 8.
            if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
                SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lp);
            break;
    }
}

} // namespace

extern "C" LRESULT WINAPI DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    switch (Msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The name may be a resource number in place of a pointer, which must not be read as a
            // string.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
                w->text = cs->lpszName;
            return TRUE;
        }
        case WM_NCPAINT:
            PaintNonClient(hWnd);
            return 0;
        case WM_NCACTIVATE:
            w->ncActive = wParam != 0;
            InvalidateNonClient(*w);
            return TRUE;
        case WM_NCHITTEST:
            return NonClientHitTest(
                *w, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        case WM_NCLBUTTONDOWN:
            NcButtonDown(
                hWnd, static_cast<short>(wParam),
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_NCLBUTTONDBLCLK:
            // An icon is tested first, so a double click on it restores it whatever part was hit.
            // A double click that has no meaning of its own counts as another press, so quick
            // clicks on a scroll bar arrow each scroll.
            if (w->iconic())
                SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
                SendMessage(hWnd, WM_SYSCOMMAND, w->zoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
            else if (wParam == HTSYSMENU)
                SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            else
                NcButtonDown(
                    hWnd, static_cast<short>(wParam),
                    POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_SYSCOMMAND:
            SysCommand(hWnd, wParam, lParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Another key pressed while Alt is down clears the flag: in Alt+F the F arrives here
            // as well, so releasing Alt afterwards does not open the menu bar.
            MenuKeyPending() = (wParam == VK_MENU || wParam == VK_F10);
            // Bit 29 of lParam is set while Alt is held. The command goes to the top-level window
            // because the key usually arrives at a child that has the focus.
            if (wParam == VK_F4 && (lParam & (1L << 29)))
                SendMessage(TopLevel(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSKEYUP:
            if (MenuKeyPending() && (wParam == VK_MENU || wParam == VK_F10)) {
                MenuKeyPending() = false;
                SendMessage(TopLevel(hWnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_KEYDOWN:
            MenuKeyPending() = false;
            return 0;
        case WM_SYSCHAR:
            MenuKeyPending() = false;
            if (wParam == '-' && w->isChild()) {
                // Alt+- opens the system menu of the document (MDI child) that holds the focus.
                for (Window* cur = w; cur; cur = cur->parent ? Find(cur->parent) : nullptr) {
                    if (cur->isChild() && (cur->style & WS_SYSMENU)) {
                        SendMessage(cur->hwnd, WM_SYSCOMMAND, SC_KEYMENU, '-');
                        return 0;
                    }
                }
                return 0;
            }
            // Alt+F typed in a child thus reaches the top-level window as SC_KEYMENU with 'F', and
            // SysCommand passes it to the menu bar.
            SendMessage(TopLevel(hWnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            return 0;
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            return TRUE;
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->wc.hbrBackground;
            // A class without a brush leaves its background alone; the 0 says that nothing was
            // erased.
            if (!brush)
                return 0;
            RECT r;
            GetClientRect(hWnd, &r);
            FillRect(static_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The pair paints nothing but marks the window as up to date; without it WM_PAINT
            // would keep coming.
            BeginPaint(hWnd, &ps);
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_SETTEXT:
            // A null pointer sets an empty text. Only the frame is invalidated, so a control that
            // shows its text in the client area must repaint itself.
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            InvalidateNonClient(*w);
            return TRUE;
        case WM_GETTEXT:
            return CopyText(*w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETREDRAW:
            w->redraw = wParam != 0;
            return 0;
        case WM_MOUSEACTIVATE:
            // A child passes the question up, so the chain ends at a window that is no child,
            // which activates itself if it is not active yet. A nonzero answer from a parent is
            // returned unchanged.
            if (w->isChild() && w->parent) {
                LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r)
                    return r;
                return 1;
            }
            if (GetActiveWindow() != hWnd)
                ActivateWindow(hWnd, WA_CLICKACTIVE);
            return 1; // MA_ACTIVATE
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !w->iconic()) {
                HWND focus = GetFocus();
                // If the focus is already in the window or one of its children it stays there, so
                // activation does not take it from a control.
                if (focus != hWnd && !IsChild(hWnd, focus))
                    SetFocus(hWnd);
            }
            if (w->iconic() && !w->parent && IconTitleOf(hWnd))
                ShowIconTitle(hWnd); // highlighted while active
            return 0;
        case WM_MOVE:
            if (w->iconic() && IconTitleOf(hWnd))
                ShowIconTitle(hWnd); // the title follows a dragged icon
            return 0;
        case WM_SETCURSOR:
            // The parent may choose the pointer over its children first.
            if (w->isChild() && w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
            // The window is looked up again because the message to the parent may have destroyed
            // it.
            if (wParam != hWnd || !(w = Find(hWnd)))
                return FALSE; // asked on a child's behalf: the child sets its own
            if (static_cast<short>(LOWORD(lParam)) == HTERROR) {
                // A window a modal level disabled: a click on it beeps.
                const UINT mouse = HIWORD(lParam);
                if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
                    MessageBeep(0);
                SetCursor(LoadCursor(0, IDC_ARROW));
                return FALSE;
            }
            if (LOWORD(lParam) == HTCLIENT && w->cls->wc.hCursor) {
                SetCursor(w->cls->wc.hCursor);
                return TRUE;
            }
            if (LPCSTR sizing = SizingCursor(static_cast<short>(LOWORD(lParam)))) {
                SetCursor(LoadCursor(0, sizing)); // over a sizing frame
                return TRUE;
            }
            // In a client area whose class has no cursor the pointer is left as it is, so one the
            // program set itself stays.
            if (LOWORD(lParam) != HTCLIENT)
                SetCursor(LoadCursor(0, IDC_ARROW));
            return FALSE;
        case WM_MOUSEWHEEL:
            // An unused wheel turn climbs from parent to parent until a procedure handles it or a
            // window that is no child answers 0.
            if (w->isChild() && w->parent)
                return SendMessage(w->parent, Msg, wParam, lParam);
            return 0;
        case WM_CANCELMODE:
            if (GetCapture() == hWnd)
                ReleaseCapture();
            return 0;
        case WM_CTLCOLOR:
            return 0;
        // Message numbers from WM_USER up to 0x7FFF are private to each class. Only predefined
        // classes are traced, since in a program's own class such a number has whatever meaning
        // the program gave it.
        default:
            // A predefined control's own message that its procedure left to us: one of
            // Windows' that this platform does not answer.
            if (Msg >= WM_USER && Msg < 0x8000 && w->cls && w->cls->system)
                platform::trace::Fixme(w->cls->name.c_str(), "message %s is not provided; answers 0",
                             MessageLabel(Msg, w->cls->name.c_str()).c_str());
            return 0;
    }
}
