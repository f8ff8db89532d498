/*
 * Answers questions about windows and changes what is stored for them: state bits, family links,
 * extra bytes, procedure, properties and text. Where a handle is resolved with Find, an unknown
 * one gives 0, FALSE or null. Words and longs at offsets of zero and up live in the window's extra
 * bytes, reached through the bounds-checked helpers below. Procedures travel either as pointers or
 * as LONG values that the kernel maps back to a pointer. Text is read and set by message, so the
 * window's procedure decides what happens to it.
 */
#include "user/focus.h"
#include "user/paint.h"
#include "user/window.h"

#include "user/message_trace.h"

#include "kernel/proc_instance.h"

#include <algorithm>
#include <cstring>

using namespace platform::user;

namespace {

// Ignores case, as lstrcmpi does; used for class names and property names, while window text is
// compared exactly.
bool SameName(const std::string& a, LPCSTR b) {
    return lstrcmpi(a.c_str(), b) == 0;
}

// The sign is tested before the cast: -1 as a size_t plus 2 would wrap to 1 and pass. With 4 extra
// bytes a WORD fits at offsets 0 to 2 and a LONG only at 0.
bool ExtraFits(const Window& w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w.extra.size();
}

// The window's extra bytes at an offset; 0 (and no write) when out of range.
template <typename T>
T ReadExtra(const Window& w, int index) {
    // Starts at zero, so an offset that does not fit reads as 0. The copy goes through memcpy
    // because the offset need not be aligned for T.
    T v{};
    if (ExtraFits(w, index, sizeof v))
        std::memcpy(&v, w.extra.data() + index, sizeof v);
    return v;
}

// Stores a value in the extra bytes and gives back the one it replaces. Out of range it writes
// nothing and returns 0, which looks the same as an old value of 0.
template <typename T>
T SwapExtra(Window& w, int index, T value) {
    T old = ReadExtra<T>(w, index);
    if (ExtraFits(w, index, sizeof value))
        std::memcpy(w.extra.data() + index, &value, sizeof value);
    return old;
}

} // namespace

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) {
    return Find(hWnd) != nullptr;
}

// Climbs the parent links from hWnd, so a descendant at any depth counts. A window is not its own
// child, and owners are not followed: a top-level window has parent 0, which ends the climb.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = Find(hWnd);
    while (w && w->parent) {
        if (w->parent == hWndParent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window* w = Find(hWnd);
    // The window's own WS_VISIBLE bit is not enough: a hidden ancestor makes the answer FALSE.
    return w && ReallyVisible(*w);
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = Find(hWnd);
    // Looks at this window's bit alone; a disabled parent does not count here.
    return w && w->enabled();
}

BOOL WINAPI IsIconic(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->iconic();
}

BOOL WINAPI IsZoomed(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->zoomed();
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = Find(hWnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->enabled();
    // True just when the state has to change: TRUE on a disabled window compares 1 with 1, FALSE
    // on an enabled one 0 with 0. Asking for the present state sends no message and repaints
    // nothing.
    if (bEnable == wasDisabled) {
        if (bEnable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        // Runs once the style bit is set and before the window hears WM_ENABLE.
        if (!bEnable)
            WindowDisabled(hWnd);
        CallProc(hWnd, WM_ENABLE, bEnable ? 1 : 0, 0);
        InvalidateWindowFully(hWnd);
    }
    // The state before the call, not a success flag: nonzero means the window was disabled.
    return wasDisabled;
}

HWND WINAPI GetParent(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    // A window without WS_CHILD answers with its owner, which may be 0, so a nonzero result does
    // not prove that hWnd is a child.
    return w->isChild() ? w->parent : w->owner;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    Window* w = Find(hWndChild);
    Window* np = Find(hWndNewParent);
    // Moving a window under itself or one of its own descendants would close the parent links into
    // a ring, and walks up them such as IsChild would never end.
    if (!w || !np || !w->isChild() || IsChild(hWndChild, hWndNewParent) ||
        hWndChild == hWndNewParent)
        return 0;
    HWND old = w->parent;
    if (Window* op = Find(old))
        std::erase(op->children, hWndChild);
    w->parent = hWndNewParent;
    // The front of the list is the top of the z-order. The window's rect is left as it is, so the
    // same numbers now count from the new parent's client area.
    np->children.insert(np->children.begin(), hWndChild);
    InvalidateWindowFully(hWndNewParent);
    // The old parent is repainted too, since the child no longer covers part of it.
    if (Find(old))
        InvalidateWindowFully(old);
    return old;
}

HWND WINAPI GetDesktopWindow(void) {
    return Desktop().hwnd;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    // Answered before the sibling search, because it needs only the window's own list; the front
    // child is the topmost.
    if (uCmd == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (uCmd == GW_OWNER)
        return w->owner; // children have none, except icon titles
    Window* zp = ZParent(*w);
    if (!zp)
        return 0;
    // The siblings run from topmost to bottommost, so GW_HWNDNEXT steps down the z-order and
    // GW_HWNDPREV steps up. There is no wrapping: past either end the answer is 0.
    const auto& sib = zp->children;
    auto it = std::find(sib.begin(), sib.end(), hWnd);
    if (it == sib.end())
        return 0;
    switch (uCmd) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            return (it + 1 == sib.end()) ? 0 : *(it + 1);
        case GW_HWNDPREV:
            return (it == sib.begin()) ? 0 : *(it - 1);
        default:
            return 0;
    }
}

HWND WINAPI GetTopWindow(HWND hWnd) {
    // A handle of 0 asks for the topmost top-level window.
    Window* w = hWnd ? Find(hWnd) : &Desktop();
    return (w && !w->children.empty()) ? w->children.front() : 0;
}

HWND WINAPI GetNextWindow(HWND hWnd, UINT uCmd) {
    return GetWindow(hWnd, uCmd);
}

// Goes through the top-level windows from the top of the z-order, so of several matches the
// topmost wins. A null class or title leaves that test out; the title must match exactly,
// including case.
HWND WINAPI FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (!w)
            continue;
        if (lpClassName && !IS_INTRESOURCE(lpClassName) && !SameName(w->cls->name, lpClassName))
            continue;
        if (lpWindowName && w->text != lpWindowName)
            continue;
        return h;
    }
    return 0;
}

WORD WINAPI GetWindowWord(HWND hWnd, int nIndex) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
        case GWW_HINSTANCE:
            return w->instance;
        case GWW_HWNDPARENT:
            // Goes through GetParent, so a top-level window gives its owner here.
            return GetParent(hWnd);
        case GWW_ID:
            return w->id;
        default:
            return ReadExtra<WORD>(*w, nIndex);
    }
}

WORD WINAPI SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    WORD old = 0;
    switch (nIndex) {
        case GWW_HINSTANCE:
            old = w->instance;
            w->instance = wNewWord;
            return old;
        case GWW_ID:
            old = w->id;
            w->id = wNewWord;
            return old;
        default:
            return SwapExtra<WORD>(*w, nIndex, wNewWord);
    }
}

LONG WINAPI GetWindowLong(HWND hWnd, int nIndex) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_WNDPROC:
            // The procedure is handed out as a LONG that the kernel remembers. It is meant to go
            // back through SetWindowLong or CallWindowProc, which look the pointer up again, and
            // not to be called directly.
            return platform::kernel::RememberProcedure(
                reinterpret_cast<FARPROC>(reinterpret_cast<void*>(w->proc)));
        default:
            return ReadExtra<LONG>(*w, nIndex);
    }
}

LONG WINAPI SetWindowLong(HWND hWnd, int nIndex, LONG lNewLong) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    LONG old = 0;
    switch (nIndex) {
        case GWL_STYLE:
            old = static_cast<LONG>(w->style);
            // Replaces all the style bits at once, so a caller who wants to change one must read
            // the rest first. No message is sent, even when WS_VISIBLE or WS_DISABLED changes.
            w->style = static_cast<DWORD>(lNewLong);
            InvalidateWindowFully(hWnd);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->exStyle);
            w->exStyle = static_cast<DWORD>(lNewLong);
            return old;
        case GWL_WNDPROC: {
            // A procedure the kernel knows by that LONG (one made a procedure instance, or
            // read with GetWindowLong); any other value is refused.
            FARPROC proc = platform::kernel::ProcedureOf(static_cast<std::uint32_t>(lNewLong));
            if (!proc)
                return 0;
            // Taken before the new procedure is stored, so that the caller can chain to the old
            // one or put it back with the value returned.
            old = platform::kernel::RememberProcedure(
                reinterpret_cast<FARPROC>(reinterpret_cast<void*>(w->proc)));
            w->proc = reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(proc));
            return old;
        }
        default:
            return SwapExtra<LONG>(*w, nIndex, lNewLong);
    }
}

WNDPROC WINAPI GetWindowProc(HWND hWnd) {
    Window* w = Find(hWnd);
    return w ? w->proc : nullptr;
}

// Works on real pointers, with no LONG in between. Null is refused, so a window's procedure cannot
// be cleared this way.
WNDPROC WINAPI SetWindowProc(HWND hWnd, WNDPROC lpfnNew) {
    Window* w = Find(hWnd);
    if (!w || !lpfnNew)
        return nullptr;
    WNDPROC old = w->proc;
    w->proc = lpfnNew;
    return old;
}

// The procedure a subclass keeps: a pointer, or a LONG of one cast to a pointer.
LRESULT WINAPI CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                              LPARAM lParam) {
    // The value is first tried as a LONG known to the kernel; when that finds nothing, it is taken
    // as an ordinary pointer.
    WNDPROC proc = reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(
        platform::kernel::ProcedureOf(reinterpret_cast<std::uintptr_t>(lpPrevWndFunc))));
    if (!proc)
        proc = lpPrevWndFunc;
    if (!proc || !Find(hWnd))
        return 0;
    if (platform::user::TracingMessages())
        return platform::user::TraceCall(proc, hWnd, Msg, wParam, lParam);
    return proc(hWnd, Msg, wParam, lParam);
}

// Keeps at most one entry per name, ignoring case: setting "Icon" and then "ICON" replaces the
// value. Names given as integers are refused, and the list holds its own copy of the text.
BOOL WINAPI SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData) {
    Window* w = Find(hWnd);
    if (!w || !lpString || IS_INTRESOURCE(lpString))
        return FALSE;
    for (auto& [name, value] : w->props) {
        if (SameName(name, lpString)) {
            value = hData;
            return TRUE;
        }
    }
    w->props.emplace_back(lpString, hData);
    return TRUE;
}

HANDLE WINAPI GetProp(HWND hWnd, LPCSTR lpString) {
    Window* w = Find(hWnd);
    if (!w || !lpString || IS_INTRESOURCE(lpString))
        return 0;
    for (auto& [name, value] : w->props)
        if (SameName(name, lpString))
            return value;
    // The same answer as for a property stored with the value 0.
    return 0;
}

HANDLE WINAPI RemoveProp(HWND hWnd, LPCSTR lpString) {
    Window* w = Find(hWnd);
    if (!w || !lpString || IS_INTRESOURCE(lpString))
        return 0;
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (SameName(it->first, lpString)) {
            // Saved first, because erasing the entry ends the iterator's life. The handle itself
            // is not freed; it goes back to the caller.
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    }
    return 0;
}

void WINAPI SetWindowText(HWND hWnd, LPCSTR lpString) {
    // A null title is sent as an empty string, so the procedure receives a real pointer.
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : ""));
}

int WINAPI GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    // Leaves an empty string for the caller when the procedure does not fill the buffer in.
    lpString[0] = 0;
    // The count is held to 16 bits: a buffer of 70000 bytes is announced as 65535.
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(nMaxCount, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLength(HWND hWnd) {
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

} // extern "C"
