/*
 * Paints buttons, labels, edit fields and lists pixel by pixel. Each draw method narrows the
 * canvas to the control's rectangle, then paints from back to front, so the order of the calls
 * decides what stays visible. Nothing is remembered between calls: text, state and most colours
 * come from the look passed in, and a changed control has to be drawn again.
 */
#include "display/cp932_text.h"
#include "display/pixel_theme.h"

#include <algorithm>

namespace platform::display {

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;

// The top of a text line centred in r.
int MiddleTop(const RECT& r) {
    // A 20-pixel rectangle puts the text 2 pixels down; one lower than a text line starts it at
    // the top and lets the clip cut the rest.
    return r.top + std::max(0, (r.bottom - r.top - kCellH) / 2);
}

// A 12-pixel circle, row by row: the columns [from, 12 - from) are inside.
constexpr int kCircle[12] = {4, 2, 1, 1, 0, 0, 0, 0, 1, 1, 2, 4};

// Fills the disc with ink, then lays a smaller white one over it, which leaves the ring.
void RadioMark(const Canvas& c, int x, int y, bool checked, Color ink) {
    for (int row = 0; row < 12; ++row) {
        int from = kCircle[row];
        c.fill(RECT{x + from, y + row, x + 12 - from, y + row + 1}, ink);
        if (row > 0 && row < 11) {
            // The inset also respects the rows above and below, so white never touches the outside
            // vertically. Row 1 starts at column 2, but row 0 starts at 4, so its white begins at
            // 4.
            int in = std::max(kCircle[row] + 1, std::max(kCircle[row - 1], kCircle[row + 1]));
            c.fill(RECT{x + in, y + row, x + 12 - in, y + row + 1}, Color::White);
        }
    }
    if (checked)
        for (int row = 3; row < 9; ++row) {
            // The dot is 6 x 6 with its corners cut: the first and last rows are 4 pixels wide.
            int from = row == 3 || row == 8 ? 4 : 3;
            c.fill(RECT{x + from, y + row, x + 12 - from, y + row + 1}, ink);
        }
}

// A check of 1 draws a cross, 2 a grey square; any other value leaves the box empty.
void CheckMark(const Canvas& c, int x, int y, int check, Color ink) {
    c.fill(RECT{x, y, x + 12, y + 12}, Color::White);
    pixel::Frame(c, RECT{x, y, x + 12, y + 12}, ink);
    if (check == 2) {
        c.fill(RECT{x + 2, y + 2, x + 10, y + 10}, Color::LightGray);
    } else if (check == 1) {
        for (int i = 0; i < 10; ++i) {
            c.fill(RECT{x + 1 + i, y + 1 + i, x + 2 + i, y + 2 + i}, ink);
            c.fill(RECT{x + 10 - i, y + 1 + i, x + 11 - i, y + 2 + i}, ink);
        }
    }
}

} // namespace

void PixelTheme::drawButton(const Canvas& canvas, const ButtonLook& b) {
    Canvas c = canvas.clippedTo(b.rect);
    const RECT& r = b.rect;
    Color text = b.roles.buttonText;
    using Kind = ButtonLook::Kind;
    int tw = pixel::TextWidth(b.text);

    if (b.kind == Kind::GroupBox) {
        Color bg = b.roles.window;
        int line = r.top + kCellH / 2;
        // The top line runs through the middle of the title's height. The title is painted
        // afterwards with its own ground, which interrupts the line; the interior is not filled.
        pixel::Frame(c, RECT{r.left, line, r.right, r.bottom}, b.roles.frame);
        if (!b.text.empty())
            pixel::Label(c, r.left + 8, r.top, b.text, b.mnemonicByte, b.roles.text, bg);
        return;
    }

    if (b.kind == Kind::CheckBox || b.kind == Kind::RadioButton) {
        const Roles& k = b.roles;
        c.fill(r, k.window);
        int y = MiddleTop(r);
        // The 12-pixel mark is centred apart from the 16-pixel text: in a height of 20 it starts
        // at 4, the text at 2.
        int my = r.top + std::max(0, (r.bottom - r.top - 12) / 2);
        if (b.kind == Kind::RadioButton)
            RadioMark(c, r.left, my, b.check == 1, k.text);
        else
            CheckMark(c, r.left, my, b.check, k.text);
        if (b.pushed)
            pixel::Frame(c, RECT{r.left + 1, my + 1, r.left + 11, my + 11}, k.text);
        int x = r.left + 16;
        pixel::Label(c, x, y, b.text, b.mnemonicByte, k.text, k.window);
        if (b.focused)
            pixel::Dotted(c, RECT{x - 1, y, x + tw + 1, y + kCellH}, k.text);
        return;
    }

    // A push button: a black outline with its corners cut, a raised face; the
    // default button's outline is twice as thick.
    bool isDefault = b.kind == Kind::DefaultPush;
    Color face = b.roles.face;
    // The four corner pixels keep this colour, because the outline strips below stop one pixel
    // short of them.
    c.fill(r, b.roles.window);
    RECT body{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    c.fill(body, face);
    Color frame = b.roles.frame;
    c.fill(RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
    c.fill(RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
    c.fill(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
    c.fill(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
    if (isDefault)
        pixel::Frame(c, body, frame);
    // The default button's second frame takes one more pixel on each side, so the 3D edges move
    // inwards to spare it.
    RECT face3d =
        isDefault ? RECT{body.left + 1, body.top + 1, body.right - 1, body.bottom - 1} : body;
    // The comma joins both fills into the one statement this branch holds. A pushed button gets a
    // shadow along the top and left instead of the raised edges.
    if (b.pushed)
        c.fill(RECT{face3d.left, face3d.top, face3d.right, face3d.top + 1}, b.roles.shadow),
            c.fill(RECT{face3d.left, face3d.top, face3d.left + 1, face3d.bottom}, b.roles.shadow);
    else
        pixel::Raised(c, face3d, Color::White, b.roles.shadow, 2);
    int shift = b.pushed ? 1 : 0;
    // Text too wide for the button starts 2 pixels in and is cut on the right. With a width of 80
    // and text of 40 it starts at 20, or 21 when pushed.
    int x = r.left + std::max(2, (r.right - r.left - tw) / 2) + shift;
    int y = MiddleTop(r) + shift;
    // The tighter clip keeps long text and the focus mark off the outline and the outer side
    // edges.
    Canvas inside = c.clippedTo(RECT{face3d.left + 1, face3d.top, face3d.right - 2, face3d.bottom});
    pixel::Label(inside, x, y, b.text, b.mnemonicByte, text, face, false);
    if (b.focused)
        pixel::Dotted(inside, RECT{x - 2, y, x + tw + 2, y + kCellH}, Color::Black);
}

void PixelTheme::drawLabel(const Canvas& canvas, const LabelLook& l) {
    Canvas c = canvas.clippedTo(l.rect);
    Color bg = l.roles.window;
    Color fg = l.roles.text;
    c.fill(l.rect, bg);
    int room = l.rect.right - l.rect.left;
    int w = pixel::TextWidth(l.text);
    int x = l.rect.left;
    // Alignment applies only to text that fits; wider text stays at the left so that its beginning
    // shows. With 100 pixels of room and 40 of text, centring adds 30 and right alignment 60.
    if (l.align == 1 && w < room)
        x += (room - w) / 2;
    else if (l.align == 2 && w < room)
        x += room - w;
    pixel::Label(c, x, l.rect.top, l.text, l.mnemonicByte, fg, bg);
}

void PixelTheme::drawEdit(const Canvas& canvas, const EditLook& e) {
    Canvas c = canvas.clippedTo(e.rect);
    Color bg = e.roles.window;
    Color fg = e.roles.text;
    c.fill(e.rect, bg);
    int size = static_cast<int>(e.text.size());
    // The selection may run backwards or past the text: 7 to 3 in a text of size 5 becomes 3 to 5.
    // The three parts drawn below therefore always cover the text exactly once.
    int s0 = std::clamp(std::min(e.selStart, e.selEnd), 0, size);
    int s1 = std::clamp(std::max(e.selStart, e.selEnd), 0, size);
    int x = e.rect.left;
    auto part = [&](int from, int to) { return e.text.substr(from, to - from); };
    x += c.text(x, e.textTop, part(0, s0), fg, bg);
    x += c.text(x, e.textTop, part(s0, s1), e.roles.highlightText, e.roles.highlight);
    c.text(x, e.textTop, part(s1, size), fg, bg);
    // What an input method composes: underlined under its glyphs.
    int c0 = std::clamp(e.compositionStart, 0, size);
    // The lower bound c0 turns an end before the start into an empty range, which draws no line.
    int c1 = std::clamp(e.compositionEnd, c0, size);
    if (c1 > c0) {
        // Offsets into the string are not columns, so the text before them is measured in cells
        // and then scaled to pixels.
        int left = e.rect.left + TextCells(part(0, c0)) * kCellW;
        int right = left + TextCells(part(c0, c1)) * kCellW;
        c.fill(RECT{left, e.textTop + kCellH - 1, right, e.textTop + kCellH}, fg);
    }
}

void PixelTheme::drawList(const Canvas& canvas, const ListLook& l) {
    Canvas c = canvas.clippedTo(l.rect);
    Color bg = l.roles.window;
    Color fg = l.roles.text;
    c.fill(l.rect, bg);
    // A height of at least 1 makes each row start lower than the last, so the loop can stop at the
    // bottom edge.
    int h = std::max(1, l.itemHeight);
    for (std::size_t i = 0; i < l.items.size(); ++i) {
        int top = l.rect.top + static_cast<int>(i) * h;
        // A row that starts above the bottom but ends below it is still drawn, and the clip cuts
        // it.
        if (top >= l.rect.bottom)
            break;
        RECT row{l.rect.left, top, l.rect.right, top + h};
        bool sel = static_cast<int>(i) == l.selected;
        Color rowBg = sel ? l.roles.highlight : bg;
        c.fill(row, rowBg);
        c.text(row.left + 2, MiddleTop(row), l.items[i], sel ? l.roles.highlightText : fg, rowBg,
               false);
        // The caret row can differ from the selected one, so the dots take their colour from this
        // row's own ground.
        if (l.focused && static_cast<int>(i) == l.caret)
            pixel::Dotted(c, row, sel ? Color::White : Color::Black);
    }
}

} // namespace platform::display
