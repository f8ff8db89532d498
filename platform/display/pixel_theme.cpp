/*
 * Paints window borders, captions and scroll bars out of rectangle fills and cell text, and
 * supplies the box, bevel, arrow and label helpers that the other controls and menus are built
 * from. drawFrame lays down the border and then hands a non-empty caption to drawCaption;
 * drawScrollBar works on its own. Painting runs from back to front, so later fills deliberately
 * cover earlier ones and their order matters. Rectangles are half-open: right and bottom are the
 * first column and row outside.
 */
#include "display/pixel_theme.h"

#include "display/color_scheme.h"

#include "display/cp932_text.h"

#include <algorithm>
#include <array>

namespace platform::display {

namespace {

// Text measuring, mnemonic lines and title centring count on this cell size, so it has to agree
// with the advance of the font the surface draws with.
constexpr int kCellW = 8;
constexpr int kCellH = 16;

} // namespace

Metrics PixelMetrics() {
    Metrics m;
    m.cxBorder = 1;
    m.cyBorder = 1;
    // drawFrame takes the thickness of all four sides from cxFrame, which fits because cyFrame has
    // the same value.
    m.cxFrame = 4;
    m.cyFrame = 4;
    m.cyCaption = 20;
    m.cyMenu = 16;
    m.cxVScroll = 16;
    m.cyHScroll = 16;
    m.cxIcon = 32;
    m.cyIcon = 32;
    m.cxSize = 20;
    // drawFrame also adds cySize to the frame thickness to place the sizing notches: 20 + 4 puts
    // them 24 pixels in from each corner.
    m.cySize = 20;
    m.cxChildBorder = 1;
    m.cyChildBorder = 1;
    m.gridX = 1;
    m.gridY = 1;
    m.captionInTopFrame = false;
    m.trackOutline = true;
    return m;
}

namespace pixel {

// The four strips lie inside r and overlap at the corners, so the outline takes no space beyond r
// and needs no separate corner pixels.
void Frame(const Canvas& c, const RECT& r, Color color, int t) {
    c.fill(RECT{r.left, r.top, r.right, r.top + t}, color);
    c.fill(RECT{r.left, r.bottom - t, r.right, r.bottom}, color);
    c.fill(RECT{r.left, r.top, r.left + t, r.bottom}, color);
    c.fill(RECT{r.right - t, r.top, r.right, r.bottom}, color);
}

// Each pass adds one line per side, working inwards. The light lines stop one pixel short of that
// pass's shadow, and the next pass's shadow starts at the outer edge again, so at depth 2 the
// shadow owns the top right and bottom left corners completely.
void Raised(const Canvas& c, const RECT& r, Color light, Color shadow, int depth) {
    for (int i = 0; i < depth; ++i) {
        c.fill(RECT{r.left, r.bottom - 1 - i, r.right - i, r.bottom - i}, shadow);
        c.fill(RECT{r.right - 1 - i, r.top, r.right - i, r.bottom - i}, shadow);
        c.fill(RECT{r.left, r.top + i, r.right - 1 - i, r.top + i + 1}, light);
        c.fill(RECT{r.left + i, r.top, r.left + i + 1, r.bottom - 1 - i}, light);
    }
}

void BoxButton(const Canvas& c, const RECT& r, bool pushed) {
    c.fill(r, Color::LightGray);
    Frame(c, r, Color::Black);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The pushed look has one flat dark line in place of the bevel. A raised box gets a bevel two
    // pixels deep only when it is wider than 14, so that a narrow one keeps some face.
    if (pushed)
        Frame(c, in, Color::DarkGray);
    else
        Raised(c, in, Color::White, Color::DarkGray, (r.right - r.left) > 14 ? 2 : 1);
}

void ArrowMark(const Canvas& c, const RECT& r, Arrow dir, Color color) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // In a 16 x 16 box the size is 4 and the centre is (8, 8). Arrow::Up then fills rows 6 to 9
    // with widths 1, 3, 5 and 7, all centred on column 7. The lower limit of 1 leaves a single dot
    // in a tiny box.
    int size = std::max(1, std::min(w, h) / 4); // rows of the triangle
    int cx = r.left + w / 2, cy = r.top + h / 2;
    for (int i = 0; i < size; ++i) {
        // Row i of the triangle, from its point outwards.
        switch (dir) {
            case Arrow::Up:
                c.fill(RECT{cx - i - 1, cy - size / 2 + i, cx + i, cy - size / 2 + i + 1}, color);
                break;
            case Arrow::Down:
                c.fill(RECT{cx - i - 1, cy + size / 2 - i, cx + i, cy + size / 2 - i + 1}, color);
                break;
            case Arrow::Left:
                c.fill(RECT{cx - size / 2 + i, cy - i - 1, cx - size / 2 + i + 1, cy + i}, color);
                break;
            case Arrow::Right:
                c.fill(RECT{cx + size / 2 - i, cy - i - 1, cx + size / 2 - i + 1, cy + i}, color);
                break;
        }
    }
}

// Every second pixel is set, counted from the left and top edges. The far edges use the same
// count, so whether the far corners get a dot depends on the size being odd or even.
void Dotted(const Canvas& c, const RECT& r, Color color) {
    for (int x = r.left; x < r.right; x += 2) {
        c.fill(RECT{x, r.top, x + 1, r.top + 1}, color);
        c.fill(RECT{x, r.bottom - 1, x + 1, r.bottom}, color);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        c.fill(RECT{r.left, y, r.left + 1, y + 1}, color);
        c.fill(RECT{r.right - 1, y, r.right, y + 1}, color);
    }
}

int TextWidth(std::string_view cp932) {
    return TextCells(cp932) * kCellW;
}

// mnemonicByte is a byte offset, not a character index, and must fall on the start of a character
// because the text before and after it is measured separately. A negative offset, or one at or
// past the end, draws the text with no line.
int Label(const Canvas& c, int x, int y, std::string_view text, int mnemonicByte, Color fg,
          Color bg, bool opaque) {
    int advance = c.text(x, y, text, fg, bg, opaque);
    if (mnemonicByte < 0 || static_cast<std::size_t>(mnemonicByte) >= text.size())
        return advance;
    std::string_view rest = text.substr(static_cast<std::size_t>(mnemonicByte));
    std::vector<TextChar> chars = SplitCp932(rest);
    // The line is as wide as the character it marks: 8 pixels for one cell, 16 for a double-byte
    // character.
    int cells = chars.empty() ? 1 : chars.front().cells;
    // For "Exit" with offset 1 at x = 10, the line covers columns 18 to 25 in row y + 14. It is
    // filled after the text so that an opaque background cannot erase it.
    int left = x + TextWidth(text.substr(0, static_cast<std::size_t>(mnemonicByte)));
    c.fill(RECT{left, y + kCellH - 2, left + cells * kCellW, y + kCellH - 1}, fg);
    return advance;
}

} // namespace pixel

void PixelTheme::drawCaption(const Canvas& canvas, const FrameLook& f) const {
    RECT cap = f.caption;
    Canvas c = canvas.clippedTo(cap);
    const Color bg = f.captionBack, fg = f.captionText;
    c.fill(cap, bg);
    // A line parts the caption from what lies below.
    c.fill(RECT{cap.left, cap.bottom - 1, cap.right, cap.bottom}, Color::Black);
    // The boxes and the title are laid out above the dividing line, so none of them paints over
    // it.
    RECT inner{cap.left, cap.top, cap.right, cap.bottom - 1};
    if (!RectEmpty(f.sysBox)) {
        // Only the left and right of the box are used; its height follows the caption. The same
        // holds for the boxes drawn by captionBox.
        RECT sys{f.sysBox.left, inner.top, f.sysBox.right, inner.bottom};
        const int box = sys.right - sys.left;
        c.fill(sys, Color::LightGray);
        c.fill(RECT{sys.right - 1, sys.top, sys.right, sys.bottom}, Color::Black);
        // The bar: long for a main window, short for a document.
        int h = sys.bottom - sys.top;
        // The last column of the box is a divider, hence box - 1 when centring. A box 20 wide
        // gives a main window a bar of 14 starting at 2, and a child window a bar of 9 starting at
        // 5.
        int barW = f.childWindow ? (box - 1) / 2 : box - 6;
        int bx = sys.left + (box - 1 - barW) / 2, by = sys.top + h / 2 - 1;
        // The grey copy one pixel down and right goes first; the white bar then covers all but its
        // edge, which is left as a shadow.
        c.fill(RECT{bx + 1, by + 1, bx + barW + 1, by + 4}, Color::DarkGray);
        c.fill(RECT{bx, by, bx + barW, by + 3}, Color::White);
        pixel::Frame(c, RECT{bx, by, bx + barW, by + 3}, Color::Black);
    }
    // An empty rectangle means the window lacks that box. With restore set, dir is ignored and an
    // up and a down arrow share the height.
    auto captionBox = [&](const RECT& at, bool restore, pixel::Arrow dir) {
        if (RectEmpty(at))
            return;
        RECT r{at.left, inner.top, at.right, inner.bottom};
        c.fill(RECT{r.left, r.top, r.left + 1, r.bottom}, Color::Black);
        RECT b{r.left + 1, r.top, r.right, r.bottom};
        c.fill(b, Color::LightGray);
        pixel::Raised(c, b, Color::White, Color::DarkGray, 2);
        int mid = (b.top + b.bottom) / 2;
        if (restore) {
            pixel::ArrowMark(c, RECT{b.left, b.top, b.right, mid + 1}, pixel::Arrow::Up,
                             Color::Black);
            pixel::ArrowMark(c, RECT{b.left, mid - 1, b.right, b.bottom}, pixel::Arrow::Down,
                             Color::Black);
        } else {
            pixel::ArrowMark(c, b, dir, Color::Black);
        }
    };
    captionBox(f.maxBox, f.maximized, pixel::Arrow::Up);
    captionBox(f.minBox, false, pixel::Arrow::Down);
    const RECT title = TitleArea(f);
    const int left = title.left, right = title.right;
    if (right <= left || f.title.empty())
        return;
    RECT area{left, inner.top, right, inner.bottom};
    int w = pixel::TextWidth(f.title);
    // The title is centred only if at least 8 pixels are spare; otherwise it starts 4 pixels in
    // and the clip cuts its end. An 80-pixel title in an area of 200 starts at 60, in one of 84 at
    // 4.
    int x = w + 8 <= right - left ? left + (right - left - w) / 2 : left + 4;
    int y = inner.top + std::max(0, (inner.bottom - inner.top - kCellH) / 2);
    c.clippedTo(area).text(x, y, f.title, fg, bg, false);
}

void PixelTheme::drawFrame(const Canvas& c, const FrameLook& f) {
    const RECT& w = f.window;
    if (f.thickFrame || f.dialogFrame) {
        Color band = f.borderBand;
        // The sizing frame takes precedence: borderBand is replaced only for a dialog frame that
        // cannot be sized.
        if (f.dialogFrame && !f.thickFrame)
            band = f.active ? sysColor(COLOR_ACTIVECAPTION) : Color::LightGray;
        int fx = metrics_.cxFrame;
        pixel::Frame(c, w, band, fx);
        pixel::Frame(c, w, sysColor(COLOR_WINDOWFRAME));
        // The second line lies on the innermost pixel of the band. With a thickness of 4 the lines
        // take pixels 0 and 3, and two pixels of band colour show between them.
        pixel::Frame(c, RECT{w.left + fx - 1, w.top + fx - 1, w.right - fx + 1, w.bottom - fx + 1},
                     sysColor(COLOR_WINDOWFRAME));
        if (f.thickFrame) {
            // The notches that mark the sizing corners.
            int k = metrics_.cySize + fx;
            Color line = sysColor(COLOR_WINDOWFRAME);
            c.fill(RECT{w.left + k, w.top, w.left + k + 1, w.top + fx}, line);
            c.fill(RECT{w.right - k - 1, w.top, w.right - k, w.top + fx}, line);
            c.fill(RECT{w.left + k, w.bottom - fx, w.left + k + 1, w.bottom}, line);
            c.fill(RECT{w.right - k - 1, w.bottom - fx, w.right - k, w.bottom}, line);
            c.fill(RECT{w.left, w.top + k, w.left + fx, w.top + k + 1}, line);
            c.fill(RECT{w.right - fx, w.top + k, w.right, w.top + k + 1}, line);
            c.fill(RECT{w.left, w.bottom - k - 1, w.left + fx, w.bottom - k}, line);
            c.fill(RECT{w.right - fx, w.bottom - k - 1, w.right, w.bottom - k}, line);
        }
    } else if (f.border) {
        pixel::Frame(c, w, sysColor(COLOR_WINDOWFRAME));
    }
    // The caption does not depend on the border kind, so a window without any border can still
    // have one.
    if (!RectEmpty(f.caption))
        drawCaption(c, f);
}

void PixelTheme::drawScrollBar(const Canvas& canvas, const ScrollLook& s) {
    const RECT& r = s.rect;
    if (RectEmpty(r))
        return;
    Canvas c = canvas.clippedTo(r);
    c.fill(r, sysColor(COLOR_SCROLLBAR));
    pixel::Frame(c, r, Color::Black);
    // A disabled bar differs only in its grey arrows; the thumb is drawn whenever its rectangle is
    // not empty.
    Color mark = s.enabled ? Color::Black : Color::DarkGray;
    auto arrow = [&](const RECT& part, pixel::Arrow dir) {
        if (RectEmpty(part))
            return;
        pixel::BoxButton(c, part);
        pixel::ArrowMark(c, part, dir, mark);
    };
    arrow(s.lineUp, s.vertical ? pixel::Arrow::Up : pixel::Arrow::Left);
    arrow(s.lineDown, s.vertical ? pixel::Arrow::Down : pixel::Arrow::Right);
    if (!RectEmpty(s.thumb))
        pixel::BoxButton(c, s.thumb);
}

} // namespace platform::display
