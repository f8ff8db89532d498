// The menu bar: its layout and its painting.
#include "user/menu_bar.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"
#include "display/display.h"
#include "display/label.h"
#include "display/theme.h"
#include "user/colour_roles.h"
#include "user/hooks.h"
#include "user/menu_table.h"
#include "user/paint.h"
#include "user/window_pos.h"
#include "user/window.h"

#include <algorithm>
#include <map>
#include <string>

namespace platform::user {

namespace {

using display::kCellHeight;
using display::kCellWidth;

// Maps a frame to the maximised child whose boxes its bar shows. Being a local static, the map is
// built at first use, whatever the order in which files are initialised.
std::map<HWND, HWND>& BarChildren() {
    static std::map<HWND, HWND> children;
    return children;
}

const ResetRegistration reset{[] { BarChildren().clear(); }};

// Two cells of margin are added to the text: a label of four cells gets an item six cells wide.
int LabelWidth(const MenuItem& item) {
    display::Label label = display::ParseLabel(item.text);
    return (display::TextCells(label.text) + 2) * kCellWidth;
}

void RemoveChildItems(HMENU menu) {
    if (Menu* m = FindMenu(menu))
        std::erase_if(m->items,
                      [](const MenuItem& item) { return item.role != MenuItem::Role::Plain; });
}

// As in Windows: the child's system menu becomes item 0 of the frame's menu, and a restore
// item is appended; the program's items move one place on.
void AddChildItems(HMENU menu, HWND child) {
    Menu* m = FindMenu(menu);
    HMENU sys = GetSystemMenu(child, FALSE);
    if (!m || !sys)
        return;
    m->items.insert(m->items.begin(),
                    MenuItem{MF_POPUP, sys, std::string(), MenuItem::Role::ChildSystemMenu});
    m->items.push_back(
        MenuItem{MF_STRING, SC_RESTORE, std::string(), MenuItem::Role::ChildRestore});
}

HMENU FrameMenu(HWND frame) {
    Window* w = Find(frame);
    return w ? w->menu : HMENU(0);
}

} // namespace

void SetMenuBarChild(HWND frame, HWND child) {
    RemoveChildItems(FrameMenu(frame));
    if (child) {
        BarChildren()[frame] = child;
        AddChildItems(FrameMenu(frame), child);
    } else {
        BarChildren().erase(frame);
    }
    // The boxes of a maximised document take room: the bar may need another line.
    FrameChanged(frame);
}

void FrameMenuReplaced(HWND frame, HMENU old) {
    RemoveChildItems(old);
    if (HWND child = MenuBarChild(frame))
        AddChildItems(FrameMenu(frame), child);
}

HWND MenuBarChild(HWND frame) {
    auto it = BarChildren().find(frame);
    if (it == BarChildren().end())
        return 0;
    if (!Find(it->second)) {
        BarChildren().erase(it);
        RemoveChildItems(FrameMenu(frame));
        return 0;
    }
    return it->second;
}

std::vector<BarEntry> LayoutMenuBar(HWND hwnd, HMENU menu, const RECT& bar) {
    std::vector<BarEntry> entries;
    Menu* m = FindMenu(menu);
    if (hwnd)
        MenuBarChild(hwnd); // a maximised child gone takes its items with it
    int x = bar.left;
    int y = bar.top;
    int right = bar.right;
    if (!m)
        return entries;
    auto roleAt = [&](std::size_t i) { return m->items[i].role; };
    std::size_t restore = m->items.size();
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (roleAt(i) == MenuItem::Role::ChildSystemMenu) {
            entries.push_back(BarEntry{BarEntry::ChildSysBox, static_cast<int>(i),
                                       RECT{x, y, x + 3 * kCellWidth, y + kCellHeight}});
            x += 3 * kCellWidth;
        } else if (roleAt(i) == MenuItem::Role::ChildRestore) {
            restore = i;
            right -= 3 * kCellWidth;
        }
    }
    std::size_t help = m->items.size();
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if ((m->items[i].flags & MF_HELP) && roleAt(i) == MenuItem::Role::Plain) {
            help = i;
            break;
        }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (roleAt(i) != MenuItem::Role::Plain)
            continue;
        int width = LabelWidth(m->items[i]);
        if (i == help) {
            // The help item and those after it go to the right end when they fit.
            int tail = 0;
            for (std::size_t j = i; j < m->items.size(); ++j)
                if (roleAt(j) == MenuItem::Role::Plain)
                    tail += LabelWidth(m->items[j]);
            if (right - tail >= x)
                x = right - tail;
        }
        if (x + width > right && x > bar.left) {
            x = bar.left;
            y += kCellHeight;
        }
        entries.push_back(
            BarEntry{BarEntry::Item, static_cast<int>(i), RECT{x, y, x + width, y + kCellHeight}});
        x += width;
    }
    if (restore < m->items.size())
        entries.push_back(
            BarEntry{BarEntry::ChildRestoreBox, static_cast<int>(restore),
                     RECT{bar.right - 3 * kCellWidth, bar.top, bar.right, bar.top + kCellHeight}});
    return entries;
}

int MenuBarHeight(HWND hwnd, HMENU menu, int width) {
    // The trial bar starts at 0, so an entry's bottom edge is the height needed so far. A width of
    // zero or less is raised to 1.
    std::vector<BarEntry> entries = LayoutMenuBar(hwnd, menu, RECT{0, 0, std::max(width, 1), 0});
    // A menu without items still takes one line.
    int bottom = kCellHeight;
    for (const BarEntry& e : entries)
        bottom = std::max<int>(bottom, e.rect.bottom);
    return bottom;
}

void PaintMenuBar(HWND hwnd, HMENU menu, const display::Canvas& canvas, const RECT& bar) {
    Menu* m = FindMenu(menu);
    std::vector<BarEntry> entries = LayoutMenuBar(hwnd, menu, bar);
    int selected = MenuBarSelection(hwnd);
    // One label per entry, kept until the drawing ends; the child's boxes leave theirs empty.
    std::vector<display::Label> labels(entries.size());
    std::vector<display::MenuItemLook> looks;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BarEntry& e = entries[i];
        display::MenuItemLook look;
        look.rect = e.rect;
        // The selection counts bar entries, not menu items: with a child's box on the left, menu
        // item 0 is entry 1.
        look.selected = static_cast<int>(i) == selected;
        if (e.kind == BarEntry::ChildSysBox) {
            look.kind = display::MenuItemLook::Kind::SysBox;
        } else if (e.kind == BarEntry::ChildRestoreBox) {
            look.kind = display::MenuItemLook::Kind::RestoreBox;
        } else if (m) {
            const MenuItem& item = m->items[static_cast<std::size_t>(e.item)];
            labels[i] = display::ParseLabel(item.text);
            look.text = labels[i].text;
            look.mnemonicByte = labels[i].mnemonicByte;
            look.grayed = (item.flags & MF_GRAYED) != 0;
        }
        // Comes after the branches above, because the colours depend on whether the item was found
        // to be grayed.
        const ItemColours colours = MenuItemColours(look.selected, look.grayed);
        look.fg = colours.text;
        look.bg = colours.back;
        looks.push_back(look);
    }
    display::Theme& theme = display::ActiveDisplay().theme();
    // Entries that wrap past the given bar are cut off instead of being drawn over what lies
    // below.
    const display::Canvas inside = canvas.clippedTo(bar);
    // The whole bar is filled first, which covers gaps such as the one before a right-aligned help
    // item.
    inside.fill(bar, theme.sysColor(COLOR_MENU));
    for (const display::MenuItemLook& look : looks) {
        inside.fill(look.rect, look.bg);
        theme.drawMenuBarItem(inside, look);
    }
}

} // namespace platform::user
