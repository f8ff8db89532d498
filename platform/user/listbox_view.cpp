/*
 * Maps items to rows and scroll bar positions, and repaints what changed. The functions share
 * st.top: SetTop clamps it, then brings the scroll bar and the client area into line, and
 * EnsureVisible and Select scroll through it. Select leaves telling the parent to its caller, by
 * way of Notify. While redraw is off the state still changes, but the bar and the invalidation
 * wait.
 */
#include "user/colour_roles.h"
#include "user/listbox_control.h"

#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window_pos.h"
#include "user/scroll.h"

#include "display/display.h"
#include "display/theme.h"

#include <algorithm>
#include <vector>

namespace platform::user::listbox {

ListBoxState* StateOf(Window& w) {
    return ClassData<ListBoxState>(w);
}

void Notify(Window& w, WORD code) {
    if (!(w.style & LBS_NOTIFY) || !w.parent)
        return;
    // The 16-bit packing: the id in wParam, the list's handle in the low word of lParam and the
    // code in the high word.
    SendMessage(w.parent, WM_COMMAND, w.id, MAKELONG(w.hwnd, code));
}

int VisibleRows(const Window& w) {
    // A row cut off at the bottom does not count: 100 pixels give 6.
    return std::max(1, (w.client.bottom - w.client.top) / kItemHeight);
}

int MaxTop(const Window& w, const ListBoxState& st) {
    return std::max(0, st.items.size() - VisibleRows(w));
}

void UpdateScrollBar(Window& w, const ListBoxState& st) {
    // A list whose redraw is off sets its bar once, when redraw comes back on.
    if (!(w.style & WS_VSCROLL) || !w.redraw)
        return;
    // The bar shows only while the items do not all fit (the rows do not depend on it).
    const bool needed = st.items.size() > VisibleRows(w);
    if (w.vscroll.shown != needed) {
        w.vscroll.shown = needed;
        FrameChanged(w.hwnd);
    }
    // A list filled item by item changes the range with every item: set directly.
    SetScrollState(w, SB_VERT, 0, std::min(MaxTop(w, st), kMostScrollPos), ScrollPosOfTop(w, st),
                   w.redraw && w.visible());
}

// A scroll bar holds positions up to 32767: a longer list is scaled onto that range.
int ScrollPosOfTop(const Window& w, const ListBoxState& st) {
    const int most = MaxTop(w, st);
    if (most <= kMostScrollPos)
        return st.top;
    // Widened first, as a top of 100000 times 32767 is more than an int holds. With most = 65534,
    // top 100 gives position 50.
    return static_cast<int>(static_cast<long long>(st.top) * kMostScrollPos / most);
}

int TopOfScrollPos(const Window& w, const ListBoxState& st, int pos) {
    const int most = MaxTop(w, st);
    if (most <= kMostScrollPos)
        return pos;
    pos = std::clamp(pos, 0, kMostScrollPos);
    // Rounds to the nearest item, where ScrollPosOfTop rounds down. With most = 65534, position 50
    // gives 100 again, and position 32767 gives exactly most, so the thumb's end reaches the last
    // page.
    return static_cast<int>((static_cast<long long>(pos) * most + kMostScrollPos / 2) /
                            kMostScrollPos);
}

RECT ItemRect(const Window& w, const ListBoxState& st, int index) {
    const int y = (index - st.top) * kItemHeight;
    return RECT{0, y, w.client.right - w.client.left, y + kItemHeight};
}

void FitWholeRows(Window& w) {
    if (w.style & LBS_NOINTEGRALHEIGHT)
        return;
    const int height = w.client.bottom - w.client.top;
    // A client height of 100 loses 4 pixels and keeps 6 rows; the cut comes off the outer height,
    // so the border keeps its size.
    const int cut = height % kItemHeight;
    if (height > kItemHeight && cut != 0)
        SetWindowPos(w.hwnd, 0, 0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top - cut,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InvalidateAll(Window& w) {
    if (w.redraw)
        InvalidateRect(w.hwnd, nullptr, FALSE);
}

void InvalidateItem(Window& w, const ListBoxState& st, int index) {
    // The extra row is the one cut off at the bottom. An index of -1 (no selection) lies before
    // st.top and drops out here too.
    if (!w.redraw || index < st.top || index >= st.top + VisibleRows(w) + 1)
        return;
    const RECT row = ItemRect(w, st, index);
    InvalidateRect(w.hwnd, &row, FALSE);
}

void SetTop(Window& w, ListBoxState& st, int top) {
    top = std::clamp(top, 0, MaxTop(w, st));
    if (top == st.top)
        return;
    // Stored before UpdateScrollBar, which reads it for the thumb's position.
    st.top = top;
    UpdateScrollBar(w, st);
    InvalidateAll(w);
}

void EnsureVisible(Window& w, ListBoxState& st, int index) {
    if (!st.items.valid(index))
        return;
    const int rows = VisibleRows(w);
    if (index < st.top)
        SetTop(w, st, index);
    else if (index >= st.top + rows)
        SetTop(w, st, index - rows + 1);
}

void Select(Window& w, ListBoxState& st, int index) {
    if (index != -1 && !st.items.valid(index))
        return;
    // The old rows are invalidated while st still names them; afterwards nothing would tell which
    // to redraw. An index of -1 clears the selection and leaves the caret where it was.
    InvalidateItem(w, st, st.sel);
    InvalidateItem(w, st, st.caret);
    st.sel = index;
    if (index >= 0)
        st.caret = index;
    InvalidateItem(w, st, st.caret);
    EnsureVisible(w, st, index);
}

int ItemAt(const Window& w, const ListBoxState& st, int y) {
    if (y < 0 || y >= w.client.bottom - w.client.top)
        return -1;
    const int index = st.top + y / kItemHeight;
    return st.items.valid(index) ? index : -1;
}

void Paint(Window& w, const ListBoxState& st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w.hwnd, &ps);
    // Only the rows that show, the last one perhaps in part.
    const int height = w.client.bottom - w.client.top;
    // Rounds up to take in a partial row: 100 pixels give 7. The upper bound stops at the last
    // item.
    const int shown = std::clamp((height + kItemHeight - 1) / kItemHeight, 0,
                                 std::max(0, st.items.size() - st.top));
    std::vector<std::string_view> rows;
    rows.reserve(static_cast<size_t>(shown));
    // The views point into the items' own texts, so the list must not change before drawList
    // returns.
    for (int i = 0; i < shown; ++i)
        rows.push_back(st.items.at(st.top + i).text);
    display::ListLook look;
    look.rect = RECT{0, 0, w.client.right - w.client.left, height};
    look.itemHeight = kItemHeight;
    look.items = rows;
    look.selected = st.sel >= 0 ? st.sel - st.top : -1;
    look.caret = st.caret - st.top;
    look.focused = st.focused;
    look.enabled = w.enabled();
    look.roles = ControlRoles(look.enabled);
    display::ActiveDisplay().theme().drawList(PaintCanvas(hdc), look);
    EndPaint(w.hwnd, &ps);
}

} // namespace platform::user::listbox
