#pragma once

#include "display/surface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::display {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

struct Cell {
    char32_t ch = U' ';
    Color fg = Color::LightGray;
    Color bg = Color::Black;
    bool wideLead = false;  // first column of a double-width character
    bool wideTrail = false; // second column; its ch is not shown
    bool underline = false;
    bool reverse = false; // fg and bg swapped when shown

    Color shownFg() const { return reverse ? bg : fg; }
    Color shownBg() const { return reverse ? fg : bg; }
    bool operator==(const Cell&) const = default;
};

// The columns of one row that changed since the last clearDirty(): [begin, end).
// A span may start on a wide trail or end on a wide lead: a backend redraws the
// whole character, with the lead's attributes.
struct DirtySpan {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
};

// A grid of character cells, each 8 x 16 pixels of the virtual screen.
// A rectangle covers the cells whose top-left pixel lies inside it; the clip
// applies the same way, so adjacent rectangles never share a cell. A double-width
// character is never shown half: overwriting one half blanks the other.
class CellSurface : public Surface {
public:
    CellSurface(int cols, int rows);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    int width() const override { return cols_ * kCellWidth; }
    int height() const override { return rows_ * kCellHeight; }

    // Keeps what still fits; new cells are blank; everything becomes dirty.
    void resize(int cols, int rows);
    // Out-of-range positions give a blank cell.
    const Cell& at(int col, int row) const;

    void fill(const Region& clip, const RECT& r, Color color) override;
    void addWholeCharacters(const RECT& r, Region& out) const override;
    int text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
             bool opaque) override;
    int glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
               Color bg) override;
    void fillGlyph(const Region& clip, const RECT& r, char32_t glyph, Color fg, Color bg) override;
    void invert(const Region& clip, const RECT& r) override;
    void underline(const Region& clip, const RECT& r) override;

    DirtySpan dirty(int row) const;
    bool anyDirty() const;
    void clearDirty();
    void markAllDirty();

    // UTF-8, one line per row ending in '\n', trailing blanks trimmed.
    std::string toText() const;
    std::string rowText(int row) const;

private:
    struct CellRange {
        int col0, col1, row0, row1; // [col0, col1) x [row0, row1)
    };
    CellRange cellsOf(const RECT& r) const;
    // Calls fn(row, col0, col1) for each run of cells of r whose top-left points lie in clip:
    // piece by piece of the clip (its pieces never overlap), not by a search of it per cell.
    template <typename Fn>
    void forEachRun(const Region& clip, const RECT& r, Fn fn) {
        for (const RECT& piece : clip.rects()) {
            CellRange range = cellsOf(RectIntersect(r, piece));
            if (range.col0 < range.col1)
                for (int row = range.row0; row < range.row1; ++row)
                    fn(row, range.col0, range.col1);
        }
    }
    template <typename Fn>
    void forEachCell(const Region& clip, const RECT& r, Fn fn) {
        forEachRun(clip, r, [&](int row, int col0, int col1) {
            for (int col = col0; col < col1; ++col)
                fn(col, row);
        });
    }
    // Calls fn(col0, col1) for each run of the count cells of a row from col on that the
    // clip shows; the runs never overlap.
    template <typename Fn>
    void forEachRowRun(const Region& clip, int row, int col, std::size_t count, Fn fn) const {
        if (row < 0 || row >= rows_ || col >= cols_)
            return;
        const int first = std::max(col, 0);
        const int last = static_cast<int>(std::min<long long>(
            static_cast<long long>(col) + static_cast<long long>(count), cols_));
        const int top = row * kCellHeight;
        for (const RECT& piece : clip.rects()) {
            if (top < piece.top || top >= piece.bottom)
                continue;
            int b = std::max(first, CeilUnits(piece.left, kCellWidth));
            int e = std::min(last, CeilUnits(piece.right, kCellWidth));
            if (b < e)
                fn(b, e);
        }
    }
    // The same runs, kept as rectangles in cells.
    RectList rowRuns(const Region& clip, int row, int col, std::size_t count) const;
    // Writes make(col) in the cells [col0, col1) of a row, as put() on each would: a
    // double-width character cut at either end loses its other half. make() gives no
    // double-width halves.
    template <typename Make>
    void putRun(int row, int col0, int col1, Make make) {
        if (col0 >= col1)
            return;
        detachWide(col0, row);
        detachWide(col1 - 1, row);
        for (int col = col0; col < col1; ++col)
            set(col, row, make(col));
    }
    Cell& cell(int col, int row) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
    // Writes a cell, first blanking the other half of a wide character it cuts.
    void put(int col, int row, const Cell& c);
    void detachWide(int col, int row);
    void set(int col, int row, const Cell& c);
    void touch(int col, int row);

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<DirtySpan> dirty_;
};

} // namespace platform::display
