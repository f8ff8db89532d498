/*
 * Creates windows and takes them down, with the messages each stage owes the window procedure.
 * Creation finds the class, fills in a new record, links it into the z-order, then sends
 * WM_NCCREATE and WM_CREATE, either of which can refuse the window, and shows it last. Destruction
 * takes owned windows first, then the window and its children, and frees each record after its
 * WM_NCDESTROY. Procedures may destroy windows while they run, which is why handles are looked up
 * again along the way.
 */
#include "user/focus.h"
#include "user/timer.h"
#include "user/hooks.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/parent_notify.h"
#include "user/window.h"

#include "display/display.h"
#include "kernel/trace.h"

#include <algorithm>

using namespace platform::user;

namespace {

// Overlapped windows given CW_USEDEFAULT fill the screen; later ones cascade.
void ApplyDefaultPosition(DWORD style, int& x, int& y, int& cx, int& cy) {
    const auto& surface = platform::display::ActiveDisplay().surface();
    if (style & WS_CHILD) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
        return;
    }
    // A default x makes y count for nothing, and a default cx below does the same to cy. On a 640
    // by 480 screen, a window at 100, 50 with default size becomes 540 by 430, reaching the far
    // corner.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (cx == CW_USEDEFAULT || (cx == 0 && cy == 0 && !(style & WS_POPUP))) {
        cx = surface.width() - x;
        cy = surface.height() - y;
    }
}

// Puts the window on top of its siblings. Style and parent must be set before, as they decide
// whose list it joins.
void LinkIntoParent(Window& w) {
    Window* zp = ZParent(w);
    if (zp)
        zp->children.insert(zp->children.begin(), w.hwnd);
}

void Unlink(Window& w) {
    if (Window* zp = ZParent(w))
        std::erase(zp->children, w.hwnd);
}

void DestroyTree(HWND hwnd);

void DestroyOwned(HWND owner) {
    for (;;) {
        HWND found = 0;
        // The search starts afresh after each window destroyed, because DestroyWindow changes this
        // list and its messages may change it further. Windows already being destroyed are
        // skipped, or the loop would find the same one for ever.
        for (HWND h : TopLevelWindows()) {
            Window* w = Find(h);
            if (w && w->owner == owner && !w->destroying) {
                found = h;
                break;
            }
        }
        if (!found)
            return;
        DestroyWindow(found);
    }
}

// Sends WM_DESTROY to a window before its children and WM_NCDESTROY after them, so a parent still
// has its children during the first and has lost them by the second.
void DestroyTree(HWND hwnd) {
    NotifyParents(hwnd, WM_DESTROY); // only live parents hear it: not those going too
    if (!Find(hwnd))
        return;
    CallProc(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w)
        return;
    // A copy, because each child removes itself from the parent's list as it goes.
    std::vector<HWND> kids = w->children;
    for (HWND child : kids) {
        if (Window* c = Find(child)) {
            // Makes a DestroyWindow call on this child from a message handler return FALSE instead
            // of starting a second teardown.
            c->destroying = true;
            DestroyTree(child);
        }
    }
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    ForgetWindow(hwnd);
    ForgetTimersOf(hwnd);
    if ((w = Find(hwnd)) != nullptr) {
        // The handle leaves the parent's list while the record, which names that parent, still
        // exists.
        Unlink(*w);
        FreeWindow(hwnd);
    }
}

} // namespace

namespace {

// The classes Windows itself provides, whether or not this platform has them all.
bool IsWindowsClassName(LPCSTR name) {
    // Serves only to decide whether a failed lookup is worth a trace line; the creation fails
    // either way.
    for (const char* known :
         {"button", "combobox", "edit", "listbox", "mdiclient", "scrollbar", "static"})
        if (lstrcmpi(name, known) == 0)
            return true;
    return false;
}

} // namespace

extern "C" {

HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                           int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                           HINSTANCE hInstance, LPVOID lpParam) {
    if (!lpClassName || IS_INTRESOURCE(lpClassName))
        return 0;
    const WindowClass* cls = FindClass(lpClassName);
    if (!cls) {
        if (IsWindowsClassName(lpClassName))
            platform::trace::Fixme("CreateWindow", "class \"%s\" is not provided", lpClassName);
        return 0;
    }
    Window* parentWindow = nullptr;
    if (dwStyle & WS_CHILD) {
        parentWindow = Find(hWndParent);
        if (!parentWindow)
            return 0;
    }
    ApplyDefaultPosition(dwStyle, x, y, nWidth, nHeight);

    Window& w = NewWindow();
    if (w.hwnd == 0)
        return 0;
    // Kept apart from the reference, because the record may be gone once a procedure has run.
    HWND hwnd = w.hwnd;
    w.cls = cls;
    w.proc = cls->wc.lpfnWndProc;
    w.exStyle = dwExStyle;
    // The window starts hidden whatever was asked, so that ShowWindow at the end finds a change to
    // make and sends WM_SHOWWINDOW.
    w.style = dwStyle & ~WS_VISIBLE;
    if (!(dwStyle & WS_CHILD) && !(dwStyle & WS_POPUP))
        w.style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows always have a caption
    w.instance = hInstance;
    w.extra.assign(static_cast<size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
    if (dwStyle & WS_CHILD) {
        w.parent = hWndParent;
        // For a child the menu argument carries its identifier.
        w.id = hMenu;
    } else {
        // An owner is a top-level window: when a child is named, the window that holds it is taken
        // instead.
        if (Window* owner = Find(hWndParent))
            w.owner = TopLevelOf(*owner)->hwnd;
        w.menu = hMenu;
        // The class's menu is used only when the caller gives none.
        if (!w.menu && (cls->menuId || !cls->menuName.empty()))
            w.menu = LoadMenu(hInstance ? hInstance : cls->wc.hInstance,
                              cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
    }
    w.rect = RECT{x, y, x + std::max(0, nWidth), y + std::max(0, nHeight)};
    // Needed for a window created maximised or minimised: its style already has that bit, so
    // ShowWindow does not save a normal rectangle for it.
    w.restore = w.rect;
    LinkIntoParent(w);

    CREATESTRUCT cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = x;
    cs.y = y;
    // The procedure sees the style as the caller gave it, WS_VISIBLE included, though the record
    // has that bit cleared. Position and size are those after the defaults were applied.
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    if (!CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyTree(hwnd);
        return 0;
    }
    // The client area is worked out before WM_CREATE, so that its handler can ask for the size and
    // place children.
    if (Window* again = Find(hwnd))
        UpdateClientRect(*again);
    if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(hwnd))
            DestroyWindow(hwnd);
        return 0;
    }
    Window* made = Find(hwnd);
    if (!made)
        return 0;
    RECT client = made->client;
    CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(client.right - client.left, client.bottom - client.top));
    CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(made->rect.left, made->rect.top));
    NotifyParents(hwnd, WM_CREATE);
    if (!Find(hwnd))
        return 0;
    if (dwStyle & WS_VISIBLE) {
        if (dwStyle & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (dwStyle & WS_MINIMIZE)
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return Find(hwnd) ? hwnd : 0;
}

HWND WINAPI CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                         int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                         LPVOID lpParam) {
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          hMenu, hInstance, lpParam);
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* w = Find(hWnd);
    // The flag also stops a handler from destroying the same window again during its own teardown.
    if (!w || w == &Desktop() || w->destroying)
        return FALSE;
    w->destroying = true;
    DestroyOwned(hWnd);
    if ((w = Find(hWnd)) == nullptr)
        return TRUE;
    if (w->visible()) {
        // The area is marked for repainting while the window still has its rectangle and its
        // visible bit.
        InvalidateScreenArea(ScreenRect(*w));
        w->style &= ~WS_VISIBLE;
    }
    WindowHidden(hWnd);
    DestroyTree(hWnd);
    return TRUE;
}

} // extern "C"
