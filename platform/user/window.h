#pragma once

// The window manager's tables: classes and windows, shared by every part of USER.

#include "display/geometry.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform::user {

struct WindowClass {
    std::string name; // CP932, compared with lstrcmpi
    WNDCLASS wc{};
    std::string menuName; // copy of lpszMenuName when it is a name
    WORD menuId = 0;      // or its resource number
    bool system = false;  // a predefined class of the platform
};

// State that a part of the platform keeps for a window (a control's contents,
// a dialog's state, an MDI child's icon title). Owned by the window.
struct WindowData {
    virtual ~WindowData() = default;
};

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool shown = true;
};

struct Window {
    HWND hwnd = 0;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0; // 0 for a top-level window (its parent is the desktop)
    HWND owner = 0;
    std::vector<HWND> children; // z-order, topmost first
    RECT rect{};                // in the parent's client coordinates (screen for top-level)
    RECT client{};              // client area in window-local coordinates
    RECT restore{};             // the normal rectangle while minimised or maximised
    std::string text;
    WORD id = 0;    // child identifier
    HMENU menu = 0; // menu bar of a top-level window
    HMENU sysMenu = 0;
    HWND iconTitle = 0; // the title under the icon while minimised
    HINSTANCE instance = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;

    display::Region update; // invalid part of the client area, client coordinates
    bool erase = false;
    bool ncDirty = false;
    bool redraw = true; // WM_SETREDRAW
    bool destroying = false;
    bool inPaint = false;
    bool ncActive = false; // caption drawn active (WM_NCACTIVATE)

    ScrollState vscroll;
    ScrollState hscroll;

    std::unique_ptr<WindowData> data;      // the class's own state
    std::unique_ptr<WindowData> extension; // the default procedure's state (dialog, MDI)

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool iconic() const { return (style & WS_MINIMIZE) != 0; }
    bool zoomed() const { return (style & WS_MAXIMIZE) != 0; }
};

namespace detail {
// The window table: slot h holds the window whose handle is h (slot 0 stays empty). Only the
// window table's own routines change it; it lives here so that a lookup is inline.
inline std::vector<std::unique_ptr<Window>> windowSlots;
} // namespace detail

// Looks up a live window; nullptr for 0, a stale or an unknown handle.
inline Window* Find(HWND hwnd) {
    const auto& slots = detail::windowSlots;
    return hwnd < slots.size() ? slots[hwnd].get() : nullptr;
}

// State of exactly type T, or nullptr: a type comparison, not a search of the class tree,
// since a control looks its state up on every message.
template <typename T>
T* StateAs(WindowData* p) {
    return p && typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
}

// The state of type T a window keeps: its class's (Window::data) or its
// default procedure's (Window::extension); nullptr when it keeps none.
template <typename T>
T* ClassData(const Window& w) {
    return StateAs<T>(w.data.get());
}
template <typename T>
T* ClassData(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? ClassData<T>(*w) : nullptr;
}
// The state of type T a class keeps in Window::data, made on first use.
template <typename T>
T& ClassState(Window& w) {
    if (T* have = ClassData<T>(w))
        return *have;
    auto made = std::make_unique<T>();
    T& state = *made;
    w.data = std::move(made);
    return state;
}
template <typename T>
T* ExtensionData(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? StateAs<T>(w->extension.get()) : nullptr;
}
// The desktop: the parent of every top-level window, covering the screen.
Window& Desktop();
// Parent for z-order purposes: the desktop for top-level windows.
Window* ZParent(const Window& w);
// Top-level windows in z-order, topmost first.
const std::vector<HWND>& TopLevelWindows();

const WindowClass* FindClass(std::string_view name);
void RegisterSystemClass(std::string_view name, WNDPROC proc, UINT style, int cbWndExtra,
                         HBRUSH background, LPCSTR cursor = nullptr);

// Allocates a window and its handle; the creator fills it in.
Window& NewWindow();
void FreeWindow(HWND hwnd);

// Calls a window's procedure (the window may be gone afterwards).
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Screen position of a window's top-left corner and of its client area.
POINT WindowOrigin(const Window& w);
POINT ClientOrigin(const Window& w);
RECT ScreenRect(const Window& w);       // the window rectangle on the screen
RECT ScreenClientRect(const Window& w); // the client rectangle on the screen
// The client rectangle in its own coordinates, as GetClientRect gives it.
inline RECT ClientBounds(const Window& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}
// True when the window and all its ancestors are visible.
bool ReallyVisible(const Window& w);
// The top-level window that holds w (w itself for a top-level window).
Window* TopLevelOf(Window& w);

// Brings every window system table back to its first state (tests).
void ResetWindowSystem();

} // namespace platform::user
