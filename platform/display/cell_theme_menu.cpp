/*
 * Draws menu bar items and popup menus in character cells. A popup is built in layers: the frame
 * and its blank interior, then the shadow, then the items over the interior. The box passed in
 * includes one column and one row for the shadow, so the frame is one cell smaller each way. Both
 * kinds of item use Underline, which needs the same x as the text it marks.
 */
#include "display/cell_theme.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"

#include <algorithm>
#include <string>

namespace platform::display {

namespace {

void Glyphs(const Canvas& c, int x, int y, std::u32string_view g, Color fg, Color bg) {
    c.glyphs(x, y, g, fg, bg);
}

void Underline(const Canvas& c, int x, int y, const MenuItemLook& item) {
    if (item.mnemonicByte < 0 || static_cast<std::size_t>(item.mnemonicByte) >= item.text.size())
        return;
    std::string_view before = item.text.substr(0, static_cast<std::size_t>(item.mnemonicByte));
    std::string_view rest = item.text.substr(static_cast<std::size_t>(item.mnemonicByte));
    // The rest is split into characters so that the underline takes the width of the first one,
    // two cells for a double-width character.
    std::vector<TextChar> chars = SplitCp932(rest);
    int cells = chars.empty() ? 1 : chars.front().cells;
    int left = x + TextCells(before) * kCellWidth;
    c.underline(RECT{left, y, left + cells * kCellWidth, y + kCellHeight});
}

} // namespace

void CellTheme::drawMenuBarItem(const Canvas& c, const MenuItemLook& item) {
    const int x = item.rect.left, y = item.rect.top;
    if (item.kind == MenuItemLook::Kind::SysBox) {
        Glyphs(c, x, y, U"[-]", item.fg, item.bg);
    } else if (item.kind == MenuItemLook::Kind::RestoreBox) {
        Glyphs(c, x, y, U"[↕]", item.fg, item.bg);
    } else {
        // The text starts one cell in, leaving a blank before it.
        c.text(x + kCellWidth, y, item.text, item.fg, item.bg);
        Underline(c, x + kCellWidth, y, item);
    }
}

void CellTheme::drawMenuPopup(const Canvas& c, const RECT& box,
                              std::span<const MenuItemLook> items) {
    int cols = (box.right - box.left) / kCellWidth;
    int rows = (box.bottom - box.top) / kCellHeight;
    // The smallest popup is a frame of 2 x 2 cells plus its shadow; below that inner would go
    // negative.
    if (cols < 3 || rows < 3)
        return;
    Color menuBg = sysColor(COLOR_MENU);
    Color frameFg = sysColor(COLOR_MENUTEXT);
    const int inner = cols - 3; // between the two borders, the shadow column aside
    // For a box 20 cells wide the right border is in cell 18, counted from 0, and the shadow in
    // cell 19.
    const int right = box.left + (cols - 2) * kCellWidth;
    const int bottom = box.top + (rows - 2) * kCellHeight;

    auto line = [&](int y, char32_t l, char32_t mid, char32_t r) {
        // The string covers the frame without the shadow, cols - 1 cells. That is at least 2, so
        // the two ends never fall on the same cell.
        std::u32string g(static_cast<std::size_t>(inner + 2), mid);
        g.front() = l;
        g.back() = r;
        Glyphs(c, box.left, y, g, frameFg, menuBg);
    };
    line(box.top, U'┌', U'─', U'┐');
    line(bottom, U'└', U'─', U'┘');
    for (int y = box.top + kCellHeight; y < bottom; y += kCellHeight) {
        Glyphs(c, box.left, y, U"│", frameFg, menuBg);
        Glyphs(c, right, y, U"│", frameFg, menuBg);
        c.fill(RECT{box.left + kCellWidth, y, right, y + kCellHeight}, menuBg);
    }
    // The shadow: right column and bottom row, offset by one cell; the two cells it leaves
    // free in the box are the workspace's, never what an earlier popup left there.
    Color shadow = Color::Black;
    c.fill(RECT{right + kCellWidth, box.top + kCellHeight, box.right, box.bottom}, shadow);
    c.fill(RECT{box.left + kCellWidth, bottom + kCellHeight, box.right, box.bottom}, shadow);
    c.fill(RECT{right + kCellWidth, box.top, box.right, box.top + kCellHeight},
           sysColor(COLOR_APPWORKSPACE));
    c.fill(RECT{box.left, bottom + kCellHeight, box.left + kCellWidth, box.bottom},
           sysColor(COLOR_APPWORKSPACE));

    for (const MenuItemLook& item : items) {
        if (item.separator) {
            // Drawn from the box's left edge, not the item's, so that its end pieces replace the
            // side borders and join them.
            line(item.rect.top, U'├', U'─', U'┤');
            continue;
        }
        const Color fg = item.fg;
        const Color bg = item.bg;
        c.fill(item.rect, bg);
        int y = item.rect.top;
        if (item.checked)
            Glyphs(c, item.rect.left, y, U"✓", fg, bg);
        // The first cell of an item is for the check mark and the second stays blank, so texts
        // line up whether checked or not.
        int x = item.rect.left + 2 * kCellWidth;
        c.clippedTo(item.rect).text(x, y, item.text, fg, bg);
        Underline(c, x, y, item);
        // One blank cell is kept at the right, and the arrow or the accelerator ends just before
        // it. With the item's right edge at 160, tail is 152: the arrow starts at 144 and a 6-cell
        // accelerator at 104. An item that opens a popup shows the arrow even if it has an
        // accelerator.
        int tail = item.rect.right - kCellWidth;
        if (item.popup)
            Glyphs(c, tail - kCellWidth, y, U"►", fg, bg);
        else if (!item.accelerator.empty())
            c.clippedTo(item.rect).text(tail - TextCells(item.accelerator) * kCellWidth, y,
                                        item.accelerator, fg, bg);
    }
}

} // namespace platform::display
