#include "display/cell_theme.h"

#include "display/color_scheme.h"

#include "display/cell_surface.h"
#include "display/cp932_text.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform::display {

namespace {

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

int Cols(const RECT& r) {
    return std::max(0, (r.right - r.left) / kCellWidth);
}
int Rows(const RECT& r) {
    return std::max(0, (r.bottom - r.top) / kCellHeight);
}

void Glyph(const Canvas& c, int x, int y, char32_t g, Color fg, Color bg) {
    c.glyphs(x, y, std::u32string_view(&g, 1), fg, bg);
}

void Row(const Canvas& c, int x, int y, int n, char32_t g, Color fg, Color bg) {
    if (n > 0)
        c.glyphs(x, y, std::u32string(static_cast<std::size_t>(n), g), fg, bg);
}

} // namespace

Color CellTheme::sysColor(int index) const {
    return DefaultSchemeColor(index);
}

void CellTheme::drawBorder(const Canvas& c, const FrameLook& f) const {
    const RECT& w = f.window;
    int cols = Cols(w);
    int rows = Rows(w);
    if (cols < 1 || rows < 1)
        return;
    const BoxChars& box = (f.thickFrame || f.dialogFrame) ? kDouble : kSingle;
    Color bg = sysColor(f.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    if (f.border && !f.thickFrame && !f.dialogFrame)
        bg = sysColor(COLOR_WINDOW);
    Color fg = sysColor(COLOR_WINDOWFRAME);
    int right = w.left + (cols - 1) * kCellWidth;
    int bottom = w.top + (rows - 1) * kCellHeight;
    Row(c, w.left, w.top, cols, box.h, fg, bg);
    Row(c, w.left, bottom, cols, box.h, fg, bg);
    for (int y = w.top; y <= bottom; y += kCellHeight) {
        Glyph(c, w.left, y, box.v, fg, bg);
        Glyph(c, right, y, box.v, fg, bg);
    }
    Glyph(c, w.left, w.top, box.tl, fg, bg);
    Glyph(c, right, w.top, box.tr, fg, bg);
    Glyph(c, w.left, bottom, box.bl, fg, bg);
    Glyph(c, right, bottom, box.br, fg, bg);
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
    Color bg = sysColor(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Color fg = f.active ? sysColor(COLOR_CAPTIONTEXT) : sysColor(COLOR_WINDOWTEXT);
    c.fill(cap, bg);

    int box = std::max(1, metrics_.cxSize / kCellWidth); // cells per caption box
    int left = cap.left;
    int right = cap.right;
    auto drawBox = [&](int x, char32_t mark) {
        std::u32string g(static_cast<std::size_t>(box), U' ');
        if (box >= 3) {
            g.front() = U'[';
            g.back() = U']';
        }
        g[static_cast<std::size_t>(box / 2)] = mark;
        c.clippedTo(cap).glyphs(x, cap.top, g, fg, bg);
    };
    if (f.sysMenu) {
        drawBox(left, U'-');
        left += box * kCellWidth;
    }
    if (f.maximizeBox) {
        right -= box * kCellWidth;
        drawBox(right, f.maximized ? U'↕' : kArrowUp);
    }
    if (f.minimizeBox) {
        right -= box * kCellWidth;
        drawBox(right, kArrowDown);
    }
    if (right <= left || f.title.empty())
        return;

    RECT titleArea{left, cap.top, right, cap.bottom};
    int avail = (right - left) / kCellWidth;
    int cells = TextCells(f.title);
    int x = left;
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
    if (!RectEmpty(f.menuBar))
        c.fill(f.menuBar, sysColor(COLOR_MENU));
    if (!RectEmpty(f.vscroll) && !RectEmpty(f.hscroll)) {
        // The corner between two scroll bars.
        RECT corner{f.vscroll.left, f.hscroll.top, f.vscroll.right, f.hscroll.bottom};
        c.fill(corner, sysColor(COLOR_BTNFACE));
    }
}

int ScrollThumbCell(int trackCells, int pos, int min, int max) {
    if (trackCells <= 0 || max <= min)
        return -1;
    long long p = std::clamp(pos, min, max) - static_cast<long long>(min);
    long long span = static_cast<long long>(max) - min;
    return static_cast<int>(p * (trackCells - 1) / span);
}

void CellTheme::drawScrollBar(const Canvas& c, const ScrollLook& s) {
    const RECT& r = s.rect;
    if (RectEmpty(r))
        return;
    Color bg = sysColor(COLOR_SCROLLBAR);
    Color arrow = s.enabled ? sysColor(COLOR_BTNTEXT) : sysColor(COLOR_GRAYTEXT);
    Color track = sysColor(COLOR_BTNSHADOW);
    // Along the bar, every cell whose corner lies in it, counted on the screen: a bar that
    // does not end on a cell boundary still has its arrows on the first and last cell shown,
    // where a click reaches the bar's first and last cell's worth of pixels.
    const int unit = s.vertical ? kCellHeight : kCellWidth;
    const RECT screen = c.toScreen(r);
    const int firstCell = CeilUnits(s.vertical ? screen.top : screen.left, unit);
    const int length = CeilUnits(s.vertical ? screen.bottom : screen.right, unit) - firstCell;
    const int along = firstCell * unit - (s.vertical ? c.origin.y : c.origin.x);
    int thickness = s.vertical ? std::max(1, Cols(r)) : std::max(1, Rows(r));
    int thumb = s.enabled ? ScrollThumbCell(length - 2, s.pos, s.min, s.max) : -1;
    for (int i = 0; i < length; ++i) {
        char32_t g = kTrack;
        Color fg = track;
        if (i == 0) {
            g = s.vertical ? kArrowUp : kArrowLeft;
            fg = arrow;
        } else if (i == length - 1) {
            g = s.vertical ? kArrowDown : kArrowRight;
            fg = arrow;
        } else if (i - 1 == thumb) {
            g = kThumb;
            fg = sysColor(COLOR_BTNTEXT);
        }
        for (int k = 0; k < thickness; ++k) {
            int x = s.vertical ? r.left + k * kCellWidth : along + i * kCellWidth;
            int y = s.vertical ? along + i * kCellHeight : r.top + k * kCellHeight;
            Glyph(c, x, y, g, fg, bg);
        }
    }
}

} // namespace platform::display
