/*
 * Draws window frames, captions and scroll bars as glyphs in 8 x 16 pixel cells. drawFrame is the
 * way in for frames: it draws the border first and the caption second, so where the two overlap
 * the caption replaces the border line. Positions stay in pixels and step by whole cells, while
 * counts are in cells. The drawing keeps no state between calls: colours come from the look passed
 * in or from sysColor. DrawBox also serves the group box of drawButton.
 */
#include "display/cell_theme.h"

#include "display/color_scheme.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform::display {

namespace {

// One set of line glyphs: h and v are the edges, the other four the corners, top or bottom first,
// then left or right.
struct BoxChars {
    char32_t h, v, tl, tr, bl, br;
};
constexpr BoxChars kSingle{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
constexpr BoxChars kDouble{U'═', U'║', U'╔', U'╗', U'╚', U'╝'};

constexpr char32_t kArrowUp = U'▲';
constexpr char32_t kArrowDown = U'▼';
constexpr char32_t kArrowLeft = U'◄';
constexpr char32_t kArrowRight = U'►';
constexpr char32_t kTrack = U'░';
constexpr char32_t kThumb = U'█';

// Whole cells only: a width of 30 pixels gives 3 columns. An inverted rectangle gives 0.
int Cols(const RECT& r) {
    return std::max(0, (r.right - r.left) / kCellWidth);
}
int Rows(const RECT& r) {
    return std::max(0, (r.bottom - r.top) / kCellHeight);
}

void Glyph(const Canvas& c, int x, int y, char32_t g, Color fg, Color bg) {
    c.glyphs(x, y, std::u32string_view(&g, 1), fg, bg);
}

// n cells from (x, y) to the right, or down.
void Row(const Canvas& c, int x, int y, int n, char32_t g, Color fg, Color bg) {
    if (n > 0)
        c.fillGlyph(RECT{x, y, x + n * kCellWidth, y + kCellHeight}, g, fg, bg);
}
void Column(const Canvas& c, int x, int y, int n, char32_t g, Color fg, Color bg) {
    if (n > 0)
        c.fillGlyph(RECT{x, y, x + kCellWidth, y + n * kCellHeight}, g, fg, bg);
}

} // namespace

void DrawBox(const Canvas& c, int left, int top, int cols, int rows, bool doubleLine, Color fg,
             Color bg) {
    if (cols < 1 || rows < 1)
        return;
    const BoxChars& box = doubleLine ? kDouble : kSingle;
    int right = left + (cols - 1) * kCellWidth;
    int bottom = top + (rows - 1) * kCellHeight;
    // The edges run the full width and height, so they overwrite each other at the ends; the
    // corners must come last to replace those cells. A box of 10 x 4 cells at (0, 0) has its right
    // edge at x = 72 and its bottom edge at y = 48.
    Row(c, left, top, cols, box.h, fg, bg);
    Row(c, left, bottom, cols, box.h, fg, bg);
    Column(c, left, top, rows, box.v, fg, bg);
    Column(c, right, top, rows, box.v, fg, bg);
    Glyph(c, left, top, box.tl, fg, bg);
    Glyph(c, right, top, box.tr, fg, bg);
    Glyph(c, left, bottom, box.bl, fg, bg);
    Glyph(c, right, bottom, box.br, fg, bg);
}

void CellTheme::drawBorder(const Canvas& c, const FrameLook& f) const {
    const RECT& w = f.window;
    Color bg = f.borderBand;
    // A plain thin border takes the window colour; thick and dialog frames keep the band colour
    // and get double lines.
    if (f.border && !f.thickFrame && !f.dialogFrame)
        bg = sysColor(COLOR_WINDOW);
    Color fg = sysColor(COLOR_WINDOWFRAME);
    DrawBox(c, w.left, w.top, Cols(w), Rows(w), f.thickFrame || f.dialogFrame, fg, bg);
}

void CellTheme::drawCaption(const Canvas& c, const FrameLook& f) const {
    RECT cap = f.caption;
    // A frame keeps its corners; the caption lies between them.
    if (f.border || f.thickFrame || f.dialogFrame) {
        cap.left = std::max(cap.left, f.window.left + kCellWidth);
        cap.right = std::min(cap.right, f.window.right - kCellWidth);
    }
    if (RectEmpty(cap))
        return;
    const Color bg = f.captionBack, fg = f.captionText;
    c.fill(cap, bg);

    // A box: its mark between brackets, across its cells.
    auto drawBox = [&](const RECT& r, char32_t mark) {
        const int box = Cols(r);
        if (box < 1)
            return;
        // With three cells or more the mark sits between brackets, as in [-]. With one or two
        // there is no room for both, so the mark stands in the last cell without them. Clipping to
        // cap keeps a box from painting over the frame's corners.
        std::u32string g(static_cast<std::size_t>(box), U' ');
        if (box >= 3) {
            g.front() = U'[';
            g.back() = U']';
        }
        g[static_cast<std::size_t>(box / 2)] = mark;
        c.clippedTo(cap).glyphs(r.left, cap.top, g, fg, bg);
    };
    drawBox(f.sysBox, U'-');
    drawBox(f.minBox, kArrowDown);
    drawBox(f.maxBox, f.maximized ? U'↕' : kArrowUp);
    const RECT titleArea = RectIntersect(TitleArea(f), cap);
    const int left = titleArea.left, right = titleArea.right;
    if (right <= left || f.title.empty())
        return;

    int avail = (right - left) / kCellWidth;
    int cells = TextCells(f.title);
    int x = left;
    // The title is centred only if a blank cell remains on both sides: 10 cells in 20 start 5
    // cells in. With 10 in 11, halving the spare cell would give 0, so the next branch puts it on
    // the left. A title that fills or exceeds the area starts at its left edge and is cut at the
    // right.
    if (cells + 2 <= avail)
        x = left + ((avail - cells) / 2) * kCellWidth;
    else if (cells < avail)
        x = left + kCellWidth;
    c.clippedTo(titleArea).text(x, cap.top, f.title, fg, bg, true);
}

void CellTheme::drawFrame(const Canvas& c, const FrameLook& f) {
    if (f.border || f.thickFrame || f.dialogFrame)
        drawBorder(c, f);
    if (!RectEmpty(f.caption))
        drawCaption(c, f);
}

void CellTheme::drawScrollBar(const Canvas& c, const ScrollLook& s) {
    Color bg = sysColor(COLOR_SCROLLBAR);
    Color arrow = s.enabled ? sysColor(COLOR_BTNTEXT) : sysColor(COLOR_GRAYTEXT);
    Color track = sysColor(COLOR_BTNSHADOW);
    // An empty part is skipped, so a bar may come without a thumb or page areas. Disabling the bar
    // changes only the arrow colour.
    auto part = [&](const RECT& r, char32_t g, Color fg) {
        if (!RectEmpty(r))
            c.fillGlyph(r, g, fg, bg);
    };
    part(s.lineUp, s.vertical ? kArrowUp : kArrowLeft, arrow);
    part(s.pageUp, kTrack, track);
    part(s.thumb, kThumb, sysColor(COLOR_BTNTEXT));
    part(s.pageDown, kTrack, track);
    part(s.lineDown, s.vertical ? kArrowDown : kArrowRight, arrow);
}

} // namespace platform::display
