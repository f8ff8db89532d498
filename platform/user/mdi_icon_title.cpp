// The title under a minimised MDI child: a child of the client, owned by the document.
#include "user/mdi.h"

#include "user/window_pos.h"

#include "display/display.h"

using namespace platform::user;

namespace {

// RegisterIconTitleClass and ShowIconTitle both use this name, so registration and creation refer
// to the same class.
constexpr const char* kClassName = "MDIIconTitle";

// Hangs on the document's window, not on the title's, so the document can find its title again.
struct IconTitleData : WindowData {
    HWND title = 0;
};

// May give null, for a document that has had no title yet; callers test for it.
IconTitleData* TitleData(HWND child) {
    return ExtensionData<IconTitleData>(child);
}

// The title sits directly below the icon, in a slot twice the icon's width and centred on it. With
// cxIcon 32 and the child's left edge at 100, slotW is 64 and x is 84, so the title spans 84 to
// 148.
RECT TitleRect(const Window& child) {
    const auto& m = platform::display::ActiveDisplay().metrics();
    int slotW = m.cxIcon * 2;
    int x = child.rect.left - (slotW - m.cxIcon) / 2;
    return RECT{x, child.rect.bottom, x + slotW, child.rect.bottom + m.cyCaption};
}

LRESULT CALLBACK IconTitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            // The text is read from the owner at each paint, so the title window keeps no copy of
            // its own.
            if (Window* owner = Find(w->owner))
                DrawText(hdc, owner->text.c_str(), static_cast<int>(owner->text.size()), &r,
                         DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // A press on the title activates the document it belongs to, through the MDI client.
        case WM_MOUSEACTIVATE:
        case WM_LBUTTONDOWN:
            if (HWND client = MdiClientOf(w->owner))
                SendMessage(client, WM_MDIACTIVATE, w->owner, 0);
            return msg == WM_MOUSEACTIVATE ? 1 : 0;
        case WM_LBUTTONDBLCLK:
            // This message arrives because the class is registered with CS_DBLCLKS.
            if (Find(w->owner))
                SendMessage(w->owner, WM_SYSCOMMAND, SC_RESTORE, 0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

namespace platform::user {

HWND IconTitleOf(HWND child) {
    IconTitleData* d = TitleData(child);
    // A stored handle may outlive its window, so it counts only while Find still knows it.
    return d && Find(d->title) ? d->title : 0;
}

void ShowIconTitle(HWND child) {
    Window* w = Find(child);
    if (!w || !w->iconic())
        return;
    RECT r = TitleRect(*w);
    // An existing title is moved rather than created again, so repeated calls leave one title per
    // document.
    if (HWND title = IconTitleOf(child)) {
        SetWindowGeometry(title, r, true);
        return;
    }
    HWND title = CreateWindow(kClassName, nullptr, WS_CHILD, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, w->parent, 0, w->instance, nullptr);
    Window* t = Find(title);
    // Creating a window runs window procedures, which may have destroyed the document, so its
    // pointer is looked up afresh.
    if (!t || !(w = Find(child)))
        return;
    // The owner is set before the window is shown, because painting and clicks both go through it.
    t->owner = child;
    if (!dynamic_cast<IconTitleData*>(w->extension.get()))
        w->extension = std::make_unique<IconTitleData>();
    static_cast<IconTitleData*>(w->extension.get())->title = title;
    // Shown without activation, so the title does not take it from the current window.
    ShowWindow(title, SW_SHOWNA);
}

void DestroyIconTitle(HWND child) {
    HWND title = IconTitleOf(child);
    // The handle is forgotten before the window goes, so code that runs during the destruction
    // finds no title.
    if (IconTitleData* d = TitleData(child))
        d->title = 0;
    if (title)
        DestroyWindow(title);
}

void RegisterIconTitleClass() {
    RegisterSystemClass(kClassName, IconTitleProc, CS_DBLCLKS, 0,
                        static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

} // namespace platform::user
