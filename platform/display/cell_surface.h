#pragma once

#include "display/surface.h"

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
    int text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
             bool opaque) override;
    int glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
               Color bg) override;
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
    bool visible(const Region& clip, int col, int row) const;
    // Calls fn(col, row) once for each cell of r whose top-left point lies in clip: piece by
    // piece of the clip (its pieces never overlap), not by a search of it for every cell.
    template <typename Fn>
    void forEachCell(const Region& clip, const RECT& r, Fn fn) {
        for (const RECT& piece : clip.rects()) {
            CellRange range = cellsOf(RectIntersect(r, piece));
            for (int row = range.row0; row < range.row1; ++row)
                for (int col = range.col0; col < range.col1; ++col)
                    fn(col, row);
        }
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
