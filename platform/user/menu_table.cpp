/*
 * Keeps the menus in one table of owned slots and turns handles into pointers and back. A handle
 * is the slot number plus a fixed base, so lookup is a subtraction and a bounds check. Freeing
 * empties the slot without moving the others, which keeps the remaining handles valid.
 */
#include "user/menu_table.h"

#include "user/hooks.h"

#include <memory>

namespace platform::user {

namespace {

constexpr WORD kFirstHandle = 0x2000;
// Handles run from 0x2000 to 0x9FFF, which fits in 16 bits.
constexpr std::size_t kMaxMenus = 0x8000;

std::vector<std::unique_ptr<Menu>>& Table() {
    static std::vector<std::unique_ptr<Menu>> table;
    return table;
}

const ResetRegistration reset{[] { Table().clear(); }};

// An item that opens a popup is searched, not matched, since its id holds a handle. The depth
// limit ends the search when popups form a cycle.
ItemRef FindByCommand(Menu* menu, UINT id, int depth) {
    if (!menu || depth > 16)
        return {};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (HMENU sub = item.popup()) {
            if (ItemRef r = FindByCommand(FindMenu(sub), id, depth + 1); r.menu)
                return r;
        } else if (!item.separator() && item.id == id) {
            return ItemRef{menu, i};
        }
    }
    return {};
}

} // namespace

Menu* FindMenu(HMENU hmenu) {
    if (hmenu < kFirstHandle)
        return nullptr;
    std::size_t slot = hmenu - kFirstHandle;
    auto& table = Table();
    return slot < table.size() ? table[slot].get() : nullptr;
}

// Takes the lowest empty slot, so the number of a freed menu is handed out again. Returns 0 when
// the table is full.
HMENU NewMenu(bool popup) {
    auto& table = Table();
    std::size_t slot = 0;
    while (slot < table.size() && table[slot])
        ++slot;
    if (slot >= kMaxMenus)
        return 0;
    if (slot == table.size())
        table.emplace_back();
    table[slot] = std::make_unique<Menu>();
    table[slot]->popup = popup;
    return static_cast<HMENU>(kFirstHandle + slot);
}

void FreeMenu(HMENU hmenu) {
    Menu* menu = FindMenu(hmenu);
    if (!menu)
        return;
    // Detach first so a popup listed twice (or a cycle) is freed once.
    std::unique_ptr<Menu> owned = std::move(Table()[hmenu - kFirstHandle]);
    for (const MenuItem& item : owned->items)
        if (HMENU sub = item.popup(); sub && item.role != MenuItem::Role::ChildSystemMenu)
            FreeMenu(sub); // a child's system menu stays the child's
}

ItemRef FindItem(HMENU hmenu, UINT position, UINT flags) {
    Menu* menu = FindMenu(hmenu);
    if (!menu)
        return {};
    if (flags & MF_BYPOSITION) {
        if (position >= menu->items.size())
            return {};
        return ItemRef{menu, position};
    }
    return FindByCommand(menu, position, 0);
}

} // namespace platform::user
