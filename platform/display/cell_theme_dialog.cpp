/*
 * Draws buttons, check boxes, radio buttons, group boxes and static labels in character cells.
 * drawButton and drawLabel clip the canvas to the control, paint the background where the kind has
 * one, and pass the caption to LabelText, which adds the mnemonic underline. Focus is shown by
 * highlight colours on the caption, and a pushed state by inverting cells already drawn, so the
 * inversion has to come last.
 */
#include "display/cell_theme.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"

#include <algorithm>
#include <string>

namespace platform::display {

namespace {

void Glyph(const Canvas& c, int x, int y, char32_t g, Color fg, Color bg) {
    c.glyphs(x, y, std::u32string_view(&g, 1), fg, bg);
}

// Draws a label at (x, y) and underlines its mnemonic.
void LabelText(const Canvas& c, int x, int y, std::string_view text, int mnemonicByte, Color fg,
               Color bg) {
    c.text(x, y, text, fg, bg);
    int size = static_cast<int>(text.size());
    if (mnemonicByte < 0 || mnemonicByte >= size)
        return;
    // mnemonicByte is a byte offset, so the text before it is measured in cells: after five
    // single-width characters the underline starts 40 pixels from x.
    int at = x + TextCells(text.substr(0, static_cast<size_t>(mnemonicByte))) * kCellWidth;
    auto lead = static_cast<unsigned char>(text[static_cast<size_t>(mnemonicByte)]);
    // In CP932 these ranges are the lead bytes of two-byte characters. Both bytes must be measured
    // together so that the line spans the whole character; a lead at the very end of the text is
    // measured alone.
    bool wide = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                mnemonicByte + 1 < size;
    int cells =
        std::max(1, TextCells(text.substr(static_cast<size_t>(mnemonicByte), wide ? 2 : 1)));
    c.underline(RECT{at, y, at + cells * kCellWidth, y + kCellHeight});
}

// The top of the cell row in the middle of a rectangle.
int MiddleRow(const RECT& r) {
    // With an even number of rows the upper of the two middle ones is taken: 2 rows give the
    // first, 3 give the second. A rectangle lower than one cell counts as one row.
    int rows = std::max(1, (r.bottom - r.top) / kCellHeight);
    return r.top + ((rows - 1) / 2) * kCellHeight;
}

} // namespace

void CellTheme::drawButton(const Canvas& canvas, const ButtonLook& b) {
    Canvas c = canvas.clippedTo(b.rect);
    const RECT& r = b.rect;
    int cols = std::max(0, (r.right - r.left) / kCellWidth);
    int y = MiddleRow(r);
    Color text = b.roles.buttonText;
    using Kind = ButtonLook::Kind;

    if (b.kind == Kind::GroupBox) {
        Color fg = b.roles.frame;
        Color bg = b.roles.window;
        int rows = std::max(1, (r.bottom - r.top) / kCellHeight);
        int right = r.left + (std::max(cols, 1) - 1) * kCellWidth;
        // Only the outline is drawn, so what lies inside the group stays. The label then
        // overwrites the top line from the second cell on, clipped before the right corner.
        DrawBox(c, r.left, r.top, std::max(cols, 1), rows, false, fg, bg);
        if (!b.text.empty())
            LabelText(c.clippedTo(RECT{r.left + kCellWidth, r.top, right, r.top + kCellHeight}),
                      r.left + kCellWidth, r.top, b.text, b.mnemonicByte, b.roles.text, bg);
        return;
    }

    if (b.kind == Kind::CheckBox || b.kind == Kind::RadioButton) {
        const Roles& k = b.roles;
        c.fill(r, k.window);
        bool radio = b.kind == Kind::RadioButton;
        char32_t mark = U' ';
        if (b.check == 1)
            mark = radio ? U'•' : U'X';
        else if (b.check == 2)
            mark = U'▒';
        // The box takes three cells and the label starts at the fourth offset, leaving one blank
        // between them. A pushed state inverts just those three cells.
        std::u32string box{radio ? U'(' : U'[', mark, radio ? U')' : U']'};
        c.glyphs(r.left, y, box, k.text, k.window);
        if (b.pushed)
            c.invert(RECT{r.left, y, r.left + 3 * kCellWidth, y + kCellHeight});
        int x = r.left + 4 * kCellWidth;
        Color tfg = b.focused ? b.roles.highlightText : k.text;
        Color tbg = b.focused ? b.roles.highlight : k.window;
        LabelText(c, x, y, b.text, b.mnemonicByte, tfg, tbg);
        return;
    }

    // Push buttons: the face with the label centred between two edge marks;
    // the default button has pointed edges.
    Color face = b.roles.face;
    c.fill(r, face);
    bool isDefault = b.kind == Kind::DefaultPush;
    if (cols >= 2) {
        Glyph(c, r.left, y, isDefault ? U'<' : U'[', text, face);
        Glyph(c, r.left + (cols - 1) * kCellWidth, y, isDefault ? U'>' : U']', text, face);
    }
    int cells = TextCells(b.text);
    int inner = std::max(0, cols - 2);
    // One cell at each end is kept for the edge marks. In 12 columns a label of 4 cells has 10
    // inside, so it starts 1 + 3 = 4 cells in, at 32 pixels. A label too long starts right after
    // the left mark and is clipped before the right one.
    int x = r.left + kCellWidth + std::max(0, (inner - cells) / 2) * kCellWidth;
    Canvas inside = c.clippedTo(RECT{r.left + kCellWidth, r.top, r.right - kCellWidth, r.bottom});
    Color tfg = b.focused ? b.roles.highlightText : text;
    Color tbg = b.focused ? b.roles.highlight : face;
    LabelText(inside, x, y, b.text, b.mnemonicByte, tfg, tbg);
    if (b.pushed)
        c.invert(r);
}

void CellTheme::drawLabel(const Canvas& canvas, const LabelLook& l) {
    Canvas c = canvas.clippedTo(l.rect);
    Color bg = l.roles.window;
    Color fg = l.roles.text;
    c.fill(l.rect, bg);
    int cols = (l.rect.right - l.rect.left) / kCellWidth;
    int cells = TextCells(l.text);
    int x = l.rect.left;
    // A label as wide as the rectangle or wider stays at the left, so its beginning remains
    // visible. With 4 cells in 10, centring moves it 3 cells and right alignment 6.
    if (l.align == 1 && cells < cols)
        x += ((cols - cells) / 2) * kCellWidth;
    else if (l.align == 2 && cells < cols)
        x += (cols - cells) * kCellWidth;
    LabelText(c, x, l.rect.top, l.text, l.mnemonicByte, fg, bg);
}

} // namespace platform::display
