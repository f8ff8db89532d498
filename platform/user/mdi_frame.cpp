// The default procedures of the MDI frame and of its children, and the MDI keys.
#include "user/mdi.h"

#include "user/window_pos.h"

#include "display/display.h"

#include <algorithm>

using namespace platform::user;

namespace {

// Gives 0 also when the recorded handle no longer belongs to a window, so callers can send to the
// result after a single test.
HWND ActiveChild(HWND client) {
    MdiClientState* st = MdiClient(client);
    return st && Find(st->active) ? st->active : 0;
}

void FillMinMax(HWND hwnd, MINMAXINFO* info) {
    Window* w = Find(hwnd);
    if (!w || !info)
        return;
    const auto& m = platform::display::ActiveDisplay().metrics();
    RECT area = ParentClientArea(*w);
    // The maximised size is the parent's client area plus the frame and caption, which the
    // negative position pushes outside it. With an area 800 wide and a frame of 4, the window is
    // 808 wide and starts at -4.
    info->ptMaxSize = POINT{area.right - area.left + 2 * m.cxFrame,
                            area.bottom - area.top + 2 * m.cyFrame + m.cyCaption};
    info->ptMaxPosition = POINT{-m.cxFrame, -m.cyFrame - m.cyCaption};
}

} // namespace

extern "C" {

// Applications call this in place of DefWindowProc for the frame. Cases that return have dealt
// with the message fully; those that break still need the default handling.
LRESULT WINAPI DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam,
                            LPARAM lParam) {
    MdiClientState* st = MdiClient(hWndMDIClient);
    switch (uMsg) {
        case WM_SIZE:
            if (st)
                MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_COMMAND: {
            if (!st)
                break;
            UINT id = wParam;
            // Identifiers run on from firstId in list order: with firstId 100, command 102 is the
            // third document. Others fall through to the checks below.
            if (id >= st->firstId && id < st->firstId + st->children.size()) {
                HWND child = st->children[id - st->firstId];
                // Choosing an icon from the menu opens it, and MdiRestore activates it as well.
                if (Window* c = Find(child); c && c->iconic())
                    MdiRestore(hWndMDIClient, child);
                else
                    MdiActivate(hWndMDIClient, child);
                return 0;
            }
            // System command values start here. The frame passes them to the active document, as
            // when a maximised child's system menu is used from the menu bar.
            if (id >= 0xF000) {
                if (HWND child = ActiveChild(hWndMDIClient))
                    SendMessage(child, WM_SYSCOMMAND, wParam, lParam);
                return 0;
            }
            break;
        }
        case WM_SETFOCUS:
            // The client in turn passes the focus to its active document.
            if (Window* c = Find(hWndMDIClient); c && c->visible())
                SetFocus(hWndMDIClient);
            return 0;
        case WM_NCACTIVATE:
            // Keeps the child's caption in step with the frame's; the frame's own is then handled
            // by default.
            if (HWND child = ActiveChild(hWndMDIClient))
                SendMessage(child, WM_NCACTIVATE, wParam, 0);
            break;
        case WM_SETTEXT:
            // While a document is maximised, the new text is only the first part of the title. The
            // default handling would overwrite the combined text, so it is skipped.
            if (st && st->maximized) {
                MdiSetFrameTitle(hWndMDIClient,
                                 lParam ? reinterpret_cast<const char*>(lParam) : "");
                return TRUE;
            }
            if (st)
                st->frameTitle = lParam ? reinterpret_cast<const char*>(lParam) : "";
            break;
        default:
            break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT WINAPI DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    HWND client = w->parent;
    switch (uMsg) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    MdiMinimize(client, hWnd);
                    return 0;
                case SC_MAXIMIZE:
                    MdiMaximize(client, hWnd);
                    return 0;
                case SC_RESTORE:
                    MdiRestore(client, hWnd);
                    return 0;
                case SC_CLOSE:
                    SendMessage(hWnd, WM_CLOSE, 0, 0);
                    return 0;
                case SC_NEXTWINDOW:
                    MdiNext(client, hWnd, false);
                    return 0;
                case SC_PREVWINDOW:
                    MdiNext(client, hWnd, true);
                    return 0;
                default:
                    break;
            }
            break;
        case WM_MOVE:
        case WM_SIZE:
            // A document moved or sized may now lie outside the workspace, or within it.
            if (MdiClientOf(hWnd))
                UpdateWorkspaceBars(client);
            break;
        case WM_CLOSE:
            if (MdiClientOf(hWnd))
                SendMessage(client, WM_MDIDESTROY, hWnd, 0);
            else
                DestroyWindow(hWnd);
            return 0;
        case WM_MOUSEACTIVATE: {
            LRESULT r = DefWindowProc(hWnd, uMsg, wParam, lParam);
            if (Find(hWnd) && MdiClientOf(hWnd))
                MdiActivate(client, hWnd);
            return r;
        }
        case WM_CHILDACTIVATE:
            if (MdiClientOf(hWnd))
                MdiActivate(client, hWnd);
            return 0;
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hWnd, uMsg, wParam, lParam);
            if (MdiClientOf(hWnd))
                MdiTitleChanged(client, hWnd);
            return r;
        }
        case WM_GETMINMAXINFO:
            FillMinMax(hWnd, reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_MENUCHAR:
            return 0;
        case WM_DESTROY:
            DestroyIconTitle(hWnd);
            if (MdiClientOf(hWnd))
                MdiForget(client, hWnd);
            break;
        default:
            break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// Called from the message loop; TRUE means the key has been used and must not be dispatched as
// well.
BOOL WINAPI TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    // A negative key state means the key is down, so Ctrl is required and Alt must be up.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    HWND child = ActiveChild(hWndClient);
    if (!child)
        return FALSE;
    switch (lpMsg->wParam) {
        case VK_F4:
            SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        case VK_F6:
        case VK_TAB:
            // A wParam of 0 starts from the active document; holding Shift reverses the direction.
            SendMessage(hWndClient, WM_MDINEXT, 0, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
            return TRUE;
        default:
            return FALSE;
    }
}

} // extern "C"
