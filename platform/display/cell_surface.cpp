/*
 * Draws requests given in pixels onto a grid of character cells and records, for each row, the
 * span of columns that changed. Rectangles and clip pieces are turned into cell ranges, and the
 * writes go through set(), which marks a cell dirty only if its content differs. A double-width
 * character occupies a lead and a trail cell, so code that replaces characters calls detachWide()
 * before it writes. A reader takes the dirty spans and the cells, then calls clearDirty() to begin
 * the next round.
 */
#include "display/cell_surface.h"

#include "display/cp932_text.h"
#include "display/utf8.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace platform::display {

namespace {

constexpr int kMaxCells = 4096; // a bound on either side against absurd sizes

bool Printable(char32_t cp) {
    return cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0) && cp <= 0x10FFFF &&
           !(cp >= 0xD800 && cp <= 0xDFFF);
}

} // namespace

CellSurface::CellSurface(int cols, int rows) {
    resize(cols, rows);
}

void CellSurface::resize(int cols, int rows) {
    cols = std::clamp(cols, 0, kMaxCells);
    rows = std::clamp(rows, 0, kMaxCells);
    // With both sides at most 4096 the product is at most 16,777,216, which fits an int.
    std::vector<Cell> next(static_cast<std::size_t>(cols * rows));
    // cell() finds the old cells by the old cols_, so the sizes and the vector are replaced only
    // after this copy.
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c)
            next[static_cast<std::size_t>(r * cols + c)] = cell(c, r);
        // A wide character cut at the new right edge goes.
        if (cols > 0 && cols < cols_) {
            Cell& last = next[static_cast<std::size_t>(r * cols + cols - 1)];
            if (last.wideLead) {
                last.wideLead = false;
                last.ch = U' ';
            }
        }
    }
    cols_ = cols;
    rows_ = rows;
    cells_.swap(next);
    dirty_.assign(static_cast<std::size_t>(rows_), DirtySpan{});
    markAllDirty();
}

const Cell& CellSurface::at(int col, int row) const {
    static const Cell blank{};
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return blank;
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

// Rounds each edge up to a cell boundary: x from 4 to 20 gives col0 1 and col1 3, the cells
// starting at 8 and 16. After the cut to the grid a begin may lie past its end, which callers must
// take as empty.
CellSurface::CellRange CellSurface::cellsOf(const RECT& r) const {
    CellRange c;
    c.col0 = std::max(0, CeilUnits(r.left, kCellWidth));
    c.col1 = std::min(cols_, CeilUnits(r.right, kCellWidth));
    c.row0 = std::max(0, CeilUnits(r.top, kCellHeight));
    c.row1 = std::min(rows_, CeilUnits(r.bottom, kCellHeight));
    return c;
}

RectList CellSurface::rowRuns(const Region& clip, int row, int col, std::size_t count) const {
    RectList runs;
    forEachRowRun(clip, row, col, count, [&](int b, int e) {
        runs.push_back(RECT{b, row, e, row + 1});
    });
    return runs;
}

// A row has a single span, so touching column 2 and then column 9 gives [2, 10), with the
// unchanged columns between them included.
void CellSurface::touch(int col, int row) {
    DirtySpan& d = dirty_[static_cast<std::size_t>(row)];
    if (d.empty()) {
        d = DirtySpan{col, col + 1};
    } else {
        d.begin = std::min(d.begin, col);
        d.end = std::max(d.end, col + 1);
    }
}

// Needs a position inside the grid, as cell() does not check it, and leaves the other half of a
// wide character alone.
void CellSurface::set(int col, int row, const Cell& c) {
    Cell& have = cell(col, row);
    if (have == c)
        return;
    have = c;
    touch(col, row);
}

// Blanks the other half in its own colours and clears the wide flags of both cells. This cell's
// character stays for the caller to overwrite. A second call on the same cell does nothing, so
// putRun() may pass the same column twice for a run of one cell.
void CellSurface::detachWide(int col, int row) {
    const Cell& c = cell(col, row);
    int other = c.wideLead ? col + 1 : c.wideTrail ? col - 1 : -1;
    if (other < 0 || other >= cols_)
        return;
    Cell blank = cell(other, row);
    blank.ch = U' ';
    blank.wideLead = blank.wideTrail = false;
    blank.underline = false;
    set(other, row, blank);
    Cell self = cell(col, row);
    self.wideLead = self.wideTrail = false;
    set(col, row, self);
}

void CellSurface::put(int col, int row, const Cell& c) {
    detachWide(col, row);
    set(col, row, c);
}

// Adds r to the region, widened where its left or right edge cuts a double-width character.
// Neighbouring rows with equal edges are joined, so a rectangle that cuts nothing goes in as one
// piece.
void CellSurface::addWholeCharacters(const RECT& r, Region& out) const {
    const CellRange range = cellsOf(r);
    if (range.col0 >= range.col1 || range.row0 >= range.row1) {
        out.add(r);
        return;
    }
    // Each row grows on its own: a character cut on one row widens no other row, where the
    // wider edge could cut another character in turn.
    auto edges = [&](int row) {
        // For columns 1 and 2 (x from 8 to 24), a trail in column 1 moves the left edge to 0 and a
        // lead in column 2 moves the right edge to 32.
        int left = at(range.col0, row).wideTrail ? (range.col0 - 1) * kCellWidth : r.left;
        int right = at(range.col1 - 1, row).wideLead ? (range.col1 + 1) * kCellWidth : r.right;
        return std::pair{left, right};
    };
    int first = range.row0;
    auto [left, right] = edges(first);
    // The extra step at row1 has no edges of its own; it writes out the last group.
    for (int row = range.row0 + 1; row <= range.row1; ++row) {
        auto next = row < range.row1 ? edges(row) : std::pair{0, 0};
        if (row < range.row1 && next == std::pair{left, right})
            continue;
        // The outer pieces keep r's own top and bottom, which may lie inside a cell; the joins
        // between pieces fall on row boundaries.
        int top = first == range.row0 ? r.top : first * kCellHeight;
        int bottom = row == range.row1 ? r.bottom : row * kCellHeight;
        out.add(RECT{left, top, right, bottom});
        first = row;
        std::tie(left, right) = next;
    }
}

void CellSurface::fill(const Region& clip, const RECT& r, Color color) {
    forEachRun(clip, r, [&](int row, int col0, int col1) {
        // The foreground survives a fill; the character, the underline and the reverse flag do
        // not.
        putRun(row, col0, col1, [&](int col) { return Cell{U' ', cell(col, row).fg, color}; });
    });
}

int CellSurface::text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
                      bool opaque) {
    int col = CeilUnits(x, kCellWidth);
    int row = CeilUnits(y, kCellHeight);
    // A character takes as many cells as bytes.
    const RectList runs = rowRuns(clip, row, col, cp932.size());
    // The runs are already cut to the grid, so a visible column is also a valid one for cell().
    auto visible = [&](int at) {
        return std::any_of(runs.begin(), runs.end(),
                           [&](const RECT& run) { return at >= run.left && at < run.right; });
    };
    int advance = 0;
    auto narrow = [&](int at, char32_t ch) {
        if (!visible(at))
            return;
        const Cell& old = cell(at, row);
        // Transparent text keeps the background and the reverse flag of the cell; the underline is
        // dropped in both modes.
        Cell c{ch, fg, opaque ? bg : old.bg};
        c.reverse = opaque ? false : old.reverse;
        put(at, row, c);
    };
    for (const TextChar& tc : SplitCp932(cp932)) {
        int at = col + advance;
        advance += tc.cells;
        if (tc.cells == 1 || tc.cp == kPlaceholder) {
            for (int k = 0; k < tc.cells; ++k)
                narrow(at + k, tc.cp);
            continue;
        }
        if (visible(at) && visible(at + 1)) {
            const Cell& old = cell(at, row);
            Cell lead{tc.cp, fg, opaque ? bg : old.bg};
            lead.wideLead = true;
            lead.reverse = opaque ? false : old.reverse;
            Cell trail = lead;
            trail.wideLead = false;
            trail.wideTrail = true;
            trail.ch = U' ';
            // Each cell may hold half of another character: writing to columns 3 and 4 over
            // characters at 2-3 and 4-5 blanks columns 2 and 5.
            detachWide(at, row);
            detachWide(at + 1, row);
            set(at, row, lead);
            set(at + 1, row, trail);
        } else if (opaque) {
            // Half of it would be cut off: show neither half.
            narrow(at, U' ');
            narrow(at + 1, U' ');
        }
    }
    // Clipped characters count too: one double-byte and one single-byte character return 24 even
    // if nothing was drawn.
    return advance * kCellWidth;
}

int CellSurface::glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
                        Color bg) {
    int col = CeilUnits(x, kCellWidth);
    int row = CeilUnits(y, kCellHeight);
    forEachRowRun(clip, row, col, glyphs.size(), [&](int b, int e) {
        putRun(row, b, e, [&](int at) {
            // Runs begin no earlier than col and end by col plus the length, so the index stays in
            // range. With col at -2, column 0 shows glyph 2.
            char32_t g = glyphs[static_cast<std::size_t>(at - col)];
            return Cell{Printable(g) ? g : kPlaceholder, fg, bg};
        });
    });
    return static_cast<int>(glyphs.size()) * kCellWidth;
}

void CellSurface::fillGlyph(const Region& clip, const RECT& r, char32_t glyph, Color fg, Color bg) {
    const Cell c{Printable(glyph) ? glyph : kPlaceholder, fg, bg};
    forEachRun(clip, r, [&](int row, int col0, int col1) {
        putRun(row, col0, col1, [&](int) { return c; });
    });
}

void CellSurface::invert(const Region& clip, const RECT& r) {
    // Characters and wide flags are kept, so set() is enough and no half needs detaching.
    // Inverting the same cells again restores them.
    forEachCell(clip, r, [&](int col, int row) {
        Cell c = cell(col, row);
        c.reverse = !c.reverse;
        set(col, row, c);
    });
}

void CellSurface::underline(const Region& clip, const RECT& r) {
    forEachCell(clip, r, [&](int col, int row) {
        Cell c = cell(col, row);
        c.underline = true;
        set(col, row, c);
    });
}

DirtySpan CellSurface::dirty(int row) const {
    if (row < 0 || row >= rows_)
        return DirtySpan{};
    return dirty_[static_cast<std::size_t>(row)];
}

bool CellSurface::anyDirty() const {
    return std::any_of(dirty_.begin(), dirty_.end(), [](const DirtySpan& d) { return !d.empty(); });
}

void CellSurface::clearDirty() {
    std::fill(dirty_.begin(), dirty_.end(), DirtySpan{});
}

void CellSurface::markAllDirty() {
    std::fill(dirty_.begin(), dirty_.end(), cols_ > 0 ? DirtySpan{0, cols_} : DirtySpan{});
}

std::string CellSurface::rowText(int row) const {
    std::string line;
    if (row < 0 || row >= rows_)
        return line;
    for (int col = 0; col < cols_; ++col) {
        const Cell& c = at(col, row);
        // A trail holds a blank, which would put a stray space after each wide character.
        if (!c.wideTrail)
            AppendUtf8(line, c.ch);
    }
    // For an all-blank row find_last_not_of() returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string CellSurface::toText() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        out += rowText(row);
        out.push_back('\n');
    }
    return out;
}

} // namespace platform::display
