#include "user/listbox_control.h"

#include <algorithm>

namespace platform::user::listbox {

namespace {

// Moves the selection by keyboard; notifies when it changed.
void MoveTo(Window& w, ListBoxState& st, int index) {
    const int count = st.items.size();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == st.sel) {
        EnsureVisible(w, st, index);
        return;
    }
    Select(w, st, index);
    Notify(w, LBN_SELCHANGE);
}

} // namespace

bool KeyDown(Window& w, ListBoxState& st, WPARAM vk) {
    const int page = std::max(1, VisibleRows(w) - 1);
    // Without a selection the first move selects the caret item.
    const bool none = st.sel < 0;
    const int from = none ? st.caret : st.sel;
    switch (vk) {
        case VK_UP:
            MoveTo(w, st, none ? from : from - 1);
            return true;
        case VK_DOWN:
            MoveTo(w, st, none ? from : from + 1);
            return true;
        case VK_PRIOR:
            MoveTo(w, st, from - page);
            return true;
        case VK_NEXT:
            MoveTo(w, st, from + page);
            return true;
        case VK_HOME:
            MoveTo(w, st, 0);
            return true;
        case VK_END:
            MoveTo(w, st, st.items.size() - 1);
            return true;
        default:
            return false;
    }
}

void Char(Window& w, ListBoxState& st, WPARAM ch) {
    const BYTE c = static_cast<BYTE>(ch);
    // Only printable single-byte characters search; a double-byte character
    // arrives in two halves and does not.
    if (c <= ' ' || c == 0x7F || IsDBCSLeadByte(c) || ch > 0xFF)
        return;
    const char prefix[2] = {static_cast<char>(c), '\0'};
    const int found = st.items.findPrefix(st.sel, std::string_view(prefix, 1));
    if (found >= 0)
        MoveTo(w, st, found);
}

void VScroll(Window& w, ListBoxState& st, WPARAM code, int pos) {
    const int page = std::max(1, VisibleRows(w) - 1);
    switch (code) {
        case SB_LINEUP:
            SetTop(w, st, st.top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(w, st, st.top + 1);
            break;
        case SB_PAGEUP:
            SetTop(w, st, st.top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(w, st, st.top + page);
            break;
        case SB_TOP:
            SetTop(w, st, 0);
            break;
        case SB_BOTTOM:
            SetTop(w, st, MaxTop(w, st));
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetTop(w, st, pos);
            break;
        default:
            break;
    }
}

} // namespace platform::user::listbox
