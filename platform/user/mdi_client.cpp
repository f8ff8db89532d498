// The MDI client: creates, activates, arranges and destroys the document windows.
#include "user/mdi.h"

#include "user/classes.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "user/scroll.h"
#include "user/window_pos.h"

#include "display/display.h"

#include <algorithm>
#include <cstdio>

using namespace platform::user;
namespace display = platform::display;

namespace {

// CreateChild adds these to the style its caller asks for, so a document gets its caption and
// sizing border even when the caller passes 0.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                              WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Being listed in st->children is the whole test. The client's window tree also holds icon titles,
// and messages bring handles from outside, so callers ask here before they act on one.
bool IsDocument(HWND client, HWND h) {
    MdiClientState* st = MdiClient(client);
    return st && std::find(st->children.begin(), st->children.end(), h) != st->children.end();
}

// Documents in z-order, topmost first (icon titles left out).
std::vector<HWND> DocumentsByZ(HWND client) {
    // The result is a copy, so a caller may raise or activate windows while walking it, though
    // that reorders the client's own list.
    std::vector<HWND> out;
    Window* c = Find(client);
    if (!c)
        return out;
    for (HWND h : c->children)
        if (IsDocument(client, h))
            out.push_back(h);
    return out;
}

HWND FrameOf(HWND client) {
    Window* c = Find(client);
    return c ? c->parent : 0;
}

void RebuildWindowMenu(HWND client) {
    MdiClientState* st = MdiClient(client);
    if (!st || !st->windowMenu)
        return;
    // The entries added here stand at the end of the menu, so they are deleted from the back: with
    // 4 items of the program's own and menuEntries 3, positions 6, 5 and 4 go. The test on count
    // ends the loop early if the menu has become shorter.
    int count = GetMenuItemCount(st->windowMenu);
    for (int i = 0; i < st->menuEntries && count > 0; ++i)
        DeleteMenu(st->windowMenu, static_cast<UINT>(--count), MF_BYPOSITION);
    st->menuEntries = 0;
    if (st->children.empty())
        return;
    AppendMenu(st->windowMenu, MF_SEPARATOR, 0, nullptr);
    st->menuEntries = 1;
    // With firstId 100, a third child titled "A&B" becomes "&3 A&&B" with identifier 102. From the
    // tenth on there is no & before the number, as a menu key is a single character.
    for (size_t i = 0; i < st->children.size(); ++i) {
        Window* w = Find(st->children[i]);
        // "&1 TITLE": the digit picks the entry; an & of the title is shown as is.
        std::string label = i < 9 ? "&" : "";
        label.append(std::to_string(i + 1)).push_back(' ');
        for (char c : w ? w->text : std::string())
            label += c == '&' ? std::string("&&") : std::string(1, c);
        UINT flags = MF_STRING | (st->children[i] == st->active ? MF_CHECKED : 0);
        AppendMenu(st->windowMenu, flags, static_cast<UINT>(st->firstId + i), label.c_str());
        ++st->menuEntries;
    }
}

// Keeps the identifiers free of gaps, so that an identifier less firstId is the index in
// st.children. After the second of 100, 101 and 102 is removed, the last becomes 101. The window
// menu carries the same numbers and has to be rebuilt afterwards.
void Renumber(MdiClientState& st) {
    for (size_t i = 0; i < st.children.size(); ++i)
        if (Window* w = Find(st.children[i]))
            w->id = static_cast<WORD>(st.firstId + i);
}

void SetFrameText(HWND frame, const std::string& text) {
    // The frame's own WM_SETTEXT would come back here: its default handling sets the text.
    DefWindowProc(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void UpdateFrameTitle(HWND client) {
    MdiClientState* st = MdiClient(client);
    HWND frame = FrameOf(client);
    if (!st || !frame)
        return;
    // The title is composed from the bare frameTitle each time, so an earlier child's name does
    // not stay in it: "Editor" and "A.TXT" give "Editor - [A.TXT]". If the active child is gone,
    // the bare title is set.
    Window* child = st->maximized ? Find(st->active) : nullptr;
    if (child)
        SetFrameText(frame, st->frameTitle + " - [" + child->text + "]");
    else
        SetFrameText(frame, st->frameTitle);
}

// Puts the child's frame and caption outside the client, so that its client area and its
// own scroll bars fill it.
void FillClient(HWND client, HWND child) {
    Window* c = Find(client);
    Window* w = Find(child);
    if (!c || !w)
        return;
    RECT area = ParentClientArea(*w);
    // The layout counts from the window's own top left corner, so l.client.left and l.client.top
    // are the widths of what lies left of and above the child's client area.
    NonClientLayout l = ComputeNonClient(*w);
    // The child's own scroll bars belong to the part that must stay in sight, so the inner edge is
    // the far side of a bar where there is one.
    const int innerRight = display::RectEmpty(l.vscroll) ? l.client.right : l.vscroll.right;
    const int innerBottom = display::RectEmpty(l.hscroll) ? l.client.bottom : l.hscroll.bottom;
    int extraRight = (w->rect.right - w->rect.left) - innerRight;
    int extraBottom = (w->rect.bottom - w->rect.top) - innerBottom;
    // With a border of 4, a caption of 20 and an area of 400 by 300, the child gets -4, -24, 404,
    // 304: its client area starts at 0, 0 and the frame is clipped away.
    SetWindowGeometry(child,
                      RECT{area.left - l.client.left, area.top - l.client.top,
                           area.right + extraRight, area.bottom + extraBottom},
                      true);
}

// Takes the maximised look off the frame and the workspace; resizing the child is left to the
// caller. It returns at once when nothing is maximised, so callers need not check.
void EndMaximized(HWND client) {
    MdiClientState* st = MdiClient(client);
    if (!st || !st->maximized)
        return;
    // Cleared first, because UpdateWorkspaceBars and UpdateFrameTitle both decide by this flag.
    st->maximized = false;
    UpdateWorkspaceBars(client);
    HWND frame = FrameOf(client);
    SetMenuBarChild(frame, 0);
    UpdateFrameTitle(client);
    DrawMenuBar(frame);
}

// Rounds a coordinate to the display's grid, so arranged windows share no cell.
int Snap(int v, int grid) {
    // Half a step is added before the division, so the nearest multiple wins: on a grid of 8, 11
    // becomes 8 and 13 becomes 16.
    return grid > 1 ? (v + grid / 2) / grid * grid : v;
}

// One caption height both across and down, so the caption of a window stays readable beside the
// next one laid over it.
POINT CascadeStep() {
    const auto& m = display::ActiveDisplay().metrics();
    return POINT{m.cyCaption, m.cyCaption};
}

// The client area less the rows that icons take.
RECT ArrangeArea(HWND client) {
    // The client has to exist. Tile and Cascade call this only with a list that is not empty,
    // which DocumentsByZ cannot give for a missing client.
    Window* c = Find(client);
    RECT area{0, 0, c->client.right - c->client.left, c->client.bottom - c->client.top};
    // Despite its name this ends as the smallest top edge among the icons and their titles: in a
    // client 300 high with an icon at 250, the area ends at 250. If an icon sits at the very top,
    // the full height is kept rather than an empty area.
    int lowest = area.bottom;
    for (HWND h : c->children)
        if (Window* w = Find(h); w && w->visible() && (w->iconic() || w->owner))
            lowest = std::min<int>(lowest, w->rect.top);
    if (lowest > area.top)
        area.bottom = lowest;
    return area;
}

std::vector<HWND> Arrangeable(HWND client) {
    std::vector<HWND> out;
    for (HWND h : DocumentsByZ(client))
        if (Window* w = Find(h); w && w->visible() && !w->iconic())
            out.push_back(h);
    return out;
}

// Restores a maximised document (arranging lays out normal windows) and gives the documents
// to arrange.
std::vector<HWND> ReadyToArrange(HWND client) {
    MdiClientState* st = MdiClient(client);
    // Done before the list is gathered, as a maximised document lies partly outside the client,
    // and the frame's title and menu bar would go on showing it as maximised.
    if (st && st->maximized)
        MdiRestore(client, st->active);
    return Arrangeable(client);
}

void Tile(HWND client) {
    std::vector<HWND> list = ReadyToArrange(client);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return;
    RECT area = ArrangeArea(client);
    int width = area.right - area.left, height = area.bottom - area.top;
    // For n = 7 this gives 2 rows and 3 columns with 1 window over, so the columns hold 2, 2 and
    // 3.
    int rows = 1; // the whole square root of n
    while ((rows + 1) * (rows + 1) <= n)
        ++rows;
    int cols = n / rows;
    // Smaller than rows, and rows is at most cols, so one additional window per column is enough
    // to place them.
    int extra = n - cols * rows; // the last columns take one window more
    int k = 0;
    for (int col = 0; col < cols; ++col) {
        int inCol = rows + (col >= cols - extra ? 1 : 0);
        const auto& m = display::ActiveDisplay().metrics();
        // Both edges come from the full width instead of a running sum, so a column ends exactly
        // where the next begins and rounding leaves no gap: 100 pixels in 3 columns give 0, 33, 66
        // and 100 on a grid of 1.
        int x0 = Snap(area.left + width * col / cols, m.gridX);
        int x1 = Snap(area.left + width * (col + 1) / cols, m.gridX);
        for (int row = 0; row < inCol; ++row, ++k) {
            int y0 = Snap(area.top + height * row / inCol, m.gridY);
            int y1 = Snap(area.top + height * (row + 1) / inCol, m.gridY);
            SetWindowGeometry(list[static_cast<size_t>(k)], RECT{x0, y0, x1, y1}, true);
        }
    }
}

void Cascade(HWND client) {
    std::vector<HWND> list = ReadyToArrange(client);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return;
    RECT area = ArrangeArea(client);
    POINT step = CascadeStep();
    int width = area.right - area.left, height = area.bottom - area.top;
    const auto& m = display::ActiveDisplay().metrics();
    // As large as lets the whole cascade fit, but at least two thirds of the area. With a width of
    // 640, a step of 20 and a grid of 1, 5 windows are 560 wide; 20 windows would leave 260, so
    // they get 426.
    int cx = Snap(std::max(width - step.x * (n - 1), width * 2 / 3), m.gridX);
    int cy = Snap(std::max(height - step.y * (n - 1), height * 2 / 3), m.gridY);
    // The bottom window first, at the top left; the active one ends in front.
    for (int i = 0; i < n; ++i) {
        int k = n - 1 - i;
        // The offset wraps before a window would cross the right edge: at width 640 and cx 560 the
        // remainder is taken by 81, so offsets run up to 80. When cx fills the width the divisor
        // is 1 and x stays at the left.
        int x = area.left + (i * step.x) % std::max(1, width - cx + 1);
        int y = area.top + (i * step.y) % std::max(1, height - cy + 1);
        SetWindowGeometry(list[static_cast<size_t>(k)], RECT{x, y, x + cx, y + cy}, true);
    }
}

void ArrangeIcons(HWND client) {
    Window* c = Find(client);
    if (!c)
        return;
    std::vector<HWND> icons;
    for (HWND h : DocumentsByZ(client))
        if (Window* w = Find(h); w && w->iconic())
            icons.push_back(h);
    // Free every slot first, then fill them in creation order.
    for (HWND h : icons)
        if (Window* w = Find(h))
            w->rect = RECT{-1000, -1000, -1000, -1000};
    MdiClientState* st = MdiClient(client);
    int slot = 0;
    // The icons were collected in z-order, so the walk goes over st->children for creation order
    // and uses that list only as a filter. Documents that are not icons take no slot.
    for (HWND h : st->children) {
        if (std::find(icons.begin(), icons.end(), h) == icons.end())
            continue;
        if (Window* w = Find(h)) {
            SetWindowGeometry(h, IconSlot(*w, slot++), true);
            ShowIconTitle(h);
        }
    }
}

RECT DefaultRect(HWND client, const MDICREATESTRUCT& mcs) {
    Window* c = Find(client);
    int width = c->client.right - c->client.left, height = c->client.bottom - c->client.top;
    const auto& m = platform::display::ActiveDisplay().metrics();
    // Three quarters of the client, rounded down to the grid: a width of 640 on a grid of 8 gives
    // 480.
    int cx = mcs.cx == CW_USEDEFAULT ? width * 3 / 4 / m.gridX * m.gridX : mcs.cx;
    int cy = mcs.cy == CW_USEDEFAULT ? height * 3 / 4 / m.gridY * m.gridY : mcs.cy;
    int x = mcs.x, y = mcs.y;
    // One defaulted coordinate is enough for both to be replaced.
    if (mcs.x == CW_USEDEFAULT || mcs.y == CW_USEDEFAULT) {
        MdiClientState* st = MdiClient(client);
        POINT step = CascadeStep();
        // How many cascade positions keep the window inside the client. With 160 pixels to spare
        // across, 100 down and a step of 20, that is the smaller of 8 and 5, plus the corner
        // itself: 6, so the seventh child starts at the corner again. A window larger than the
        // client gets one slot.
        int slots = std::max(1, std::min((width - cx) / std::max<int>(1, step.x),
                                         (height - cy) / std::max<int>(1, step.y)) +
                                    1);
        int i = static_cast<int>(st->children.size()) % slots;
        x = i * step.x;
        y = i * step.y;
    }
    return RECT{x, y, x + std::max(0, cx), y + std::max(0, cy)};
}

HWND CreateChild(HWND client, const MDICREATESTRUCT* mcs) {
    MdiClientState* st = MdiClient(client);
    if (!st || !mcs || !mcs->szClass)
        return 0;
    RECT r = DefaultRect(client, *mcs);
    // Read now, since creating and activating the child can change it.
    bool wasMaximized = st->maximized;
    DWORD style = kChildStyle | static_cast<DWORD>(mcs->style);
    UINT id = st->firstId + static_cast<UINT>(st->children.size());
    // The maximise and minimise bits are held back: MdiMaximize and MdiMinimize apply them below,
    // once the child is listed, so that the frame's title, menu bar and icon title follow. The
    // MDICREATESTRUCT itself goes along as the creation parameter.
    HWND child =
        CreateWindow(mcs->szClass, mcs->szTitle, style & ~(WS_MAXIMIZE | WS_MINIMIZE), r.left,
                     r.top, r.right - r.left, r.bottom - r.top, client, static_cast<HMENU>(id),
                     static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCT*>(mcs));
    // Creation runs the child's window procedure, which may even destroy the client, so the state
    // is looked up again before it is used.
    if (!child || !(st = MdiClient(client)))
        return 0;
    // Until here IsDocument is false for the child, so messages sent during its creation do not
    // treat it as a document.
    st->children.push_back(child);
    Renumber(*st);
    MdiActivate(client, child);
    // A document opened while another is maximised comes up maximised as well.
    if (wasMaximized || (style & WS_MAXIMIZE))
        MdiMaximize(client, child);
    else if (style & WS_MINIMIZE)
        MdiMinimize(client, child);
    RebuildWindowMenu(client);
    return child;
}

// Scrolls the workspace over its documents: every child moves the other way, by whole grid
// steps, never past the farthest document.
void ScrollWorkspace(HWND client, bool vertical, WPARAM code, int thumb) {
    Window* w = Find(client);
    if (!w)
        return;
    const ScrollState s = vertical ? w->vscroll : w->hscroll;
    const auto& m = display::ActiveDisplay().metrics();
    // At least 1, because the page sizes below divide by it.
    const int step = std::max(1, vertical ? m.gridY : m.gridX);
    const int page = vertical ? w->client.bottom - w->client.top : w->client.right - w->client.left;
    int delta = 0;
    switch (code) {
        case SB_LINEUP:
            delta = -step;
            break;
        case SB_LINEDOWN:
            delta = step;
            break;
        case SB_PAGEUP:
            // A page is cut to whole steps, but is at least one: 250 pixels with a step of 16 move
            // 240.
            delta = -std::max(step, page / step * step);
            break;
        case SB_PAGEDOWN:
            delta = std::max(step, page / step * step);
            break;
        case SB_TOP:
            // The ends can serve as distances because UpdateWorkspaceBars sets the position to 0
            // after each layout.
            delta = s.min;
            break;
        case SB_BOTTOM:
            delta = s.max;
            break;
        case SB_THUMBPOSITION:
            // SB_THUMBTRACK falls to the default, so dragging moves nothing until the thumb is let
            // go.
            delta = thumb - s.pos;
            break;
        default:
            return;
    }
    // Stops at the farthest document: with s.max at 30, a page of 240 moves 30. Taking 0 into both
    // bounds keeps them in order for the clamp.
    delta = std::clamp(delta, std::min(s.min, 0), std::max(s.max, 0));
    if (delta == 0)
        return;
    // A copy, since moving a window sends messages that may change the client's own list; a child
    // gone by its turn is skipped.
    std::vector<HWND> children = w->children;
    for (HWND h : children) {
        Window* c = Find(h);
        if (!c)
            continue;
        const int x = c->rect.left - (vertical ? 0 : delta);
        const int y = c->rect.top - (vertical ? delta : 0);
        SetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The documents have new places, so the range is worked out afresh around position 0.
    UpdateWorkspaceBars(client);
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        case WM_CREATE: {
            auto state = std::make_unique<MdiClientState>();
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // Without creation parameters windowMenu stays 0, which turns RebuildWindowMenu off,
            // and identifiers count from 0.
            if (cs && cs->lpCreateParams) {
                auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
                state->windowMenu = ccs->hWindowMenu;
                state->firstId = ccs->idFirstChild;
            }
            if (Window* frame = Find(w->parent))
                state->frameTitle = frame->text;
            // Has to come before UpdateWorkspaceBars, which finds the state through the window and
            // does nothing without it.
            w->data = std::move(state);
            UpdateWorkspaceBars(hwnd);
            return 0;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The thumb position is the low word of lParam, read as signed because the range goes
            // below 0 when documents lie left of or above the client.
            ScrollWorkspace(hwnd, msg == WM_VSCROLL, wParam, static_cast<short>(LOWORD(lParam)));
            return 0;
        case WM_MDICREATE:
            return static_cast<LRESULT>(
                CreateChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
        case WM_MDIDESTROY:
            MdiDestroy(hwnd, static_cast<HWND>(wParam));
            return 0;
        case WM_MDIACTIVATE:
            if (IsDocument(hwnd, static_cast<HWND>(wParam)))
                MdiActivate(hwnd, static_cast<HWND>(wParam));
            return 0;
        case WM_MDINEXT:
            MdiNext(hwnd, static_cast<HWND>(wParam), lParam != 0);
            return 0;
        case WM_MDIGETACTIVE: {
            MdiClientState* st = MdiClient(hwnd);
            // The active child is in the low word, the maximised flag in the high word.
            return MAKELONG(st->active, st->maximized ? 1 : 0);
        }
        case WM_MDIMAXIMIZE:
            if (IsDocument(hwnd, static_cast<HWND>(wParam)))
                MdiMaximize(hwnd, static_cast<HWND>(wParam));
            return 0;
        case WM_MDIRESTORE:
            if (IsDocument(hwnd, static_cast<HWND>(wParam)))
                MdiRestore(hwnd, static_cast<HWND>(wParam));
            return 0;
        case WM_MDITILE:
            Tile(hwnd);
            return 0;
        case WM_MDICASCADE:
            Cascade(hwnd);
            return 0;
        case WM_MDIICONARRANGE:
            ArrangeIcons(hwnd);
            return 0;
        case WM_SETFOCUS:
            // The client passes the focus on to its active document; while that one is hidden the
            // focus stays put.
            if (MdiClientState* st = MdiClient(hwnd);
                st && st->active && Find(st->active) && Find(st->active)->visible())
                SetFocus(st->active);
            return 0;
        case WM_SIZE: {
            MdiClientState* st = MdiClient(hwnd);
            // The maximised child was sized for the old client area, so it is fitted again before
            // the bars are judged.
            if (st && st->maximized && st->active)
                FillClient(hwnd, st->active);
            UpdateWorkspaceBars(hwnd);
            return 0;
        }
        case WM_DESTROY:
            // With the list empty, IsDocument is false for the children from here on, so MdiForget
            // and MdiDestroy return at once and no document is activated in a client that is going
            // away.
            if (MdiClientState* st = MdiClient(hwnd)) {
                st->children.clear();
                st->active = 0;
                st->maximized = false;
            }
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

namespace platform::user {

MdiClientState* MdiClient(HWND client) {
    return ClassData<MdiClientState>(client);
}

HWND MdiClientOf(HWND child) {
    Window* w = Find(child);
    // Only the direct parent is asked, so a control inside a document gives 0, as does a child of
    // a window that is no MDI client.
    if (!w || !w->isChild())
        return 0;
    return IsDocument(w->parent, child) ? w->parent : 0;
}

void MdiActivate(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    if (!st)
        return;
    // A handle whose window is gone counts as no active child, so no deactivation is sent to it.
    HWND old = st->active;
    if (old && !Find(old))
        old = 0;
    HWND frame = FrameOf(client);
    // Activating the active child only raises it and, further down, may give it the focus; no
    // activation messages are sent.
    if (old == child) {
        if (child)
            RaiseWindow(child);
    } else {
        // Remembered here because the flag is cleared below, before the new child is maximised in
        // turn.
        bool keepMaximized = st->maximized && child;
        if (st->maximized && old) {
            // The maximised state passes to the newly active child.
            if (Window* o = Find(old); o && o->zoomed()) {
                st->maximized = false;
                ShowWindow(old, SW_SHOWNORMAL);
            }
        }
        if (old)
            SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        // Set between the two halves, so a handler that asks for the active child during
        // WM_MDIACTIVATE gets the new one.
        st->active = child;
        if (child) {
            RaiseWindow(child);
            // The caption is drawn active only while the frame itself is.
            if (Window* f = Find(frame))
                SendMessage(child, WM_NCACTIVATE, f->ncActive ? TRUE : FALSE, 0);
        }
        // The child coming in is the low word and the one going out the high word; wParam tells
        // the receiver which it is. The handlers may destroy either window, hence the Find before
        // each message.
        LPARAM both = child ? MAKELPARAM(child, old) : 0;
        if (old && Find(old))
            SendMessage(old, WM_MDIACTIVATE, FALSE, both);
        if (child && Find(child))
            SendMessage(child, WM_MDIACTIVATE, TRUE, both);
        if (keepMaximized && Find(child))
            MdiMaximize(client, child);
        if (!child)
            EndMaximized(client);
        RebuildWindowMenu(client);
        UpdateFrameTitle(client);
        // An icon's title shows whole and highlighted while it is active.
        if (old && Find(old))
            ShowIconTitle(old);
        if (child && Find(child))
            ShowIconTitle(child);
    }
    if (child && Find(child)) {
        // The focus moves only when the frame is the active window or there is none, so activating
        // a document does not pull the focus out of another top-level window.
        HWND activeTop = GetActiveWindow();
        if (!activeTop || activeTop == frame)
            SetFocus(child);
    }
}

void MdiDestroy(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    if (!st || !IsDocument(client, child))
        return;
    if (st->active == child) {
        HWND next = 0;
        // The topmost of the other documents takes over. It is activated while the child still
        // exists, so a maximised state passes on to it.
        for (HWND h : DocumentsByZ(client))
            if (h != child) {
                next = h;
                break;
            }
        if (next) {
            MdiActivate(client, next);
        } else {
            // The last document has no successor: it is told that it is no longer active, with 0
            // for both handles, and the frame gets its plain title back.
            st->active = 0;
            SendMessage(child, WM_NCACTIVATE, FALSE, 0);
            if (Find(child))
                SendMessage(child, WM_MDIACTIVATE, FALSE, 0);
            EndMaximized(client);
        }
    }
    // Looked up again after the messages above, and once more after DestroyWindow, as handlers may
    // have closed the client.
    if (!(st = MdiClient(client)))
        return;
    // Unlisted before DestroyWindow, so that an MdiForget call during the destruction finds no
    // document and returns.
    std::erase(st->children, child);
    Renumber(*st);
    // Asked before the window goes, as IsChild needs it in place.
    HWND focus = GetFocus();
    bool hadFocus = focus && (focus == child || IsChild(child, focus));
    if (Find(child))
        DestroyWindow(child);
    if (!(st = MdiClient(client)))
        return;
    RebuildWindowMenu(client);
    UpdateWorkspaceBars(client);
    // Steps in only if the focus was lost with the child; a focus that has been set elsewhere
    // meanwhile is left alone.
    if (hadFocus && !GetFocus()) {
        if (st->active)
            SetFocus(st->active);
        else if (HWND frame = FrameOf(client); frame && GetActiveWindow() == frame)
            SetFocus(frame);
    }
}

void UpdateWorkspaceBars(HWND client) {
    Window* w = Find(client);
    MdiClientState* st = MdiClient(client);
    // Placing the bars changes the client's size, and WM_SIZE leads back here; placingBars ends
    // that inner call.
    if (!w || !st || !(w->style & (WS_HSCROLL | WS_VSCROLL)) || st->placingBars)
        return;
    // Where the documents (and icons) lie; nothing counts beside a maximised one.
    auto extent = [&] {
        // UnionRect ignores an empty rectangle, so the starting value does not pull 0, 0 into the
        // result.
        RECT all{0, 0, 0, 0};
        if (!st->maximized)
            for (HWND h : w->children)
                if (Window* c = Find(h); c && c->visible())
                    UnionRect(&all, &all, &c->rect);
        return all;
    };
    // Whether a bar is needed is judged on the area without bars; one bar shown narrows the
    // area, which may call for the other.
    const auto& m = display::ActiveDisplay().metrics();
    const RECT all = extent();
    // The width of a bar now showing is added back, so the answer does not depend on the present
    // state and a bar cannot switch itself on and off by turns.
    const int width = w->client.right - w->client.left + (w->vscroll.shown ? m.cxVScroll : 0);
    const int height = w->client.bottom - w->client.top + (w->hscroll.shown ? m.cyHScroll : 0);
    const bool canH = (w->style & WS_HSCROLL) != 0, canV = (w->style & WS_VSCROLL) != 0;
    bool wantH = canH && (all.left < 0 || all.right > width);
    bool wantV = canV && (all.top < 0 || all.bottom > height);
    // In an area of 400 by 300 with bars of 16, a document reaching 420 across and 290 down needs
    // the horizontal bar, which leaves 284, and so the vertical one too.
    if (wantH && !wantV)
        wantV = canV && all.bottom > height - m.cyHScroll;
    if (wantV && !wantH)
        wantH = canH && all.right > width - m.cxVScroll;
    if (w->hscroll.shown != wantH || w->vscroll.shown != wantV) {
        w->hscroll.shown = wantH;
        w->vscroll.shown = wantV;
        st->placingBars = true;
        FrameChanged(client);
        if (!(w = Find(client)) || !(st = MdiClient(client)))
            return;
        st->placingBars = false;
    }
    // Measured again, since handlers run by the frame change may have moved or closed documents.
    const RECT now = extent();
    const int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
    // Positions count from what shows now: documents from -50 to 520 in a client 400 wide give a
    // range of -50 to 120 with the thumb at 0.
    SetScrollState(*w, SB_HORZ, std::min(0, static_cast<int>(now.left)),
                   std::max(0, static_cast<int>(now.right) - cx), 0, true);
    SetScrollState(*w, SB_VERT, std::min(0, static_cast<int>(now.top)),
                   std::max(0, static_cast<int>(now.bottom) - cy), 0, true);
}

void MdiForget(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    if (!st || !IsDocument(client, child))
        return;
    std::erase(st->children, child);
    Renumber(*st);
    if (st->active == child) {
        // Cleared before another document is activated, so MdiActivate sends nothing to the window
        // that is going away. Unlike in MdiDestroy, the maximised state ends here and does not
        // pass on.
        st->active = 0;
        EndMaximized(client);
        std::vector<HWND> rest = DocumentsByZ(client);
        // A client being destroyed itself activates no successor.
        if (!rest.empty() && !Find(client)->destroying)
            MdiActivate(client, rest.front());
    }
    RebuildWindowMenu(client);
}

void MdiMaximize(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    Window* w = Find(child);
    if (!st || !w)
        return;
    // st->maximized speaks of the active child, so the child has to become active first. If the
    // workspace is maximised already, MdiActivate calls back here, but st->active is the child by
    // then, so it nests only once.
    if (st->active != child)
        MdiActivate(client, child);
    if (!(st = MdiClient(client)) || !(w = Find(child)))
        return;
    DestroyIconTitle(child);
    ShowWindow(child, SW_SHOWMAXIMIZED);
    // Follows ShowWindow so that this geometry is the one that stays.
    FillClient(client, child);
    // Set before the calls below, as the bars and the title go by it.
    st->maximized = true;
    UpdateWorkspaceBars(client); // a maximised document needs no bars of the workspace
    HWND frame = FrameOf(client);
    SetMenuBarChild(frame, child);
    UpdateFrameTitle(client);
    DrawMenuBar(frame);
    if (HWND top = GetActiveWindow(); !top || top == frame)
        SetFocus(child);
}

void MdiRestore(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    Window* w = Find(child);
    if (!st || !w)
        return;
    // Read before ShowWindow changes it; it decides whether the frame must drop its maximised
    // look.
    bool wasZoomed = w->zoomed();
    DestroyIconTitle(child);
    ShowWindow(child, SW_RESTORE);
    if (wasZoomed && st->active == child)
        EndMaximized(client);
    if (st->active != child)
        MdiActivate(client, child);
}

void MdiMinimize(HWND client, HWND child) {
    MdiClientState* st = MdiClient(client);
    Window* w = Find(child);
    if (!st || !w || w->iconic())
        return;
    // Taken before ShowWindow for the same reason as in MdiRestore. st->active is not touched
    // here, so an icon can be the active document.
    bool wasZoomed = w->zoomed();
    ShowWindow(child, SW_MINIMIZE);
    if (wasZoomed)
        EndMaximized(client);
    ShowIconTitle(child);
}

void MdiNext(HWND client, HWND from, bool previous) {
    MdiClientState* st = MdiClient(client);
    if (!st)
        return;
    std::vector<HWND> z = DocumentsByZ(client);
    if (z.size() < 2)
        return;
    // A sender may pass 0 to mean the active child.
    if (!from)
        from = st->active;
    // With A, B, C from the top and A active, a step forward raises B and sends A to the bottom:
    // B, C, A. A step back raises the bottom one, A, and so restores the first order.
    if (!previous) {
        auto it = std::find(z.begin(), z.end(), from);
        HWND next = (it == z.end() || it + 1 == z.end()) ? z.front() : *(it + 1);
        if (next == from)
            return;
        MdiActivate(client, next);
        // The window left behind goes to the bottom so that repeating walks them all.
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        MdiActivate(client, z.back());
    }
}

void MdiTitleChanged(HWND client, HWND child) {
    RebuildWindowMenu(client);
    MdiClientState* st = MdiClient(client);
    // The frame names a document only while it is maximised, so other title changes leave the
    // frame alone.
    if (st && st->maximized && st->active == child)
        UpdateFrameTitle(client);
    if (HWND title = IconTitleOf(child))
        InvalidateRect(title, nullptr, TRUE);
}

void MdiSetFrameTitle(HWND client, const std::string& title) {
    MdiClientState* st = MdiClient(client);
    if (!st)
        return;
    // The bare title is kept even while a child is maximised, so EndMaximized can put it back.
    st->frameTitle = title;
    UpdateFrameTitle(client);
}

void RegisterMdiClientClass() {
    // A class background given as a system colour is the colour's index plus 1.
    RegisterSystemClass("mdiclient", MdiClientProc, 0, 0,
                        static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
}

} // namespace platform::user

extern "C" void WINAPI ArrangeIconicWindows(HWND hWnd) {
    // A window that is no MDI client is left as it is, since the slots are filled from the
    // client's list of documents.
    if (MdiClient(hWnd))
        ArrangeIcons(hWnd);
}
