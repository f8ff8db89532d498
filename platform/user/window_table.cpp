/*
 * Keeps the windows and window classes in one set of tables built on first use. A window sits in
 * the slot its handle indexes and names its parent by handle, so walks up the tree go through Find
 * and must cope with a null result. The desktop is created on demand and its child list holds the
 * top-level windows. Windows point straight at their class, so a class must outlive them. A reset
 * runs the registered handlers first, then empties the tables.
 */
#include "user/window.h"

#include "user/hooks.h"
#include "user/message_trace.h"

#include "display/display.h"

#include <algorithm>

namespace platform::user {
namespace {

constexpr HWND kFirstHandle = 0x20;

constexpr HWND kDesktopHandle = 0x10;

struct Tables {
    std::vector<std::unique_ptr<Window>>& windows = detail::windowSlots; // the desktop's too
    HWND nextHandle = kFirstHandle;
    std::vector<std::unique_ptr<WindowClass>> classes; // stable addresses
    Window* desktop = nullptr;                         // held in windows
};

Tables& T() {
    static Tables t;
    return t;
}

// Folds ASCII letters only; other bytes must match exactly. When one name is a prefix of the other
// the lengths decide: "list" against "LISTBOX" gives 4 - 7 = -3.
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z')
            ca -= 32;
        if (cb >= 'a' && cb <= 'z')
            cb -= 32;
        if (ca != cb)
            return ca - cb;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// The class is a function static outside the class table: FindClass does not see it, and it is
// still there when the desktop is built again after a reset.
Window& Desktop() {
    auto& t = T();
    if (!t.desktop) {
        static WindowClass desktopClass;
        desktopClass.name = "#32769";
        desktopClass.wc.lpfnWndProc = DesktopProc;
        // A class brush can be a system colour index plus one, which keeps index 0 apart from no
        // brush.
        desktopClass.wc.hbrBackground = COLOR_BACKGROUND + 1;
        desktopClass.system = true;
        if (t.windows.size() < kFirstHandle)
            t.windows.resize(kFirstHandle);
        t.windows[kDesktopHandle] = std::make_unique<Window>();
        t.desktop = t.windows[kDesktopHandle].get();
        t.desktop->hwnd = kDesktopHandle;
        t.desktop->cls = &desktopClass;
        t.desktop->proc = DesktopProc;
        t.desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    }
    // The desktop always covers the whole screen, whatever its size now.
    const auto& surface = display::ActiveDisplay().surface();
    t.desktop->rect = RECT{0, 0, surface.width(), surface.height()};
    t.desktop->client = t.desktop->rect;
    return *t.desktop;
}

// Top-level windows store parent 0, which stands for the desktop here. The desktop itself gives
// null, and that ends a walk up the z-order tree.
Window* ZParent(const Window& w) {
    if (&w == T().desktop)
        return nullptr;
    return w.parent ? Find(w.parent) : &Desktop();
}

const std::vector<HWND>& TopLevelWindows() {
    return Desktop().children;
}

const WindowClass* FindClass(std::string_view name) {
    // The system classes are ensured only after a miss, then the search runs once more; a name
    // still absent gives null.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : T().classes)
            if (CompareNoCase(c->name, name) == 0)
                return c.get();
        EnsureSystemClasses();
    }
    return nullptr;
}

void RegisterSystemClass(std::string_view name, WNDPROC proc, UINT style, int cbWndExtra,
                         HBRUSH background, LPCSTR cursor) {
    // Searches the table directly, because FindClass would call EnsureSystemClasses on a miss. A
    // name already present is left as it is, so repeated registration does no harm.
    for (const auto& c : T().classes)
        if (CompareNoCase(c->name, name) == 0)
            return;
    auto c = std::make_unique<WindowClass>();
    c->name = std::string(name);
    c->wc.style = style;
    c->wc.lpfnWndProc = proc;
    c->wc.cbWndExtra = cbWndExtra;
    c->wc.hbrBackground = background;
    c->wc.hCursor = LoadCursor(0, cursor ? cursor : IDC_ARROW);
    c->system = true;
    T().classes.push_back(std::move(c));
}

Window& NewWindow() {
    auto& t = T();
    if (t.windows.size() < kFirstHandle)
        t.windows.resize(kFirstHandle);
    // Handles are handed out in turn, so a stale handle is not soon reused.
    for (int tries = 0; tries < 0x10000; ++tries) {
        HWND h = t.nextHandle;
        // The counter wraps from 0xFFFF to 0x20, which keeps the desktop's handle and 0 out of the
        // cycle. The 0x10000 tries are more than one full round, so a free slot is found if there
        // is one.
        t.nextHandle = static_cast<HWND>(h == 0xFFFF ? kFirstHandle : h + 1);
        // Growing the vector moves only the owning pointers; references to existing windows stay
        // valid.
        if (h >= t.windows.size())
            t.windows.resize(static_cast<size_t>(h) + 1);
        if (!t.windows[h]) {
            t.windows[h] = std::make_unique<Window>();
            t.windows[h]->hwnd = h;
            return *t.windows[h];
        }
    }
    static Window none;
    // The spare window is shared by all failed calls, so it is cleared of whatever an earlier
    // caller wrote into it.
    none = Window{};
    return none; // the table is full: hwnd 0 marks the failure
}

// The desktop is refused because the tables keep a raw pointer to it. Unknown and already freed
// handles are ignored.
void FreeWindow(HWND hwnd) {
    auto& t = T();
    if (hwnd < t.windows.size() && hwnd != kDesktopHandle)
        t.windows[hwnd].reset();
}

// A handle without a window or a procedure answers 0. The procedure may free the window, so w must
// not be used after the call.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    if (TracingMessages())
        return TraceCall(w->proc, hwnd, msg, wParam, lParam);
    return w->proc(hwnd, msg, wParam, lParam);
}

// Calls ClientOrigin on the parent, which calls back here, up to a window without a parent. A
// child at (10, 20) in a top-level window at (100, 50) whose client area starts at (4, 24) has its
// origin at (114, 94).
POINT WindowOrigin(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (w.parent) {
        if (Window* parent = Find(w.parent)) {
            POINT o = ClientOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

POINT ClientOrigin(const Window& w) {
    if (&w == T().desktop)
        return POINT{0, 0};
    POINT p = WindowOrigin(w);
    return POINT{p.x + w.client.left, p.y + w.client.top};
}

RECT ScreenRect(const Window& w) {
    POINT o = WindowOrigin(w);
    return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

RECT ScreenClientRect(const Window& w) {
    POINT o = ClientOrigin(w);
    return RECT{o.x, o.y, o.x + (w.client.right - w.client.left),
                o.y + (w.client.bottom - w.client.top)};
}

bool ReallyVisible(const Window& w) {
    const Window* cur = &w;
    // An icon is itself visible; only an iconic ancestor hides a window. A parent handle that no
    // longer resolves ends the loop and counts as not visible.
    while (cur) {
        // The children of a minimised window are not shown: it is an icon.
        if (!cur->visible() || (cur != &w && cur->iconic()))
            return false;
        if (!cur->parent)
            return true;
        cur = Find(cur->parent);
    }
    return false;
}

// Gives null when a parent on the way up no longer exists.
Window* TopLevelOf(Window& w) {
    Window* cur = &w;
    while (cur && cur->parent)
        cur = Find(cur->parent);
    return cur;
}

void ResetWindowSystem() {
    auto& t = T();
    // The handlers run while the windows and classes are still in place.
    ResetSubsystems();
    t.windows.clear();
    t.nextHandle = kFirstHandle;
    // Keep the classes' addresses valid for windows that are gone: drop only
    // application classes.
    std::erase_if(t.classes, [](const auto& c) { return !c->system; });
    t.desktop = nullptr; // went with the windows
}

} // namespace platform::user

namespace platform::user {
namespace {

std::vector<void (*)()>& ResetHandlers() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order the sources are initialised.
    static std::vector<void (*)()> handlers;
    return handlers;
}

} // namespace

ResetRegistration::ResetRegistration(void (*reset)()) {
    ResetHandlers().push_back(reset);
}

void ResetSubsystems() {
    for (auto* reset : ResetHandlers())
        reset();
}

// The name must be free among system classes too, which FindClass makes sure are registered. Null
// means it was taken; otherwise the pointer stays good as the table grows.
WindowClass* AddApplicationClass(WindowClass cls) {
    if (FindClass(cls.name))
        return nullptr;
    T().classes.push_back(std::make_unique<WindowClass>(std::move(cls)));
    return T().classes.back().get();
}

bool RemoveApplicationClass(std::string_view name) {
    auto& classes = T().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (!(*it)->system && CompareNoCase((*it)->name, name) == 0) {
            // Windows hold plain pointers to their class, so erasing one in use would leave them
            // dangling.
            for (const auto& w : T().windows)
                if (w && w->cls == it->get())
                    return false; // still in use
            classes.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace platform::user
