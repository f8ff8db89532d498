// The title under a minimised window: for an MDI child a child of the client, for a
// top-level window a popup on the desktop; owned by the window in both cases.
#include "user/icon_title.h"

#include "user/mdi.h"
#include "user/paint.h"
#include "user/window_pos.h"

#include "display/cp932_text.h"
#include "display/display.h"

#include <algorithm>
#include <string_view>

using namespace platform::user;

namespace {

constexpr const char* kClassName = "IconTitle";

bool IsActiveIcon(HWND child) {
    if (HWND client = MdiClientOf(child)) {
        MdiClientState* st = MdiClient(client);
        return st && st->active == child;
    }
    return GetActiveWindow() == child;
}

int TextWidth(std::string_view cp932) {
    return platform::display::TextCells(cp932) * 8;
}

// The longest head of the text, cut on a whole character, no wider than `width`.
std::string_view FitText(std::string_view cp932, int width) {
    std::size_t end = 0;
    int used = 0;
    for (const auto& ch : platform::display::SplitCp932(cp932)) {
        if (used + ch.cells * 8 > width)
            break;
        used += ch.cells * 8;
        end = static_cast<std::size_t>(ch.offset + ch.bytes);
    }
    return cp932.substr(0, end);
}

// The room the neighbours' titles leave on the row of r, the title of `child`: narrows
// [lo, hi) to what lies between the nearest title on each side.
void RoomBetweenNeighbours(const Window& child, const RECT& r, LONG& lo, LONG& hi) {
    const Window* zp = ZParent(child);
    if (!zp)
        return;
    const LONG centre = child.rect.left + (child.rect.right - child.rect.left) / 2;
    for (HWND h : zp->children) {
        const Window* other = Find(h);
        if (!other || other->owner == child.hwnd || !other->visible())
            continue;
        const Window* owner = Find(other->owner);
        if (!owner || owner->iconTitle != h || other->rect.top >= r.bottom ||
            other->rect.bottom <= r.top)
            continue;
        if (other->rect.left >= centre)
            hi = std::min(hi, other->rect.left);
        else
            lo = std::max(lo, other->rect.right);
    }
}

// Under the icon, within its slot less a grid step of gap, so that neighbouring titles
// never run together; the active icon's title is as wide as its text where the titles
// beside it leave room (within the client), and never lies over one of them.
RECT TitleRect(const Window& child) {
    const auto& m = platform::display::ActiveDisplay().metrics();
    const int slotWidth = m.cxIcon * 2 - m.gridX;
    RECT area = ParentClientArea(child);
    auto placed = [&](int width) {
        int x = (child.rect.left + m.cxIcon / 2 - width / 2) / m.gridX * m.gridX;
        x = std::max<int>(area.left, std::min<int>(x, area.right - width));
        return RECT{x, child.rect.bottom, x + width, child.rect.bottom + m.cyCaption};
    };
    RECT slot = placed(slotWidth);
    if (!IsActiveIcon(child.hwnd))
        return slot;
    const int width = TextWidth(child.text) + 2 * m.gridX;
    if (width <= slotWidth)
        return slot;
    LONG lo = area.left;
    LONG hi = area.right;
    RoomBetweenNeighbours(child, slot, lo, hi);
    lo = std::min(lo, slot.left); // the slot's own room stays the title's
    hi = std::max(hi, slot.right);
    RECT r = placed(width);
    if (hi - lo <= width)
        return RECT{lo, r.top, hi, r.bottom};
    LONG x = std::clamp<LONG>(r.left, lo, hi - width);
    return RECT{x, r.top, x + width, r.bottom};
}

void PaintTitle(HWND hwnd, const Window& w) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const Window* owner = Find(w.owner);
    if (owner) {
        const bool active = IsActiveIcon(owner->hwnd);
        // Inactive, the title lies on what is behind the icon: the workspace or the desktop.
        int behind = owner->parent ? COLOR_APPWORKSPACE : COLOR_BACKGROUND;
        FillRect(hdc, &r, static_cast<HBRUSH>((active ? COLOR_ACTIVECAPTION : behind) + 1));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        std::string_view shown = FitText(owner->text, r.right - r.left);
        DrawText(hdc, shown.data(), static_cast<int>(shown.size()), &r,
                 DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK IconTitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        case WM_PAINT:
            PaintTitle(hwnd, *w);
            return 0;
        case WM_MOUSEACTIVATE:
        case WM_LBUTTONDOWN:
            // A click on the title activates its window, never the title itself.
            if (HWND client = MdiClientOf(w->owner))
                SendMessage(client, WM_MDIACTIVATE, w->owner, 0);
            else if (Find(w->owner) && GetActiveWindow() != w->owner)
                SetActiveWindow(w->owner);
            if (msg != WM_MOUSEACTIVATE)
                return 0;
            return w->isChild() ? MA_ACTIVATE : MA_NOACTIVATE;
        case WM_LBUTTONDBLCLK:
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
    Window* w = Find(child);
    return w && Find(w->iconTitle) ? w->iconTitle : 0;
}

void ShowIconTitle(HWND child) {
    Window* w = Find(child);
    if (!w || !w->iconic())
        return;
    RECT r = TitleRect(*w);
    if (HWND title = IconTitleOf(child)) {
        SetWindowGeometry(title, r, true);
        // The active title may reach over its neighbours: it lies above them.
        if (IsActiveIcon(child))
            SetWindowPos(title, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        InvalidateRect(title, nullptr, TRUE);
        return;
    }
    // A popup's parent argument is its owner: the title stays above its icon.
    DWORD style = w->parent ? WS_CHILD : WS_POPUP;
    HWND title =
        CreateWindow(kClassName, nullptr, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     w->parent ? w->parent : child, 0, w->instance, nullptr);
    Window* t = Find(title);
    if (!t || !(w = Find(child)))
        return;
    t->owner = child;
    w->iconTitle = title;
    ShowWindow(title, SW_SHOWNA);
}

void DestroyIconTitle(HWND child) {
    HWND title = IconTitleOf(child);
    if (Window* w = Find(child))
        w->iconTitle = 0;
    if (title)
        DestroyWindow(title);
}

void RegisterIconTitleClass() {
    RegisterSystemClass(kClassName, IconTitleProc, CS_DBLCLKS, 0,
                        static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

} // namespace platform::user
