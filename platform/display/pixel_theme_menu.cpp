/*
 * Paints menu bar items and popup menus and states the popup's spacing. popupMetrics and
 * drawMenuPopup belong together: the margins, indent and trailing space returned by the one are
 * those the other draws with. Item rectangles arrive already laid out, and each item brings its
 * own text colours. In a popup the panel and shadow are painted first and the rows on top.
 */
#include "display/pixel_theme.h"

#include <algorithm>

namespace platform::display {

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr int kShadow = 2;

// A check mark in the 8 x 16 cell at (x, y).
void Check(const Canvas& c, int x, int y, Color ink) {
    // Each column is two pixels high and starts at y + 4 plus its entry. The stroke falls to rows
    // y + 10 and y + 11 in column 2, then climbs to y + 6 in column 6.
    static constexpr int kRise[7] = {4, 5, 6, 5, 4, 3, 2};
    for (int i = 0; i < 7; ++i)
        c.fill(RECT{x + i, y + 4 + kRise[i], x + i + 1, y + 6 + kRise[i]}, ink);
}

} // namespace

// A text item gets no background here, so what was painted behind it shows through, and its
// selected state is expressed only by the colours it carries.
void PixelTheme::drawMenuBarItem(const Canvas& c, const MenuItemLook& item) {
    const RECT& r = item.rect;
    if (item.kind == MenuItemLook::Kind::SysBox) {
        // A maximised document's system-menu box.
        RECT box{r.left, r.top, std::min<LONG>(r.right, r.left + 20), r.bottom};
        c.fill(box, Color::LightGray);
        int by = (box.top + box.bottom) / 2 - 1;
        c.fill(RECT{box.left + 5, by, box.right - 5, by + 3}, Color::White);
        pixel::Frame(c, RECT{box.left + 5, by, box.right - 5, by + 3}, Color::Black);
        // Inverting comes last so that the finished box, bar included, is reversed.
        if (item.selected)
            c.invert(box);
    } else if (item.kind == MenuItemLook::Kind::RestoreBox) {
        // The box keeps to the right end of the item and is at most 20 pixels wide; a narrower
        // item limits it to its own width.
        RECT box{std::max<LONG>(r.left, r.right - 20), r.top, r.right, r.bottom};
        pixel::BoxButton(c, box, item.selected);
        int mid = (box.top + box.bottom) / 2;
        pixel::ArrowMark(c, RECT{box.left, box.top, box.right, mid + 1}, pixel::Arrow::Up,
                         Color::Black);
        pixel::ArrowMark(c, RECT{box.left, mid - 1, box.right, box.bottom}, pixel::Arrow::Down,
                         Color::Black);
    } else {
        pixel::Label(c, r.left + kCellW, r.top, item.text, item.mnemonicByte, item.fg, item.bg,
                     false);
    }
}

PopupMetrics PixelTheme::popupMetrics() const {
    PopupMetrics pm;
    // A black line around the rows and a shadow of kShadow pixels.
    pm.left = 1;
    pm.top = 1;
    // The right and bottom margins hold both the outline and the shadow, 3 pixels in all, against
    // 1 at the left and top.
    pm.right = 1 + kShadow;
    pm.bottom = 1 + kShadow;
    // The two extra pixels leave one free above and one below the text.
    pm.rowHeight = kCellH + 2;
    pm.separatorHeight = 8;
    // Two cells leave room for the check mark, which takes columns 2 to 8 of the row.
    pm.indent = 2 * kCellW;
    pm.accelGap = 2 * kCellW;
    pm.trail = kCellW;
    return pm;
}

void PixelTheme::drawMenuPopup(const Canvas& c, const RECT& box,
                               std::span<const MenuItemLook> items) {
    const PopupMetrics pm = popupMetrics();
    // A box with no space left inside its margins is not drawn at all.
    if (box.right - box.left <= pm.left + pm.right || box.bottom - box.top <= pm.top + pm.bottom)
        return;
    Color menuBg = sysColor(COLOR_MENU);
    // The panel, and its shadow offset to the right and down.
    RECT panel{box.left, box.top, box.right - kShadow, box.bottom - kShadow};
    c.fill(panel, menuBg);
    pixel::Frame(c, panel, Color::Black);
    // The shadow starts kShadow pixels down and to the right, so the two small squares it leaves
    // free at the top right and bottom left take the workspace colour.
    c.fill(RECT{panel.right, box.top, box.right, box.top + kShadow}, sysColor(COLOR_APPWORKSPACE));
    c.fill(RECT{box.left, panel.bottom, box.left + kShadow, box.bottom},
           sysColor(COLOR_APPWORKSPACE));
    c.fill(RECT{panel.right, box.top + kShadow, box.right, box.bottom}, Color::DarkGray);
    c.fill(RECT{box.left + kShadow, panel.bottom, box.right, box.bottom}, Color::DarkGray);

    for (const MenuItemLook& item : items) {
        const RECT& r = item.rect;
        if (item.separator) {
            int y = (r.top + r.bottom) / 2;
            // The line runs over the full panel, past the item's own rectangle if need be, so that
            // it joins the outline on both sides.
            c.fill(RECT{panel.left, y, panel.right, y + 1}, Color::Black);
            continue;
        }
        const Color fg = item.fg;
        const Color bg = item.bg;
        Canvas row = c.clippedTo(r);
        row.fill(r, bg);
        int y = r.top + std::max<int>(0, (r.bottom - r.top - kCellH) / 2);
        if (item.checked)
            Check(row, r.left + 2, y, fg);
        int x = r.left + pm.indent;
        pixel::Label(row, x, y, item.text, item.mnemonicByte, fg, bg, false);
        int tail = r.right - pm.trail;
        // The submenu arrow and the accelerator share the right end, and the arrow wins if an item
        // has both. An accelerator of two cells starts 24 pixels from the right edge: 16 of text
        // and 8 of trail.
        if (item.popup)
            pixel::ArrowMark(row, RECT{tail - kCellW, y, tail, y + kCellH}, pixel::Arrow::Right,
                             fg);
        else if (!item.accelerator.empty())
            row.text(tail - pixel::TextWidth(item.accelerator), y, item.accelerator, fg, bg, false);
    }
}

} // namespace platform::display
