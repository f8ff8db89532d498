#pragma once

// Menu objects and their handle table, shared by the menu API, the menu bar
// and the menu loop.

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user {

struct MenuItem {
    // What a maximised MDI child adds to the frame's bar: its system menu (item 0) and the
    // restore item (the last).
    enum class Role { Plain, ChildSystemMenu, ChildRestore };
    UINT flags = 0;   // MF_* state and kind bits
    UINT id = 0;      // command, or the popup's handle with MF_POPUP
    std::string text; // CP932, with its mnemonic markers
    Role role = Role::Plain;
    HMENU popup() const { return (flags & MF_POPUP) ? static_cast<HMENU>(id) : HMENU(0); }
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool inactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false; // from CreatePopupMenu
};

// A live menu; nullptr for 0 or a stale handle.
Menu* FindMenu(HMENU hmenu);
HMENU NewMenu(bool popup);
// Frees the menu and, recursively, its popups.
void FreeMenu(HMENU hmenu);

// Where an item lies: its menu and index.
struct ItemRef {
    Menu* menu = nullptr;
    std::size_t index = 0;
    MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};
// MF_BYPOSITION: the item at that index; MF_BYCOMMAND: the first item with
// that command, searching popups depth first.
ItemRef FindItem(HMENU hmenu, UINT position, UINT flags);

} // namespace platform::user
