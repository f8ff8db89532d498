// The menu API: building, changing and querying menus.
#include "user/menu_bar.h"
#include "user/menu_table.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window_pos.h"
#include "user/window.h"

#include <algorithm>
#include <cstring>

namespace platform::user {

namespace {

// The bits an item stores. Bits that merely steer a call, such as MF_BYPOSITION, are dropped here.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                            MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HELP;

// Tells whether target is from itself or lies somewhere below it. A chain more than 16 levels deep
// is answered as true, so the search ends and MakeItem refuses such a popup.
bool Reaches(HMENU from, HMENU target, int depth) {
    if (from == target)
        return true;
    Menu* m = FindMenu(from);
    if (!m || depth > 16)
        return depth > 16;
    for (const MenuItem& item : m->items)
        if (HMENU sub = item.popup(); sub && Reaches(sub, target, depth + 1))
            return true;
    return false;
}

// The item a call describes; false when a popup handle is bad or would make a cycle.
bool MakeItem(HMENU owner, UINT flags, UINT id, LPCSTR text, MenuItem& out) {
    out.flags = flags & kKeptFlags;
    out.id = id;
    out.text.clear();
    // A separator returns before the popup test, so its id is not read as a menu handle. It ends
    // up with id 0 and no text, whatever the caller passed.
    if (flags & MF_SEPARATOR) {
        out.flags &= ~(MF_POPUP | MF_CHECKED);
        out.id = 0;
        return true;
    }
    if (flags & MF_POPUP) {
        // For a popup the id argument carries the submenu's handle. Putting a menu into itself is
        // refused too, since Reaches starts by comparing the two handles.
        HMENU sub = static_cast<HMENU>(id);
        if (!FindMenu(sub) || Reaches(sub, owner, 0))
            return false;
    }
    // With MF_BITMAP the text argument is not a string, so it must not be read as one. A null text
    // leaves the label empty.
    if (!(flags & MF_BITMAP) && text)
        out.text = text;
    return true;
}

} // namespace

} // namespace platform::user

using namespace platform::user;

extern "C" {

HMENU WINAPI CreateMenu(void) {
    return NewMenu(false);
}

HMENU WINAPI CreatePopupMenu(void) {
    return NewMenu(true);
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
    if (!FindMenu(hMenu))
        return FALSE;
    FreeMenu(hMenu);
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd) {
    Window* w = Find(hWnd);
    // A child window answers 0 here, and SetMenu refuses it likewise.
    return (w && !w->isChild()) ? w->menu : HMENU(0);
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
    Window* w = Find(hWnd);
    if (!w || w->isChild() || (hMenu && !FindMenu(hMenu)))
        return FALSE;
    HMENU old = w->menu;
    w->menu = hMenu;
    if (old != hMenu)
        FrameMenuReplaced(hWnd, old);
    FrameChanged(hWnd);
    return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
    Menu* m = FindMenu(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size())
        return 0;
    return m->items[static_cast<std::size_t>(nPos)].popup();
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
    Menu* m = FindMenu(hMenu);
    // An empty menu gives 0, a bad handle -1.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
    Menu* m = FindMenu(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<std::size_t>(nPos)];
    // A popup has no command id and gives the same -1 as a bad position. A separator gives 0.
    return item.popup() ? static_cast<UINT>(-1) : item.id;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    ItemRef r = FindItem(hMenu, uId, uFlags);
    MenuItem* item = r.item();
    if (!item)
        return static_cast<UINT>(-1);
    // For a popup the low byte holds the flags and the next byte the number of items. Five items
    // in a grayed popup give (5 << 8) | 0x11, which is 0x511. The count stops at 255 so that it
    // stays within its byte.
    if (Menu* sub = FindMenu(item->popup())) {
        UINT count = static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF));
        return (count << 8) | (item->flags & 0xFF);
    }
    return item->flags;
}

int WINAPI GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag) {
    MenuItem* item = FindItem(hMenu, uIDItem, uFlag).item();
    // The buffer is made an empty string before the item is checked, so a failed call still leaves
    // it terminated.
    if (lpString && nMaxCount > 0)
        lpString[0] = '\0';
    if (!item || !lpString || nMaxCount <= 0)
        return 0;
    // One byte is kept for the terminator: "Open" with nMaxCount 3 copies "Op" and returns 2. The
    // check above rules out nMaxCount 0, which would turn the subtraction into a huge size.
    std::size_t n = std::min(item->text.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpString, item->text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

BOOL WINAPI AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem) {
    Menu* m = FindMenu(hMenu);
    MenuItem item;
    // The item is built apart from the menu, so a refused one leaves the menu as it was.
    if (!m || !MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL WINAPI InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem,
                       LPCSTR lpNewItem) {
    Menu* m = FindMenu(hMenu);
    if (!m)
        return FALSE;
    // Starts as an append. By position, an index at or past the end, including -1 seen as
    // unsigned, keeps this value.
    ItemRef at{m, m->items.size()};
    if (!(uFlags & MF_BYPOSITION)) {
        // By command the new item goes before the one found, in the menu that FindItem reports,
        // and an unknown id fails.
        at = FindItem(hMenu, uPosition, MF_BYCOMMAND);
        if (!at.menu)
            return FALSE;
    } else if (uPosition < m->items.size()) {
        at.index = uPosition;
    }
    HMENU owner = hMenu;
    MenuItem item;
    if (!MakeItem(owner, uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    at.menu->items.insert(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index),
                          std::move(item));
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    ItemRef r = FindItem(hMenu, uPosition, uFlags);
    if (!r.menu)
        return FALSE;
    // A popup's menu stays alive and its handle can be used again, unlike in DeleteMenu.
    r.menu->items.erase(r.menu->items.begin() + static_cast<std::ptrdiff_t>(r.index));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    ItemRef r = FindItem(hMenu, uPosition, uFlags);
    if (!r.menu)
        return FALSE;
    // The handle is taken before the erase, which destroys the item, and freed after it, so the
    // menu does not list a dead popup meanwhile.
    HMENU sub = r.item()->popup();
    r.menu->items.erase(r.menu->items.begin() + static_cast<std::ptrdiff_t>(r.index));
    if (sub)
        FreeMenu(sub);
    return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem,
                       LPCSTR lpNewItem) {
    ItemRef r = FindItem(hMenu, uPosition, uFlags);
    if (!r.menu)
        return FALSE;
    // Remembered because the assignment below overwrites the item that holds it.
    HMENU old = r.item()->popup();
    MenuItem item;
    if (!MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    // Refuse an item that would hold the menu it sits in.
    if (HMENU sub = item.popup(); sub && sub != old && Reaches(sub, hMenu, 0))
        return FALSE;
    *r.item() = std::move(item);
    // The replaced popup is freed, unless the new item holds the same handle.
    if (old && old != r.item()->popup())
        FreeMenu(old);
    return TRUE;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    MenuItem* item = FindItem(hMenu, uIDEnableItem, uEnable).item();
    if (!item)
        return -1;
    // uEnable carries both the way to look the item up and its new state. Enabling a grayed item
    // clears both bits and returns the old value, MF_GRAYED; a missing item returns -1.
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags =
        (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

BOOL WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck).item();
    if (!item)
        return -1;
    UINT previous = item->flags & MF_CHECKED;
    // Just the check bit changes; graying and the item's kind stay.
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return static_cast<BOOL>(previous);
}

void WINAPI DrawMenuBar(HWND hWnd) {
    Window* w = Find(hWnd);
    // A window without a bar has nothing to refresh.
    if (!w || !HasMenuBar(*w))
        return;
    FrameChanged(hWnd);
}

} // extern "C"
