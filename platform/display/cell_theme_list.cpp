/*
 * Draws a list from its first item downwards, one line per item, with selection shown by colour
 * and the focused caret by an underline, so the two may be on different rows.
 */
#include "display/cell_theme.h"

namespace platform::display {

void CellTheme::drawList(const Canvas& c, const ListLook& l) {
    Canvas inside = c.clippedTo(l.rect);
    const Color bg = l.roles.window;
    const Color fg = l.roles.text;
    inside.fill(l.rect, bg);
    // Without this fallback a height of zero would stack the rows on one line.
    const int height = l.itemHeight > 0 ? l.itemHeight : 16;
    int y = l.rect.top;
    // Stops at the first row starting at or below the bottom; a row that only partly fits is drawn
    // and clipped.
    for (int row = 0; row < static_cast<int>(l.items.size()) && y < l.rect.bottom; ++row) {
        RECT line{l.rect.left, y, l.rect.right, y + height};
        const bool selected = row == l.selected;
        const Color rowBg = selected ? l.roles.highlight : bg;
        const Color rowFg = selected ? l.roles.highlightText : fg;
        if (selected)
            inside.fill(line, rowBg);
        inside.clippedTo(line).text(l.rect.left, y, l.items[static_cast<size_t>(row)], rowFg,
                                    rowBg);
        // The focus mark: the caret row underlined across the list.
        if (l.focused && row == l.caret)
            inside.underline(line);
        y += height;
    }
}

} // namespace platform::display
