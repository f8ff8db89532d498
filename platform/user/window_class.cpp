/*
 * Registers, removes and describes window classes. A registration is checked, copied into a
 * WindowClass and moved into the class table, after which its string pointers are aimed at the
 * table's own copies. Lookups then lend out those pointers, so they are good only while the class
 * stays registered.
 */
#include "user/hooks.h"
#include "user/window.h"

#include "kernel/trace.h"

#include <cstring>

using namespace platform::user;

extern "C" {

ATOM WINAPI RegisterClass(const WNDCLASS* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc || lpWndClass->cbWndExtra < 0 || lpWndClass->cbWndExtra > 1024)
        return 0;
    WindowClass c;
    c.name = lpWndClass->lpszClassName;
    c.wc = *lpWndClass;
    // A menu is given either as a resource number or as a name; only one of menuId and menuName is
    // filled in.
    if (lpWndClass->lpszMenuName) {
        if (IS_INTRESOURCE(lpWndClass->lpszMenuName))
            c.menuId = static_cast<WORD>(reinterpret_cast<uintptr_t>(lpWndClass->lpszMenuName));
        else
            c.menuName = lpWndClass->lpszMenuName;
    }
    WindowClass* added = AddApplicationClass(std::move(c));
    if (!added)
        return 0;
    // Done only now, because moving a std::string can move its characters, so the final addresses
    // are known once the class is in the table. Until here the copied WNDCLASS still points at the
    // caller's strings.
    added->wc.lpszClassName = added->name.c_str();
    added->wc.lpszMenuName = added->menuId
                                 ? MAKEINTRESOURCE(added->menuId)
                                 : (added->menuName.empty() ? nullptr : added->menuName.c_str());
    // The same nonzero value for each class: it reports success but cannot stand in for the name,
    // since integer class names are refused.
    return 0xC000;
}

BOOL WINAPI UnregisterClass(LPCSTR lpClassName, HINSTANCE) {
    if (!lpClassName || IS_INTRESOURCE(lpClassName))
        return FALSE;
    return RemoveApplicationClass(lpClassName);
}

BOOL WINAPI GetClassInfo(HINSTANCE, LPCSTR lpClassName, LPWNDCLASS lpWndClass) {
    if (!lpClassName || IS_INTRESOURCE(lpClassName) || !lpWndClass)
        return FALSE;
    const WindowClass* c = FindClass(lpClassName);
    if (!c)
        return FALSE;
    *lpWndClass = c->wc;
    lpWndClass->lpszClassName = c->name.c_str();
    return TRUE;
}

int WINAPI GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    Window* w = Find(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0)
        return 0;
    // Room is kept for the closing zero: with nMaxCount 5, "button" becomes "butt" and the result
    // is 4.
    int n = static_cast<int>(std::min<size_t>(w->cls->name.size(), nMaxCount - 1));
    std::memcpy(lpClassName, w->cls->name.data(), n);
    lpClassName[n] = 0;
    return n;
}

WORD WINAPI GetClassWord(HWND hWnd, int nIndex) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
        case -10: // GCW_HBRBACKGROUND
            return w->cls->wc.hbrBackground;
        case -12: // GCW_HCURSOR
            return w->cls->wc.hCursor;
        case -14: // GCW_HICON
            return w->cls->wc.hIcon;
        case -26: // GCW_STYLE
            return static_cast<WORD>(w->cls->wc.style);
        default:
            platform::trace::Fixme("GetClassWord", "index %d is not provided; answers 0", nIndex);
            return 0;
    }
}

} // extern "C"
