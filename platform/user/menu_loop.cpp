// The menu loop: keyboard and mouse in the menu bar and its popups.
#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "user/menu_system.h"
#include "user/menu_table.h"

#include "display/label.h"
#include "user/hooks.h"
#include "user/message_queue.h"
#include "user/mnemonic_key.h"
#include "user/modal.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window.h"

#include <cctype>
#include <vector>

namespace platform::user {

namespace {

// A place the keyboard can visit in the bar: one of the bar's entries, or the
// window's own system menu (not drawn in the bar).
struct Stop {
    int entry = -1; // index in the bar layout, -1 for the own system menu
};

// One open popup. `levels` runs from the outermost popup to the innermost, and the last one is
// what the keyboard acts on.
struct Level {
    HMENU menu = 0;
    HWND wnd = 0;
    int selected = -1;
};

// The state of one menu session. It lives on the stack of the function that starts the session,
// and `Run` publishes its address through `Current` for as long as messages are handled.
struct Loop {
    HWND hwnd = 0;  // receives WM_COMMAND
    HMENU bar = 0;  // 0 for a system menu or a popup alone
    POINT origin{}; // the window's top-left on the screen
    std::vector<BarEntry> entries;
    std::vector<Stop> stops;
    // Index into `stops`, not into `entries`. In a window with a system menu, stop 0 holds entry
    // -1 and stop 1 holds entry 0, so the two numbers differ by one.
    int stop = -1;
    std::vector<Level> levels;
    HWND sysTarget = 0; // whose system menu the first level is, 0 for none
    // Set when Alt or F10 goes down inside the loop, cleared by another key. Only a release that
    // finds it set leaves the menus.
    bool menuKeyDown = false;
    bool buttonDown = false; // the left button went down in the loop and is not up yet
    MnemonicKeys keys;
    bool done = false;
    // 0 means nothing was chosen, and then `Run` posts nothing.
    UINT command = 0;
    HWND commandTarget = 0;
    bool sysCommand = false;
};

// Returns a reference so that `Run` can save, replace and restore the pointer. Null means no loop
// is running.
Loop*& Current() {
    static Loop* loop = nullptr;
    return loop;
}

const ResetRegistration reset{[] { Current() = nullptr; }};

// Only the text before the tab is parsed, so letters in the accelerator column do not count. The
// mnemonic is raised to upper case because keys are compared in upper case.
bool HasMnemonic(const MenuItem& item, int key) {
    if (item.separator())
        return false;
    display::Label label = display::ParseLabel(LabelPart(item.text));
    label.mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(label.mnemonic)));
    return display::IsMnemonicKey(label, key);
}

// The window is looked up again because a message handler may have destroyed it meanwhile.
void BarChanged(Loop& loop) {
    if (Window* w = Find(loop.hwnd))
        InvalidateNonClient(*w);
}

// Closes from the innermost popup outwards until `from` levels remain; 0 closes them all.
// `sysTarget` is kept while a level is left, since a choice made there still belongs to the system
// menu.
void CloseLevelsFrom(Loop& loop, std::size_t from) {
    while (loop.levels.size() > from) {
        DestroyWindow(loop.levels.back().wnd);
        loop.levels.pop_back();
    }
    if (loop.levels.empty())
        loop.sysTarget = 0;
}

// Highlights a row and reports it with WM_MENUSELECT: the submenu's handle for a popup item, the
// identifier for a command. An index of -1 clears the highlight and sends nothing.
void SelectInLevel(Loop& loop, Level& level, int index) {
    level.selected = index;
    SetPopupSelection(level.wnd, index);
    Menu* m = FindMenu(level.menu);
    if (m && index >= 0 && static_cast<std::size_t>(index) < m->items.size()) {
        const MenuItem& item = m->items[static_cast<std::size_t>(index)];
        UINT flags = item.flags | (loop.sysTarget ? MF_SYSMENU : 0);
        SendMessage(loop.hwnd, WM_MENUSELECT, item.popup() ? item.popup() : item.id,
                    MAKELPARAM(flags, level.menu));
    }
}

// Skips separators but not inactive items, which can be highlighted though not chosen. The result
// is -1 for an empty menu, which `SelectInLevel` takes as no highlight.
int FirstSelectable(HMENU menu) {
    Menu* m = FindMenu(menu);
    if (!m)
        return -1;
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].separator())
            return static_cast<int>(i);
    return -1;
}

// Opens `menu` as a new level; the program hears WM_INITMENUPOPUP first.
void OpenLevel(Loop& loop, HMENU menu, int index, bool system, POINT at, int avoidTop,
               bool select) {
    // The system menu of a maximised child announces itself to the child, not to the frame that
    // runs the loop.
    HWND notify = system && loop.sysTarget ? loop.sysTarget : loop.hwnd;
    SendMessage(notify, WM_INITMENUPOPUP, menu, MAKELPARAM(index, system ? 1 : 0));
    // The handler of WM_INITMENUPOPUP may have destroyed the menu or the window, so both are
    // looked up again before anything is opened.
    if (!FindMenu(menu) || !Find(loop.hwnd))
        return;
    HWND wnd = OpenPopupWindow(menu, at, avoidTop, loop.hwnd);
    if (!wnd)
        return;
    // A level is added only once its window exists. Callers that start from no levels can
    // therefore tell a failed opening by `levels` still being empty.
    loop.levels.push_back(Level{menu, wnd, -1});
    if (select)
        SelectInLevel(loop, loop.levels.back(), FirstSelectable(menu));
}

void OpenSystemMenu(Loop& loop, HWND target, POINT at, int avoidTop, bool select) {
    Window* w = Find(target);
    if (!w)
        return;
    HMENU sys = GetSystemMenu(target, FALSE);
    if (!sys)
        return;
    UpdateSystemMenu(*w, sys);
    // Has to be set before `OpenLevel`, which uses it to pick the window to notify and, through
    // `SelectInLevel`, to add MF_SYSMENU. It is taken back below if no popup opened.
    loop.sysTarget = target;
    OpenLevel(loop, sys, 0, true, at, avoidTop, select);
    if (loop.levels.empty())
        loop.sysTarget = 0;
}

void OpenOwnSystemMenu(Loop& loop, bool select) {
    Window* w = Find(loop.hwnd);
    if (!w)
        return;
    RECT box = ComputeNonClient(*w).sysBox;
    POINT o = WindowOrigin(*w);
    // Without a system box to hang from, the empty rectangle puts the popup at the window's
    // top-left corner.
    if (w->iconic() || (box.right <= box.left))
        box = RECT{0, 0, 0, 0};
    int top = o.y + box.top;
    POINT at{o.x + box.left, o.y + box.bottom};
    // A minimised window has its menu below the icon. `top` is the icon's upper edge, so a popup
    // that does not fit below can stand above it instead.
    if (w->iconic()) {
        RECT r = ScreenRect(*w);
        at = POINT{r.left, r.bottom};
        top = r.top;
    }
    OpenSystemMenu(loop, loop.hwnd, at, top, select);
}

// Only records the choice and ends the loop. `Run` posts the message later, when the popups are
// closed.
void Choose(Loop& loop, UINT id, HWND target, bool system) {
    loop.command = id;
    loop.commandTarget = target;
    loop.sysCommand = system;
    loop.done = true;
}

// Opens what the current stop holds (a popup), or chooses it (a command on the bar).
void OpenStop(Loop& loop, bool select, bool choose) {
    // Whatever was open belongs to the previous stop, so it goes first. `select` highlights the
    // first row of the new popup, as the keyboard needs; `choose` allows a command on the bar to
    // be carried out. Arrow keys and a moving pointer pass false for `choose`, so passing over a
    // command does not run it.
    CloseLevelsFrom(loop, 0);
    if (loop.stop < 0 || static_cast<std::size_t>(loop.stop) >= loop.stops.size())
        return;
    int entry = loop.stops[static_cast<std::size_t>(loop.stop)].entry;
    if (entry < 0) {
        OpenOwnSystemMenu(loop, select);
        return;
    }
    const BarEntry& e = loop.entries[static_cast<std::size_t>(entry)];
    POINT at{loop.origin.x + e.rect.left, loop.origin.y + e.rect.bottom};
    int top = loop.origin.y + e.rect.top;
    if (e.kind == BarEntry::ChildSysBox) {
        OpenSystemMenu(loop, MenuBarChild(loop.hwnd), at, top, select);
        return;
    }
    // The restore box has no popup: it acts when chosen and otherwise is only highlighted.
    if (e.kind == BarEntry::ChildRestoreBox) {
        if (choose)
            Choose(loop, SC_RESTORE, MenuBarChild(loop.hwnd), true);
        return;
    }
    Menu* m = FindMenu(loop.bar);
    // The layout was taken when the loop started and the program may have changed the menu since,
    // so the index is checked against the present items.
    if (!m || static_cast<std::size_t>(e.item) >= m->items.size())
        return;
    const MenuItem& item = m->items[static_cast<std::size_t>(e.item)];
    if (HMENU sub = item.popup())
        OpenLevel(loop, sub, e.item, false, at, top, select);
    else if (choose && !item.inactive())
        Choose(loop, item.id, loop.hwnd, false);
}

// WM_MENUSELECT for the bar's title at the stop: a popup's handle with MF_POPUP, a command's
// identifier; a system menu says MF_SYSMENU.
void TellStop(Loop& loop) {
    if (loop.stop < 0 || static_cast<std::size_t>(loop.stop) >= loop.stops.size())
        return;
    const int entry = loop.stops[static_cast<std::size_t>(loop.stop)].entry;
    // The window's own system menu is not an item of the bar, so its handle is reported both as
    // the item and as the menu.
    if (entry < 0) {
        HMENU sys = GetSystemMenu(loop.hwnd, FALSE);
        SendMessage(loop.hwnd, WM_MENUSELECT, sys, MAKELPARAM(MF_POPUP | MF_SYSMENU, sys));
        return;
    }
    const BarEntry& e = loop.entries[static_cast<std::size_t>(entry)];
    Menu* m = FindMenu(loop.bar);
    if (!m || e.item < 0 || static_cast<std::size_t>(e.item) >= m->items.size())
        return;
    const MenuItem& item = m->items[static_cast<std::size_t>(e.item)];
    const UINT flags = item.flags | (e.kind == BarEntry::ChildSysBox ? MF_SYSMENU : 0);
    SendMessage(loop.hwnd, WM_MENUSELECT, item.popup() ? item.popup() : item.id,
                MAKELPARAM(flags, loop.bar));
}

// The stop is stored before the bar is invalidated, because painting asks `MenuBarSelection` for
// it.
void SetStop(Loop& loop, int stop) {
    loop.stop = stop;
    BarChanged(loop);
    TellStop(loop);
}

// Moves along the bar and wraps at both ends. With 4 stops, going left from stop 0 gives (-1 % 4 +
// 4) % 4 = 3; the added n is needed because % keeps the negative sign. A popup opens at the new
// stop only if one was open before.
void MoveStop(Loop& loop, int delta) {
    int n = static_cast<int>(loop.stops.size());
    if (n <= 1)
        return;
    bool wasOpen = !loop.levels.empty();
    SetStop(loop, ((loop.stop + delta) % n + n) % n);
    if (wasOpen)
        OpenStop(loop, true, false);
}

// The item of the top level: chooses it, or opens its popup.
void Activate(Loop& loop, int index, bool select) {
    // Needs at least one open level, which the callers make sure of. An index of -1, when nothing
    // is highlighted, does nothing.
    Level& level = loop.levels.back();
    Menu* m = FindMenu(level.menu);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size())
        return;
    const MenuItem& item = m->items[static_cast<std::size_t>(index)];
    // A separator or an inactive item leaves the loop running, with its popup still open.
    if (item.separator() || item.inactive())
        return;
    if (HMENU sub = item.popup()) {
        Window* w = Find(level.wnd);
        if (!w)
            return;
        PopupLayout layout = LayoutPopup(level.menu);
        RECT r = ScreenRect(*w);
        // The submenu starts at the right end of its row, level with the row's top. The popup's
        // rows are relative to its window, hence the window's screen position is added.
        POINT at{r.left + layout.rows[static_cast<std::size_t>(index)].right,
                 r.top + layout.rows[static_cast<std::size_t>(index)].top};
        OpenLevel(loop, sub, index, false, at, at.y, select);
        return;
    }
    // Commands reached through a system menu, at whatever depth, go to the window that owns that
    // menu and are posted as WM_SYSCOMMAND.
    bool system = loop.sysTarget != 0;
    Choose(loop, item.id, system ? loop.sysTarget : loop.hwnd, system);
}

void MoveInLevel(Loop& loop, int delta) {
    Level& level = loop.levels.back();
    Menu* m = FindMenu(level.menu);
    if (!m || m->items.empty())
        return;
    int n = static_cast<int>(m->items.size());
    int i = level.selected;
    // At most n steps, so a menu made only of separators ends the search with the highlight
    // unchanged.
    for (int step = 0; step < n; ++step) {
        // With nothing highlighted, Down starts at the first row and Up at the last. Otherwise the
        // index wraps: in a menu of 3 items with a separator at 1, Down from 0 skips 1 and stops
        // at 2, and the next Down gives 3 % 3 = 0.
        i = i < 0 ? (delta > 0 ? 0 : n - 1) : ((i + delta) % n + n) % n;
        if (!m->items[static_cast<std::size_t>(i)].separator()) {
            SelectInLevel(loop, level, i);
            return;
        }
    }
}

// Ends the loop without a command, as `command` stays 0 unless `Choose` has set it.
void Leave(Loop& loop) {
    loop.done = true;
}

void OnKey(Loop& loop, WPARAM vk) {
    bool open = !loop.levels.empty();
    switch (vk) {
        case VK_LEFT:
            // Inside a submenu Left closes just that submenu. In the first popup, or with none
            // open, it moves along the bar.
            if (loop.levels.size() > 1)
                CloseLevelsFrom(loop, loop.levels.size() - 1);
            else
                MoveStop(loop, -1);
            break;
        case VK_RIGHT: {
            // Right enters the highlighted item's submenu if it has one, and otherwise goes on to
            // the next stop of the bar.
            if (open) {
                Level& top = loop.levels.back();
                Menu* m = FindMenu(top.menu);
                if (m && top.selected >= 0 &&
                    m->items[static_cast<std::size_t>(top.selected)].popup()) {
                    Activate(loop, top.selected, true);
                    break;
                }
            }
            MoveStop(loop, 1);
            break;
        }
        case VK_UP:
        case VK_DOWN:
            // With only the bar highlighted, either arrow opens the popup of the current stop.
            if (open)
                MoveInLevel(loop, vk == VK_DOWN ? 1 : -1);
            else
                OpenStop(loop, true, false);
            break;
        case VK_RETURN:
            if (open)
                Activate(loop, loop.levels.back().selected, true);
            else
                OpenStop(loop, true, true);
            break;
        case VK_ESCAPE:
            // Escape goes back one step. With a bar, the first Escape closes the last popup and
            // leaves the title highlighted, and the next one leaves the loop. A popup without a
            // bar has nothing to go back to, so its first level ends the loop at once.
            if (open && (loop.levels.size() > 1 || loop.bar))
                CloseLevelsFrom(loop, loop.levels.size() - 1);
            else
                Leave(loop);
            break;
        default:
            break;
    }
}

// A mnemonic key (an upper-case letter or digit, or a half-width kana).
void OnLetter(Loop& loop, int key) {
    // While a popup is open only the innermost one is searched, never the bar. The first matching
    // item wins, and a key without a match beeps and changes nothing.
    if (!loop.levels.empty()) {
        Level& top = loop.levels.back();
        Menu* m = FindMenu(top.menu);
        for (std::size_t i = 0; m && i < m->items.size(); ++i) {
            if (HasMnemonic(m->items[i], key)) {
                // The highlight comes before the activation, so the program hears WM_MENUSELECT
                // for the item before its submenu opens or its command arrives.
                SelectInLevel(loop, top, static_cast<int>(i));
                Activate(loop, static_cast<int>(i), true);
                return;
            }
        }
        MessageBeep(0);
        return;
    }
    Menu* bar = FindMenu(loop.bar);
    for (std::size_t s = 0; bar && s < loop.stops.size(); ++s) {
        int entry = loop.stops[s].entry;
        // System and restore boxes have no letter, so only real items of the bar are compared.
        if (entry < 0 || loop.entries[static_cast<std::size_t>(entry)].kind != BarEntry::Item)
            continue;
        int item = loop.entries[static_cast<std::size_t>(entry)].item;
        if (HasMnemonic(bar->items[static_cast<std::size_t>(item)], key)) {
            SetStop(loop, static_cast<int>(s));
            // A letter both opens and chooses: a popup opens with its first row highlighted, a
            // plain command is carried out at once.
            OpenStop(loop, true, true);
            return;
        }
    }
    MessageBeep(0);
}

// The right and bottom edges are outside, so neighbouring rectangles do not both claim a point on
// their common edge.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// What lies under the pointer: an item (or -1, none) of an open level, or a stop of the bar.
struct Spot {
    int level = -1;
    int item = -1;
    int stop = -1;
    bool outside() const { return level < 0 && stop < 0; }
};

Spot SpotAt(const Loop& loop, POINT pt) {
    // Searched from the innermost level outwards, as a submenu can cover part of its parent.
    for (std::size_t l = loop.levels.size(); l-- > 0;) {
        int index = PopupItemAt(loop.levels[l].wnd, pt);
        // -2 means the point is outside this popup, while -1 means it is on the popup but on no
        // row. The latter still counts as inside the level, so a click on a popup's border does
        // not close the menus.
        if (index != -2)
            return Spot{static_cast<int>(l), index, -1};
    }
    for (std::size_t s = 0; s < loop.stops.size(); ++s) {
        int entry = loop.stops[s].entry;
        // For a minimised window this stays empty, and an empty rectangle contains no point.
        RECT r{};
        POINT o = loop.origin;
        if (entry >= 0) {
            r = loop.entries[static_cast<std::size_t>(entry)].rect;
        } else if (Window* w = Find(loop.hwnd); w && !w->iconic()) {
            r = ComputeNonClient(*w).sysBox;
            o = WindowOrigin(*w); // a document's own box is not on the frame's bar
        }
        r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
        if (Inside(r, pt))
            return Spot{-1, -1, static_cast<int>(s)};
    }
    return Spot{};
}

// Null when the menu is gone or the index is out of range, including -1. The pointer leads into
// the menu's own item list, so it must not be kept across changes to that menu.
const MenuItem* ItemOf(const Level& level, int index) {
    Menu* m = FindMenu(level.menu);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size())
        return nullptr;
    return &m->items[static_cast<std::size_t>(index)];
}

// The pointer rests on an item of an open level: it is highlighted, and its popup opens.
void PointAtItem(Loop& loop, const Spot& spot) {
    Level& level = loop.levels[static_cast<std::size_t>(spot.level)];
    const MenuItem* item = ItemOf(level, spot.item);
    // Nothing happens on the item already highlighted. Small movements therefore do not reopen its
    // submenu, and returning from the submenu to its item does not close it.
    if (!item || item->separator() || level.selected == spot.item)
        return;
    // Deeper popups belong to the item highlighted before. Once they are closed, the last level is
    // the one under the pointer, which `Activate` relies on.
    CloseLevelsFrom(loop, static_cast<std::size_t>(spot.level) + 1);
    SelectInLevel(loop, loop.levels.back(), spot.item);
    // Pointing opens submenus but never chooses commands. The submenu opens without a highlight
    // because the pointer will set it.
    if (item->popup() && !item->inactive())
        Activate(loop, spot.item, false);
}

// The highlight follows the pointer over the bar (while a popup is open or the button is
// down) and over the open popups.
void OnMouseMove(Loop& loop, POINT pt) {
    // With just a highlighted title, no popup open and the button up, moving over the bar changes
    // nothing.
    Spot spot = SpotAt(loop, pt);
    if (spot.level >= 0) {
        PointAtItem(loop, spot);
    } else if (spot.stop >= 0 && spot.stop != loop.stop &&
               (!loop.levels.empty() || loop.buttonDown)) {
        SetStop(loop, spot.stop);
        OpenStop(loop, false, false);
    }
}

// True for the window's own system menu and for the box of a maximised child.
bool IsSysBoxStop(const Loop& loop, int stop) {
    if (stop < 0)
        return false;
    int entry = loop.stops[static_cast<std::size_t>(stop)].entry;
    return entry < 0 || loop.entries[static_cast<std::size_t>(entry)].kind == BarEntry::ChildSysBox;
}

void OnButtonDown(Loop& loop, POINT pt, bool dbl) {
    loop.buttonDown = true;
    Spot spot = SpotAt(loop, pt);
    // The window a double click refers to: the owner of the open system menu, otherwise the window
    // running the loop.
    HWND owner = loop.sysTarget ? loop.sysTarget : loop.hwnd;
    Window* w = Find(owner);
    if (dbl && w && w->iconic() && Inside(ScreenRect(*w), pt)) {
        Choose(loop, SC_RESTORE, owner, true); // a double click on an icon restores it
        return;
    }
    // A double click on a system box closes the window the box belongs to: this window for its own
    // box, the MDI child for the box in the bar.
    if (dbl && IsSysBoxStop(loop, spot.stop)) {
        int entry = loop.stops[static_cast<std::size_t>(spot.stop)].entry;
        Choose(loop, SC_CLOSE, entry < 0 ? loop.hwnd : MenuBarChild(loop.hwnd), true);
        return;
    }
    if (spot.level >= 0) {
        PointAtItem(loop, spot);
        return;
    }
    if (spot.stop >= 0) {
        if (spot.stop == loop.stop && !loop.levels.empty()) {
            Leave(loop); // a click on the open title closes it
            return;
        }
        // `choose` is true here, so a plain command on the bar is carried out when the button goes
        // down, without waiting for the release.
        SetStop(loop, spot.stop);
        OpenStop(loop, false, true);
        return;
    }
    // The press was outside every popup and stop, which ends the menus.
    Leave(loop);
}

// The button comes up: on an item it chooses it; outside every menu it closes them.
void OnButtonUp(Loop& loop, POINT pt) {
    // A release without a press seen by the loop is ignored. `TrackPopupMenu` starts with the flag
    // unset, so the release of a click that led to it does not close the popup at once.
    if (!loop.buttonDown)
        return;
    loop.buttonDown = false;
    Spot spot = SpotAt(loop, pt);
    if (spot.level >= 0) {
        const Level& level = loop.levels[static_cast<std::size_t>(spot.level)];
        const MenuItem* item = ItemOf(level, spot.item);
        // Only an active command is chosen by the release. On a separator, an inactive item or an
        // item with a submenu the menus stay open.
        if (item && !item->separator() && !item->popup() && !item->inactive()) {
            CloseLevelsFrom(loop, static_cast<std::size_t>(spot.level) + 1);
            SelectInLevel(loop, loop.levels.back(), spot.item);
            Activate(loop, spot.item, false);
        }
        return;
    }
    // A release over a stop of the bar keeps the popup open, so a title can be clicked and
    // released and the item picked with a second click.
    if (spot.outside())
        Leave(loop);
}

POINT ScreenPointOf(const MSG& msg) {
    // The coordinates are signed 16-bit values. Left of the screen's origin a low word of 0xFFF6
    // has to become -10, not 65526.
    POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    bool client = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    // Client-area messages carry client coordinates and need the window's client origin added; the
    // non-client ones are in screen coordinates already.
    if (client)
        if (Window* w = Find(msg.hwnd)) {
            POINT o = ClientOrigin(*w);
            p.x += o.x;
            p.y += o.y;
        }
    return p;
}

// Takes every key and mouse message while the loop runs.
bool Handle(Loop& loop, MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The press is only noted, and leaving waits for the release. Alt held down for a
            // letter thus does not close the menus, because the letter clears the flag.
            if (msg.wParam == VK_MENU || msg.wParam == VK_F10) {
                loop.menuKeyDown = true;
            } else {
                loop.menuKeyDown = false;
                // Letters and digits are translated first and come back as WM_CHAR or WM_SYSCHAR,
                // where `OnLetter` gets them. Other keys act directly.
                if ((msg.wParam >= '0' && msg.wParam <= '9') ||
                    (msg.wParam >= 'A' && msg.wParam <= 'Z'))
                    TranslateMessage(&msg);
                else
                    OnKey(loop, msg.wParam);
            }
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // The release of a key pressed before the loop began finds the flag unset, so the F10
            // or Alt that opened the menus does not close them again.
            if ((msg.wParam == VK_MENU || msg.wParam == VK_F10) && loop.menuKeyDown)
                Leave(loop);
            loop.menuKeyDown = false;
            return true;
        case WM_CHAR:
        case WM_SYSCHAR: {
            unsigned char ch = static_cast<unsigned char>(msg.wParam);
            int key = loop.keys.feed(ch);
            // A result of 0 or less is not a usable key. The test against 0x7F comes first, so
            // `isalnum` is asked only about values from 1 to 127.
            if (key > 0 && (key > 0x7F || std::isalnum(key)))
                OnLetter(loop, key);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            OnButtonDown(loop, ScreenPointOf(msg),
                         msg.message == WM_LBUTTONDBLCLK || msg.message == WM_NCLBUTTONDBLCLK);
            return true;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            OnButtonUp(loop, ScreenPointOf(msg));
            return true;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            OnMouseMove(loop, ScreenPointOf(msg));
            return true;
        default:
            break;
    }
    // Remaining mouse messages, such as the middle button or the wheel, are swallowed so that no
    // window reacts to them under an open menu. Everything else, painting included, is reported as
    // not handled.
    bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMOUSEMOVE + 9) ||
                 msg.message == WM_MOUSEWHEEL;
    return mouse;
}

void Run(Loop& loop) {
    Loop* outer = Current();
    Current() = &loop;
    {
        // When tracking is cancelled from outside, a choice already recorded is dropped too, so no
        // command is posted.
        const TrackingMode mode([&loop] {
            loop.command = 0;
            Leave(loop);
        });
        // Also ends when the window is destroyed during the loop, as nobody would be left to
        // receive the messages.
        RunModalLoop([&] { return loop.done || !Find(loop.hwnd); },
                     [&](MSG& msg) { return Handle(loop, msg); });
        // Closed while `Current` still points to this loop, so the destruction of the popups still
        // counts as menu use.
        CloseLevelsFrom(loop, 0);
    }
    Current() = outer;
    // Comes after `Current` is restored: the repainted bar then finds no selection and drops its
    // highlight.
    BarChanged(loop);
    // Flags of 0xFFFF with a null menu are the standard sign that the menu was closed.
    if (Find(loop.hwnd))
        SendMessage(loop.hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    // Posted rather than sent, after all popups are gone, so the command's handler runs with this
    // loop finished. The target is looked up again because it may have been destroyed meanwhile.
    if (loop.command && Find(loop.commandTarget))
        PostMessage(loop.commandTarget, loop.sysCommand ? WM_SYSCOMMAND : WM_COMMAND, loop.command,
                    0);
}

// Sets up the bar of a window for the loop; false when it has none.
bool PrepareBar(Loop& loop, Window& w) {
    if (!HasMenuBar(w) || w.iconic() || !FindMenu(w.menu))
        return false;
    loop.bar = w.menu;
    loop.origin = WindowOrigin(w);
    loop.entries = LayoutMenuBar(w.hwnd, w.menu, ComputeNonClient(w).menuBar);
    // The window's own system menu comes before the bar's entries, so Left from the first entry
    // reaches it.
    if (w.style & WS_SYSMENU)
        loop.stops.push_back(Stop{-1});
    for (std::size_t i = 0; i < loop.entries.size(); ++i)
        loop.stops.push_back(Stop{static_cast<int>(i)});
    return true;
}

// F10 starts at the first real item, even if the box of a maximised child stands before it.
// Without such an item the first stop is taken, and -1 if there are none.
int FirstItemStop(const Loop& loop) {
    for (std::size_t s = 0; s < loop.stops.size(); ++s)
        if (loop.stops[s].entry >= 0 &&
            loop.entries[static_cast<std::size_t>(loop.stops[s].entry)].kind == BarEntry::Item)
            return static_cast<int>(s);
    return loop.stops.empty() ? -1 : 0;
}

} // namespace

bool MenuLoopRunning() {
    return Current() != nullptr;
}

// Translates the stop into an entry of the bar layout. The window's own system menu also gives -1,
// as the bar has nothing to highlight for it.
int MenuBarSelection(HWND hwnd) {
    Loop* loop = Current();
    if (!loop || loop->hwnd != hwnd || loop->stop < 0 ||
        static_cast<std::size_t>(loop->stop) >= loop->stops.size())
        return -1;
    return loop->stops[static_cast<std::size_t>(loop->stop)].entry;
}

void TrackMenuBarKey(HWND hwnd, char letter) {
    Window* w = Find(hwnd);
    // Only one loop runs at a time; a request during another one is ignored.
    if (!w || Current())
        return;
    Loop loop;
    loop.hwnd = hwnd;
    if (!PrepareBar(loop, *w)) {
        // A window without a bar still answers a plain F10 or Alt with its system menu, but a
        // letter has nothing to match there.
        if (letter == 0 && (w->style & WS_SYSMENU))
            TrackSystemMenu(hwnd, POINT{}, true);
        return;
    }
    // Sent before any popup opens, so the program can update its menu. It may also destroy the
    // menu or the window, hence the checks after it.
    SendMessage(hwnd, WM_INITMENU, loop.bar, 0);
    if (!Find(hwnd) || !FindMenu(loop.bar))
        return;
    if (letter == 0) {
        SetStop(loop, FirstItemStop(loop));
    } else {
        OnLetter(loop, std::toupper(static_cast<unsigned char>(letter)));
        // Nothing opened and nothing was chosen, so the loop is not started. If the letter chose a
        // command directly, `done` is set and `Run` only has to finish and post it.
        if (loop.levels.empty() && !loop.done)
            return; // no item carries that letter
    }
    Run(loop);
}

void TrackMenuBarMouse(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    if (!w || Current())
        return;
    Loop loop;
    loop.hwnd = hwnd;
    if (!PrepareBar(loop, *w))
        return;
    SendMessage(hwnd, WM_INITMENU, loop.bar, 0);
    if (!Find(hwnd) || !FindMenu(loop.bar))
        return;
    // The click that started the loop is handled as its first press. This opens the title and sets
    // `buttonDown`, so the user can drag to an item and release there.
    OnButtonDown(loop, screen, false);
    Run(loop);
}

// The screen point is not used: the popup's place comes from the window's system box or its icon.
void TrackSystemMenu(HWND hwnd, POINT, bool fromKeyboard) {
    Window* w = Find(hwnd);
    if (!w || Current() || !(w->style & WS_SYSMENU))
        return;
    Loop loop;
    loop.hwnd = hwnd;
    // A child window gets no bar, only its system menu, so Escape in that menu ends the loop.
    if (!w->isChild())
        PrepareBar(loop, *w);
    // Makes sure that stop 0 is the own system menu, which `SetStop` selects below, also when
    // there is no bar or none was prepared.
    if (loop.stops.empty() || loop.stops.front().entry != -1)
        loop.stops.insert(loop.stops.begin(), Stop{-1});
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    SendMessage(hwnd, WM_INITMENU, sys, 0);
    if (!Find(hwnd))
        return;
    SetStop(loop, 0);
    // Opened with the mouse, the button counts as still down, so dragging to an item and releasing
    // chooses it.
    loop.buttonDown = !fromKeyboard;
    OpenOwnSystemMenu(loop, fromKeyboard);
    if (loop.levels.empty())
        return;
    Run(loop);
}

} // namespace platform::user

using namespace platform::user;

// Shows a popup with no bar and no stops, so the arrow keys cannot leave it sideways. The flags
// and the rectangle are ignored. The call returns when the menu is closed, with TRUE even if
// nothing was chosen; the command arrives later as a posted WM_COMMAND.
extern "C" BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT, int x, int y, int, HWND hWnd, LPCRECT) {
    if (!FindMenu(hMenu) || !Find(hWnd) || Current())
        return FALSE;
    Loop loop;
    loop.hwnd = hWnd;
    SendMessage(hWnd, WM_INITMENU, hMenu, 0);
    if (!Find(hWnd) || !FindMenu(hMenu))
        return FALSE;
    // `y` also serves as the upper limit to avoid, so a popup that does not fit below the point is
    // placed with its bottom edge on it.
    OpenLevel(loop, hMenu, 0, false, POINT{x, y}, y, false);
    if (loop.levels.empty())
        return FALSE;
    Run(loop);
    return TRUE;
}
