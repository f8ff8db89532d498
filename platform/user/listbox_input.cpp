/*
 * Turns keys, typed characters and scroll bar codes into changes of the list's state. KeyDown and
 * Char work out a target item and hand it to MoveTo, which clamps it, selects it and notifies the
 * parent; VScroll moves only the top row and leaves the selection alone. Between calls Char keeps
 * the first half of a double-byte character in st.leadByte, so the two halves have to come in
 * order.
 */
#include "user/listbox_control.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::user::listbox {

namespace {

// Moves the selection by keyboard; notifies when it changed.
void MoveTo(Window& w, ListBoxState& st, int index) {
    const int count = st.items.size();
    if (count == 0)
        return;
    // Keys may aim past either end: with 10 items, 7 selected and a page of 5, VK_NEXT asks for 12
    // and lands on 9. An empty list has left already, as the clamp needs count - 1 to be at least
    // 0.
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
    // One row less than fits, so a row stays in sight across a page: 8 rows give 7.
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

// The next item after the selection (round the end) whose name starts with `key`: the
// text itself, or inside the brackets of a directory ("[SUB]") or a drive ("[-C-]").
int FindByFirstCharacter(const ListBoxState& st, std::string_view key) {
    const int n = st.items.size();
    int best = -1, bestDistance = n + 1;
    std::string prefixes[] = {std::string(key), "[", "[-"};
    prefixes[1] += key;
    prefixes[2] += key;
    for (const std::string& prefix : prefixes) {
        const int found = st.items.findPrefix(st.sel, prefix);
        if (found < 0)
            continue;
        // The items skipped on the way from the selection: with n = 5, the selection at 3 and a
        // match at 1, -3 becomes 2 (items 4 and 0).
        const int distance = ((found - st.sel - 1) % n + n) % n;
        if (distance < bestDistance) {
            best = found;
            bestDistance = distance;
        }
    }
    return best;
}

void Char(Window& w, ListBoxState& st, WPARAM ch) {
    const BYTE c = static_cast<BYTE>(ch);
    if (ch > 0xFF)
        return;
    // A double-byte character arrives in two halves: the search waits for the second.
    char key[2] = {static_cast<char>(c), 0};
    std::size_t length = 1;
    // Tested before the lead byte check, since a trail byte can itself lie in the lead byte range.
    if (st.leadByte) {
        key[0] = static_cast<char>(st.leadByte);
        key[1] = static_cast<char>(c);
        length = 2;
        st.leadByte = 0;
    } else if (IsDBCSLeadByte(c)) {
        st.leadByte = c;
        return;
    } else if (c <= ' ' || c == 0x7F) {
        return;
    }
    const int found = FindByFirstCharacter(st, std::string_view(key, length));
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
            // A long list's positions are scaled, so pos is not yet an item index.
            SetTop(w, st, TopOfScrollPos(w, st, pos));
            break;
        default:
            break;
    }
}

} // namespace platform::user::listbox
