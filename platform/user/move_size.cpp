// Moving and sizing a window with the mouse or the keyboard.
#include "user/move_size.h"

#include "user/message_queue.h"
#include "user/modal.h"
#include "user/window.h"
#include "user/window_pos.h"

#include "display/display.h"
#include "kernel/resources.h"

#include <algorithm>

using namespace platform::user;

namespace {

// Which edges a drag moves (all four for a move).
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
};

// The low four bits of the command choose the edges and the rest is the command itself: SC_SIZE is
// 0xF000, so 0xF008 sizes from the bottom right corner. The numbers 1 to 8 follow the order of
// HTLEFT to HTBOTTOMRIGHT.
Edges EdgesFor(WPARAM command) {
    if ((command & 0xFFF0) == SC_MOVE)
        return Edges{true, true, true, true};
    switch (command & 0x0F) {
        case 1:
            return Edges{true, false, false, false}; // left
        case 2:
            return Edges{false, false, true, false}; // right
        case 3:
            return Edges{false, true, false, false}; // top
        case 4:
            return Edges{true, true, false, false}; // top left
        case 5:
            return Edges{false, true, true, false}; // top right
        case 6:
            return Edges{false, false, false, true}; // bottom
        case 7:
            return Edges{true, false, false, true}; // bottom left
        case 8:
            return Edges{false, false, true, true}; // bottom right
        default:
            return Edges{false, false, true, true}; // keyboard: the bottom right corner
    }
}

// The default is filled in before the message is sent, so a window that does not answer keeps it,
// and one that does can overwrite it. With cxSize 18 and cxFrame 4 the default width is 54 + 8 + 8
// = 70.
POINT MinimumSize(HWND hwnd) {
    const auto& m = platform::display::ActiveDisplay().metrics();
    MINMAXINFO info{};
    info.ptMinTrackSize = POINT{3 * m.cxSize + 2 * m.cxFrame + 8, m.cyCaption + 2 * m.cyFrame};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.ptMinTrackSize;
}

// The start rectangle moved by (dx, dy) on the chosen edges, never below the minimum.
RECT Track(const RECT& start, const Edges& e, int dx, int dy, POINT minimum) {
    // Computed from the start rectangle and the total offset, not from the previous step, so
    // nothing adds up and an edge held at the minimum follows the pointer again once it comes
    // back.
    RECT r = start;
    // Only a move sets both left and right, so this shifts the whole rectangle and ignores the
    // minimum.
    if (e.left && e.right) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    // The opposite edge stays put. With left 100, right 300 and a minimum of 80, left stops at
    // 220: dx 150 would give 250 and yields 220.
    if (e.left)
        r.left = std::min<int>(start.left + dx, start.right - minimum.x);
    if (e.right)
        r.right = std::max<int>(start.right + dx, start.left + minimum.x);
    if (e.top)
        r.top = std::min<int>(start.top + dy, start.bottom - minimum.y);
    if (e.bottom)
        r.bottom = std::max<int>(start.bottom + dy, start.top + minimum.y);
    return r;
}

// Where a dragged window would go, on the screen: an outline seen only within its
// parent's client area (the whole screen for a top-level window), or, for a minimised
// window, its icon itself.
void ShowOutline(const Window& w, const RECT& r) {
    RECT outline = r;
    RECT clip{0, 0, 0x7FFF, 0x7FFF};
    if (Window* parent = w.parent ? Find(w.parent) : nullptr) {
        // A child's rectangle counts from its parent's client origin, while the outline is drawn
        // in screen coordinates.
        POINT o = ClientOrigin(*parent);
        OffsetRect(&outline, o.x, o.y);
        clip = ScreenClientRect(*parent);
    }
    auto& display = platform::display::ActiveDisplay();
    if (w.iconic()) {
        HICON h = w.cls->wc.hIcon ? w.cls->wc.hIcon : LoadIcon(0, IDI_APPLICATION);
        // When no picture is found for the icon, the outline below is shown instead.
        if (const auto* icon = platform::resources::FindIcon(h)) {
            display.setDraggedPicture(
                platform::display::DraggedPicture{POINT{outline.left, outline.top}, icon->width,
                                                  icon->height, &icon->pixels, &icon->transparent});
            return;
        }
    }
    display.setTrackingOutline(outline, clip);
}

// The pointer while a window is tracked: a dragged icon is the pointer itself; a size shows
// the double arrow of the edges it moves; a keyboard move, the four-headed arrow. A move with
// the mouse keeps the pointer it started with.
HCURSOR TrackingCursor(const Window& w, const Edges& e, bool mouse, HCURSOR current) {
    if (w.iconic())
        return 0;
    const bool move = e.left && e.right;
    if (move)
        return mouse ? current : LoadCursor(0, IDC_SIZE);
    const bool horizontal = e.left || e.right;
    const bool vertical = e.top || e.bottom;
    if (horizontal && !vertical)
        return LoadCursor(0, IDC_SIZEWE);
    if (vertical && !horizontal)
        return LoadCursor(0, IDC_SIZENS);
    return LoadCursor(0, (e.left == e.top) ? IDC_SIZENWSE : IDC_SIZENESW);
}

// Where the pointer may take a moved window: inside its parent's client area (the screen
// for a top-level window), so that its caption stays where it can be grabbed.
POINT KeptInReach(const Window& w, POINT pt) {
    RECT reach{0, 0, 0x7FFF, 0x7FFF};
    if (Window* parent = w.parent ? Find(w.parent) : nullptr) {
        reach = ScreenClientRect(*parent);
    } else {
        const auto& surface = platform::display::ActiveDisplay().surface();
        reach = RECT{0, 0, surface.width(), surface.height()};
    }
    pt.x = std::clamp<int>(pt.x, reach.left, std::max(reach.left, reach.right - 1));
    pt.y = std::clamp<int>(pt.y, reach.top, std::max(reach.top, reach.bottom - 1));
    return pt;
}

// Clears both, since ShowOutline may have set either one.
void HideOutline() {
    auto& display = platform::display::ActiveDisplay();
    display.setTrackingOutline(std::nullopt, RECT{});
    display.setDraggedPicture(std::nullopt);
}

} // namespace

namespace platform::user {

void RunMoveSize(HWND hwnd, WPARAM command, POINT screen) {
    Window* w = Find(hwnd);
    if (!w || w->zoomed() || (w->iconic() && (command & 0xFFF0) == SC_SIZE))
        return;
    const RECT start = w->rect;
    const Edges edges = EdgesFor(command);
    const POINT minimum = MinimumSize(hwnd);
    const bool mouse = (command & 0x0F) != 0;
    // In the pixel look an outline follows, and the window is placed once, on release.
    const bool outline = platform::display::ActiveDisplay().metrics().trackOutline;
    int dx = 0, dy = 0;
    bool done = false;
    auto apply = [&] {
        Window* now = Find(hwnd);
        if (!now)
            return;
        RECT r = Track(start, edges, dx, dy, minimum);
        if (outline)
            ShowOutline(*now, r);
        else
            SetWindowGeometry(hwnd, r, true);
    };
    auto finish = [&] {
        if (!outline)
            return;
        HideOutline();
        if (Find(hwnd) && (dx != 0 || dy != 0))
            SetWindowGeometry(hwnd, Track(start, edges, dx, dy, minimum), true);
    };
    // The pointer the tracking shows, the one before it put back at the end.
    HCURSOR before = SetCursor(0);
    SetCursor(TrackingCursor(*w, edges, mouse, before));
    const bool moving = edges.left && edges.right;
    auto follow = [&](POINT pt) {
        if (Window* now = Find(hwnd); now && moving)
            pt = KeptInReach(*now, pt);
        dx = pt.x - screen.x;
        dy = pt.y - screen.y;
    };
    if (mouse)
        SetCapture(hwnd);
    if (outline)
        apply();
    const TrackingMode mode([&] {
        dx = dy = 0;
        apply();
        done = true;
    });
    RunModalLoop([&] { return done || !Find(hwnd); },
                 [&](const MSG& msg) {
                     switch (msg.message) {
                         case WM_MOUSEMOVE:
                         case WM_NCMOUSEMOVE:
                             if (mouse) {
                                 follow(msg.pt);
                                 apply();
                             }
                             return true;
                         case WM_LBUTTONUP:
                         case WM_NCLBUTTONUP:
                         case WM_LBUTTONDOWN:
                         case WM_NCLBUTTONDOWN:
                             if (mouse && msg.message != WM_LBUTTONDOWN &&
                                 msg.message != WM_NCLBUTTONDOWN) {
                                 follow(msg.pt);
                                 apply();
                             }
                             done = true;
                             return true;
                         case WM_KEYDOWN:
                         case WM_SYSKEYDOWN:
                             switch (msg.wParam) {
                                 case VK_LEFT:
                                     dx -= 8;
                                     break;
                                 case VK_RIGHT:
                                     dx += 8;
                                     break;
                                 case VK_UP:
                                     dy -= 16;
                                     break;
                                 case VK_DOWN:
                                     dy += 16;
                                     break;
                                 case VK_RETURN:
                                     done = true;
                                     return true;
                                 case VK_ESCAPE:
                                     dx = dy = 0;
                                     apply();
                                     done = true;
                                     return true;
                                 default:
                                     return true;
                             }
                             apply();
                             return true;
                         case WM_KEYUP:
                         case WM_SYSKEYUP:
                         case WM_CHAR:
                         case WM_SYSCHAR:
                         case WM_RBUTTONDOWN:
                         case WM_RBUTTONUP:
                             return true;
                         default:
                             return false;
                     }
                 });
    finish();
    if (mouse && GetCapture() == hwnd)
        ReleaseCapture();
    SetCursor(before);
}

} // namespace platform::user
