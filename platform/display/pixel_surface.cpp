/*
 * Holds the screen twice: a colour per pixel in pixels_, and a character per whole 8x16 cell in
 * cells_, so that toText can read the text back. Drawing goes through each(), which clips, extends
 * the dirty rectangle and hands the surviving pixels to a small function. Text drawing then
 * reports its characters to noteCell, and fill blanks the cells it covers. resize rebuilds both
 * grids together.
 */
#include "display/pixel_surface.h"

#include "display/cp932_text.h"
#include "display/utf8.h"

#include <algorithm>
#include <array>

namespace platform::display {

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;

// A rectangle wholly outside comes back inverted rather than as zeros, so callers test for
// emptiness or use loops that then don't run.
RECT Clamp(const RECT& r, int width, int height) {
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                std::min<LONG>(r.bottom, height)};
}

// A hollow box for a character the font does not have.
PixelGlyph MissingGlyph(int width) {
    PixelGlyph g;
    g.width = width;
    std::uint16_t full = static_cast<std::uint16_t>(0xFFFF << (16 - (width - 2)) >> 1);
    std::uint16_t sides = static_cast<std::uint16_t>(0x8000 >> 1 | 0x8000 >> (width - 2));
    for (int y = 2; y < 14; ++y)
        g.rows[static_cast<std::size_t>(y)] = y == 2 || y == 13 ? full : sides;
    return g;
}

} // namespace

PixelSurface::PixelSurface(int width, int height, const PixelFont& font) : font_(&font) {
    resize(width, height);
}

void PixelSurface::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<Color> pixels(static_cast<std::size_t>(width) * height, Color::Black);
    // The top-left part survives and new area is black. Old and new rows have different strides,
    // so width_ and height_ must keep their old values until both copies are done.
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                pixels_[static_cast<std::size_t>(y) * width_ + x];
    int cols = width / kCellW, rows = height / kCellH;
    int oldCols = width_ / kCellW, oldRows = height_ / kCellH;
    std::vector<char32_t> cells(static_cast<std::size_t>(cols) * rows, U' ');
    for (int r = 0; r < std::min(rows, oldRows); ++r)
        for (int c = 0; c < std::min(cols, oldCols); ++c)
            cells[static_cast<std::size_t>(r) * cols + c] =
                cells_[static_cast<std::size_t>(r) * oldCols + c];
    pixels_ = std::move(pixels);
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    dirty_ = RECT{0, 0, width_, height_};
}

Color PixelSurface::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::Black;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Has no bounds check: coordinates must come from each(), which has already clamped them.
void PixelSurface::put(int x, int y, Color c) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void PixelSurface::touch(const RECT& r) {
    RECT t = Clamp(r, width_, height_);
    if (RectEmpty(t))
        return;
    if (RectEmpty(dirty_)) {
        dirty_ = t;
        return;
    }
    // One bounding rectangle is kept, so two small changes in opposite corners mark everything
    // between them as well.
    dirty_ = RECT{std::min(dirty_.left, t.left), std::min(dirty_.top, t.top),
                  std::max(dirty_.right, t.right), std::max(dirty_.bottom, t.bottom)};
}

template <class Fn>
void PixelSurface::each(const Region& clip, const RECT& r, Fn fn) {
    RECT target = Clamp(r, width_, height_);
    if (RectEmpty(target))
        return;
    // fn runs once per clip rectangle that covers a pixel.
    for (const RECT& c : clip.rects()) {
        RECT part = RectIntersect(c, target);
        if (RectEmpty(part))
            continue;
        touch(part);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                fn(x, y);
    }
}

// Text off the 8x16 grid is drawn but not recorded. The second cell of a wide character gets 0,
// which toText skips, so the character is read back once. One starting at x = -8 has column -1:
// its first half is dropped and column 0 gets the 0.
void PixelSurface::noteCell(const Region& clip, int x, int y, char32_t ch, int cells) {
    if (x % kCellW != 0 || y % kCellH != 0)
        return;
    int cols = width_ / kCellW;
    int col = x / kCellW, row = y / kCellH;
    for (int k = 0; k < cells; ++k) {
        int c = col + k;
        if (c < 0 || c >= cols || row < 0 || row >= height_ / kCellH)
            continue;
        if (!clip.contains(c * kCellW, row * kCellH))
            continue;
        cells_[static_cast<std::size_t>(row) * cols + c] = k == 0 ? ch : 0;
    }
}

void PixelSurface::fill(const Region& clip, const RECT& r, Color color) {
    each(clip, r, [&](int x, int y) { put(x, y, color); });
    int cols = width_ / kCellW, rows = height_ / kCellH;
    RECT t = Clamp(r, width_, height_);
    // Rounding up picks the cells whose top-left pixel is inside: a top of 10 starts at row (10 +
    // 15) / 16 = 1, which is y 16. A cell cut by the top or left edge keeps its character.
    for (int row = (t.top + kCellH - 1) / kCellH; row < rows && row * kCellH < t.bottom; ++row)
        for (int c = (t.left + kCellW - 1) / kCellW; c < cols && c * kCellW < t.right; ++c)
            if (clip.contains(c * kCellW, row * kCellH))
                cells_[static_cast<std::size_t>(row) * cols + c] = U' ';
}

// Paints just the ink, so the background must be laid down beforehand, yet the whole place becomes
// dirty. A glyph wider than its place loses its right-hand columns.
void PixelSurface::drawGlyph(const Region& clip, int x, int y, int cellWidth, char32_t cp,
                             Color fg) {
    const PixelGlyph* found = font_->find(cp);
    PixelGlyph missing;
    if (!found) {
        missing = MissingGlyph(cellWidth);
        found = &missing;
    }
    const PixelGlyph& g = *found;
    // A half-width glyph in a double-width place is centred.
    int dx = std::max(0, (cellWidth - g.width) / 2);
    each(clip, RECT{x, y, x + cellWidth, y + kCellH}, [&](int px, int py) {
        if (g.ink(px - x - dx, py - y))
            put(px, py, fg);
    });
}

namespace {

// The glyph the Japanese system font has for a character: its byte 0x5C is the yen sign.
char32_t SystemFontGlyph(const TextChar& ch) {
    // The byte count matters: a two-byte character that maps to a backslash keeps its own glyph.
    return ch.bytes == 1 && ch.cp == U'\\' ? U'\u00A5' : ch.cp;
}

} // namespace

int PixelSurface::text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
                       bool opaque) {
    int left = x;
    for (TextChar ch : SplitCp932(cp932)) {
        // Replaced before noteCell too, so toText returns the yen sign and not a backslash.
        ch.cp = SystemFontGlyph(ch);
        int w = ch.cells * kCellW;
        if (opaque)
            each(clip, RECT{x, y, x + w, y + kCellH}, [&](int px, int py) { put(px, py, bg); });
        // A double-width placeholder is drawn as two half-width ones side by side, though it is
        // recorded as one character over two cells.
        if (ch.cp == kPlaceholder && ch.cells == 2) {
            drawGlyph(clip, x, y, kCellW, kPlaceholder, fg);
            drawGlyph(clip, x + kCellW, y, kCellW, kPlaceholder, fg);
        } else {
            drawGlyph(clip, x, y, w, ch.cp, fg);
        }
        noteCell(clip, x, y, ch.cp, ch.cells);
        x += w;
    }
    // The advance counts clipped characters too, so a caller can measure with it whatever the
    // clip.
    return x - left;
}

int PixelSurface::glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
                         Color bg) {
    int left = x;
    for (char32_t g : glyphs) {
        each(clip, RECT{x, y, x + kCellW, y + kCellH}, [&](int px, int py) { put(px, py, bg); });
        drawGlyph(clip, x, y, kCellW, g, fg);
        noteCell(clip, x, y, g, 1);
        x += kCellW;
    }
    return x - left;
}

void PixelSurface::fillGlyph(const Region& clip, const RECT& r, char32_t glyph, Color fg,
                             Color bg) {
    // The cells whose top-left pixel lies in r and on the screen, a row of them at a time.
    int col0 = std::max(0, CeilUnits(r.left, kCellW));
    // A partly visible column at the right edge is included here, although cells_ counts whole
    // cells only and noteCell ignores it. Cells are drawn whole even where r ends inside them;
    // clip is what limits them.
    int col1 = std::min(CeilUnits(width_, kCellW), CeilUnits(r.right, kCellW));
    int row0 = std::max(0, CeilUnits(r.top, kCellH));
    int row1 = std::min(CeilUnits(height_, kCellH), CeilUnits(r.bottom, kCellH));
    if (col0 >= col1)
        return;
    const std::u32string line(static_cast<std::size_t>(col1 - col0), glyph);
    for (int row = row0; row < row1; ++row)
        glyphs(clip, col0 * kCellW, row * kCellH, line, fg, bg);
}

// Index 3 becomes 12 and a second call restores it. A pixel covered by two rectangles of the clip
// would flip back at once, so this relies on them not overlapping. The recorded characters stay as
// they are.
void PixelSurface::invert(const Region& clip, const RECT& r) {
    each(clip, r, [&](int x, int y) {
        put(x, y, static_cast<Color>(static_cast<unsigned>(at(x, y)) ^ 0x0F));
    });
}

// Call it after the text is drawn, since the colour is read from the surface. The search ignores
// clip, so the clip's shape doesn't affect the colour; with no ink found the line is black.
void PixelSurface::underline(const Region& clip, const RECT& r) {
    RECT t = Clamp(r, width_, height_);
    if (RectEmpty(t))
        return;
    // The line takes the colour of the ink above it: the first pixel that
    // differs from the background at the top-left corner.
    Color bg = at(t.left, t.top);
    Color ink = Color::Black;
    bool found = false;
    for (int y = t.top; y < t.bottom && !found; ++y)
        for (int x = t.left; x < t.right && !found; ++x)
            if (at(x, y) != bg) {
                ink = at(x, y);
                found = true;
            }
    // For a rectangle from 0 to 16 the line is row 14, leaving one row free below it.
    int line = r.bottom - 2;
    each(clip, RECT{r.left, line, r.right, line + 1}, [&](int x, int y) { put(x, y, ink); });
}

std::vector<std::uint32_t> PixelSurface::toRgb() const {
    std::vector<std::uint32_t> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        out[i] = PaletteRgb(pixels_[i]);
    return out;
}

std::string PixelSurface::toText() const {
    std::string out;
    int cols = width_ / kCellW, rows = height_ / kCellH;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            char32_t ch = cells_[static_cast<std::size_t>(row) * cols + c];
            if (ch != 0)
                AppendUtf8(line, ch);
        }
        // Blank rows shrink to a bare newline but are kept, so line numbers in the result match
        // cell rows.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace platform::display
