#pragma once

// The list box: its state and the routines its parts share.

#include "user/listbox_items.h"
#include "user/window.h"

namespace platform::user::listbox {

inline constexpr int kItemHeight = 16;
inline constexpr int kMostScrollPos = 32767; // the largest position a scroll bar holds

struct ListBoxState : WindowData {
    ItemList items;
    int sel = -1;  // the selected item, -1 for none
    int caret = 0; // the item with the focus mark
    int top = 0;   // the first visible item
    bool focused = false;
    BYTE leadByte = 0; // the first half of a double-byte character typed for the search
};

// The control's state, or nullptr for a window that is not a live list box.
ListBoxState* StateOf(Window& w);

// WM_COMMAND with a notification code to the parent, when the style asks for it.
void Notify(Window& w, WORD code);

// View.
int VisibleRows(const Window& w); // whole rows, at least 1
int MaxTop(const Window& w, const ListBoxState& st);
void SetTop(Window& w, ListBoxState& st, int top);
void EnsureVisible(Window& w, ListBoxState& st, int index);
void UpdateScrollBar(Window& w, const ListBoxState& st);
// The scroll bar's position for the top item, and the top item for a position.
int ScrollPosOfTop(const Window& w, const ListBoxState& st);
int TopOfScrollPos(const Window& w, const ListBoxState& st, int pos);
// An item's row, in client coordinates (above or below the client area when not shown).
RECT ItemRect(const Window& w, const ListBoxState& st, int index);
// Shortens the list to whole rows (unless LBS_NOINTEGRALHEIGHT).
void FitWholeRows(Window& w);
void InvalidateItem(Window& w, const ListBoxState& st, int index);
void InvalidateAll(Window& w);
void Paint(Window& w, const ListBoxState& st);
// The item under a client y coordinate, or -1.
int ItemAt(const Window& w, const ListBoxState& st, int y);

// Selection: moves the selection and the caret, keeps it visible; notifies
// LBN_SELCHANGE when asked to and the selection changed (or always, for a click).
void Select(Window& w, ListBoxState& st, int index);

// Input.
bool KeyDown(Window& w, ListBoxState& st, WPARAM vk);
void Char(Window& w, ListBoxState& st, WPARAM ch);
void VScroll(Window& w, ListBoxState& st, WPARAM code, int pos);

} // namespace platform::user::listbox
