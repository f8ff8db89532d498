// Popup menus on the screen: layout, the popup window and its painting.
#include "user/menu_popup.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"
#include "display/display.h"
#include "display/label.h"
#include "display/theme.h"
#include "user/colour_roles.h"
#include "user/menu_table.h"
#include "user/paint.h"
#include "user/window.h"

#include <algorithm>
#include <memory>

namespace platform::user {

namespace {

using display::kCellHeight;
using display::kCellWidth;

constexpr char kPopupClass[] = "#32768";

// Hangs on the popup window. It holds the menu's handle and not its items, so the menu is looked
// up at each use and may disappear while the popup is open.
struct PopupData : WindowData {
    HMENU menu = 0;
    int selected = -1;
};

// The cast gives null for windows of other classes, so callers can pass any handle.
PopupData* DataOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? dynamic_cast<PopupData*>(w->data.get()) : nullptr;
}

void PaintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even if the menu is gone. Without them the window would stay
    // invalid and be asked to paint again and again.
    HDC hdc = BeginPaint(hwnd, &ps);
    Window* w = Find(hwnd);
    PopupData* data = DataOf(hwnd);
    Menu* m = data ? FindMenu(data->menu) : nullptr;
    if (w && m) {
        PopupLayout layout = LayoutPopup(data->menu);
        std::vector<display::Label> labels(m->items.size());
        std::vector<std::string> accels(m->items.size());
        std::vector<display::MenuItemLook> looks;
        // Row i of the layout belongs to item i of the menu; the second bound keeps the two lists
        // in step.
        for (std::size_t i = 0; i < m->items.size() && i < layout.rows.size(); ++i) {
            const MenuItem& item = m->items[i];
            labels[i] = display::ParseLabel(LabelPart(item.text));
            accels[i] = AcceleratorPart(item.text);
            display::MenuItemLook look;
            look.rect = layout.rows[i];
            look.text = labels[i].text;
            look.mnemonicByte = labels[i].mnemonicByte;
            look.accelerator = accels[i];
            look.separator = item.separator();
            look.grayed = (item.flags & MF_GRAYED) != 0;
            look.checked = (item.flags & MF_CHECKED) != 0;
            look.popup = item.popup() != 0;
            look.selected = static_cast<int>(i) == data->selected;
            const ItemColours colours = MenuItemColours(look.selected, look.grayed);
            look.fg = colours.text;
            look.bg = colours.back;
            looks.push_back(look);
        }
        RECT box{0, 0, layout.width, layout.height};
        display::ActiveDisplay().theme().drawMenuPopup(PaintCanvas(hdc), box, looks);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            // The data is attached during creation, so `OpenPopupWindow` finds it as soon as
            // CreateWindow returns.
            if (Window* w = Find(hwnd))
                w->data = std::make_unique<PopupData>();
            return TRUE;
        case WM_MOUSEACTIVATE:
            return 3; // never takes activation from the window whose menu it is
        case WM_ERASEBKGND:
            // Reports the background as erased, since painting draws the whole box itself.
            return 1;
        case WM_PAINT:
            PaintPopup(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// Without a tab `find` returns npos and the whole text is the label. "Open\tCtrl+O" gives "Open".
std::string LabelPart(const std::string& text) {
    return text.substr(0, text.find('\t'));
}

// The text after the first tab, "Ctrl+O" in "Open\tCtrl+O", or an empty string when there is no
// tab.
std::string AcceleratorPart(const std::string& text) {
    std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Placement, painting and hit testing each compute this anew, so what is drawn and what is clicked
// agree as long as the menu stays the same. Rectangles are relative to the popup window. A missing
// or empty menu gives no rows, just the borders.
PopupLayout LayoutPopup(HMENU menu) {
    PopupLayout layout;
    Menu* m = FindMenu(menu);
    std::size_t n = m ? m->items.size() : 0;
    int textWidth = 0, accelWidth = 0;
    bool cascades = false;
    for (std::size_t i = 0; i < n; ++i) {
        const MenuItem& item = m->items[i];
        // The label is measured after parsing, so the width is that of the text actually shown.
        textWidth =
            std::max(textWidth, display::TextCells(display::ParseLabel(LabelPart(item.text)).text) *
                                    kCellWidth);
        accelWidth =
            std::max(accelWidth, display::TextCells(AcceleratorPart(item.text)) * kCellWidth);
        cascades = cascades || item.popup();
    }
    // A menu with submenus keeps at least one cell in the accelerator column, even if no item has
    // an accelerator.
    if (cascades)
        accelWidth = std::max(accelWidth, kCellWidth);
    // Across a row: the check mark's room, the label, the gap and accelerator,
    // the space on the right.
    const display::PopupMetrics pm = display::ActiveDisplay().theme().popupMetrics();
    // The gap counts only when the accelerator column exists. With an indent of 16, labels of 40,
    // a gap of 8, accelerators of 48 and a trail of 8, the row is 120 wide; without accelerators
    // it is 64.
    int row = pm.indent + textWidth + (accelWidth ? pm.accelGap + accelWidth : 0) + pm.trail;
    layout.width = pm.left + row + pm.right;
    int top = pm.top;
    for (std::size_t i = 0; i < n; ++i) {
        int h = m->items[i].separator() ? pm.separatorHeight : pm.rowHeight;
        // All rows have the full width, so an item can be hit beside its text as well.
        layout.rows.push_back(RECT{pm.left, top, pm.left + row, top + h});
        top += h;
    }
    layout.height = top + pm.bottom;
    return layout;
}

HWND OpenPopupWindow(HMENU menu, POINT at, int avoidTop, HWND owner) {
    PopupLayout layout = LayoutPopup(menu);
    RECT screen = Desktop().rect;
    int x = at.x, y = at.y;
    // Flips above `avoidTop` only if the popup fits there. On a screen from 0 to 480, a popup 100
    // high at y 460 would end at 560; with `avoidTop` 440 it goes to 340.
    if (y + layout.height > screen.bottom && avoidTop - layout.height >= screen.top)
        y = avoidTop - layout.height;
    // The limit on the right and bottom is applied first and the one on the left and top last, so
    // a popup larger than the screen still shows its top-left corner.
    x = std::max<int>(screen.left, std::min<int>(x, screen.right - layout.width));
    y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - layout.height));
    HWND hwnd = CreateWindow(kPopupClass, nullptr, WS_POPUP, x, y, layout.width, layout.height,
                             owner, 0, 0, nullptr);
    if (!hwnd)
        return 0;
    // The menu is stored before the window is shown, so the first painting already has its items.
    if (PopupData* data = DataOf(hwnd))
        data->menu = menu;
    // Shown without activation, so the window that owns the menu stays the active one.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

void SetPopupSelection(HWND popup, int index) {
    PopupData* data = DataOf(popup);
    // An unchanged index causes no repaint, which avoids needless drawing while the pointer moves
    // within a row.
    if (!data || data->selected == index)
        return;
    data->selected = index;
    InvalidateRect(popup, nullptr, FALSE);
}

// Gives the row under a screen point, -1 on the popup but outside its rows, and -2 outside the
// popup or when the window is no popup. Separators count as rows here; the caller sorts them out.
int PopupItemAt(HWND popup, POINT screen) {
    Window* w = Find(popup);
    PopupData* data = DataOf(popup);
    if (!w || !data)
        return -2;
    RECT r = ScreenRect(*w);
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
        return -2;
    PopupLayout layout = LayoutPopup(data->menu);
    POINT local{screen.x - r.left, screen.y - r.top};
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const RECT& row = layout.rows[i];
        if (local.y >= row.top && local.y < row.bottom && local.x >= row.left &&
            local.x < row.right)
            return static_cast<int>(i);
    }
    return -1;
}

void RegisterMenuPopupClass() {
    // Has to run before the first `OpenPopupWindow`, which creates its window from this class.
    RegisterSystemClass(kPopupClass, PopupProc, CS_SAVEBITS, 0, 0);
}

} // namespace platform::user
