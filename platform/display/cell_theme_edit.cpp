#include "display/cell_theme.h"

#include "display/cp932_text.h"
#include "display/cell_surface.h"

#include <algorithm>

namespace platform::display {

namespace {

// A field has no border in cells: its own background shows it in colour, the underline
// of its line in any mode (monochrome too), as input lines of terminal programs do.
constexpr Color kFieldBack = Color::Cyan;

} // namespace

void CellTheme::drawEdit(const Canvas& c, const EditLook& e) {
    Canvas inside = c.clippedTo(e.rect);
    Color bg = kFieldBack;
    Color fg = e.roles.text;
    const RECT line{e.rect.left, e.textTop, e.rect.right, e.textTop + kCellHeight};
    inside.fill(e.rect, e.roles.window);
    // Blanks in the text's colour: the underline under them is that colour, whatever the
    // cells held before (a fill keeps their foreground).
    inside.fillGlyph(line, U' ', fg, bg);

    const int size = static_cast<int>(e.text.size());
    int selStart = std::clamp(e.selStart, 0, size);
    int selEnd = std::clamp(e.selEnd, selStart, size);
    std::string_view before = e.text.substr(0, static_cast<std::size_t>(selStart));
    std::string_view selected = e.text.substr(static_cast<std::size_t>(selStart),
                                              static_cast<std::size_t>(selEnd - selStart));
    std::string_view after = e.text.substr(static_cast<std::size_t>(selEnd));

    int x = e.rect.left;
    inside.text(x, e.textTop, before, fg, bg);
    x += TextCells(before) * kCellWidth;
    if (!selected.empty()) {
        inside.text(x, e.textTop, selected, e.roles.highlightText, e.roles.highlight);
        x += TextCells(selected) * kCellWidth;
    }
    inside.text(x, e.textTop, after, fg, bg);
    inside.underline(line);
}

} // namespace platform::display
