/*
 * Checks how a grid of 8 by 16 pixel cells takes drawing given in pixels, with text as CP932
 * bytes. The tests build a small surface, draw on it through a clip region and read the result
 * back as cells, row text or dirty column ranges. Two rules run through them: a cell belongs to a
 * rectangle or clip when its top-left pixel does, and a double-byte character holds a lead and a
 * trail cell that must not be left without each other. The surface keeps its dirty ranges until
 * clearDirty, so tests of changes clear them first and then draw.
 */
#include "display/cell_surface.h"
#include "display/cp932_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::display::Cell;
using platform::display::CellSurface;
using platform::display::Color;
using platform::display::kPlaceholder;
using platform::display::Region;

namespace {

// CP932 bytes of a few characters (these sources are UTF-8).
const char kNichi[] = "\x93\xFA"; // 日
const char kHon[] = "\x96\x7B";   // 本
// The trail byte lies in the ASCII range, so code that walks the bytes without pairing them would
// show a stray backslash here.
const char kSo[] = "\x83\x5C";    // ソ, trail byte '\'
const char kKanaA[] = "\xB1";     // half-width ｱ

// The region is computed from the size at the moment of the call, so it has to be asked for again
// after a resize.
Region Whole(const CellSurface& s) {
    return Region(RECT{0, 0, s.width(), s.height()});
}

// One row as text, trailing blanks trimmed.
std::string Row(const CellSurface& s, int row = 0) {
    return s.rowText(row);
}

std::string U8(const char* utf8) {
    return std::string(utf8);
}

// A row as marks: "x" where the background is red, "." elsewhere.
std::string Marks(const CellSurface& s, int row) {
    // One mark per column and no trimming, so an index in the string is the column number and the
    // length equals cols().
    std::string out;
    for (int c = 0; c < s.cols(); ++c)
        out.push_back(s.at(c, row).bg == Color::Red ? 'x' : '.');
    return out;
}

} // namespace

// Both edges round up to a cell boundary. The rectangle {1, 1, 9, 17} starts at column 1 and row 1
// and ends before column 2 and row 2, which leaves just cell (1, 1).
TEST(CellSurface, RectCoversTheCellsWhoseTopLeftPixelLiesInside) {
    struct Case {
        RECT r;
        std::vector<std::string> rows; // rows 0 and 1
    };
    // Rectangles that meet at pixel 12 split the cells between them without overlap or gap: [0,12)
    // takes columns 0 and 1, and [12,24) takes only column 2, whose left pixel is 16.
    const Case cases[] = {
        {{0, 0, 8, 16}, {"x.....", "......"}},
        {{0, 0, 7, 15}, {"x.....", "......"}},    // short of the next cell
        {{1, 0, 8, 16}, {"......", "......"}},    // misses the top-left pixel
        {{1, 1, 9, 17}, {"......", ".x...."}},    // takes the next one instead
        {{-5, -5, 3, 3}, {"x.....", "......"}},   // partly off the screen
        {{0, 0, 12, 16}, {"xx....", "......"}},   // [0,12) holds pixels 0 and 8
        {{12, 0, 24, 16}, {"..x...", "......"}},  // the neighbour shares no cell
        {{40, 16, 90, 99}, {"......", ".....x"}}, // clipped at the edges
        {{16, 0, 8, 16}, {"......", "......"}},   // inverted: empty
    };
    for (const Case& c : cases) {
        // A fresh surface for each case, since red left over from an earlier one would show up in
        // the marks.
        CellSurface s(6, 2);
        s.fill(Whole(s), c.r, Color::Red);
        EXPECT_EQ(Marks(s, 0), c.rows[0]) << c.r.left << "," << c.r.top;
        EXPECT_EQ(Marks(s, 1), c.rows[1]) << c.r.left << "," << c.r.top;
    }
}

// A start between two cells moves on to the next cell, on both axes, as the left and top edges of
// a fill do.
TEST(CellSurface, TextStartsInTheCellAtOrAfterItsPixel) {
    struct Case {
        int x, y;
        int col, row; // where "A" lands; col -1: off the screen
    };
    // Pixel (9, 17) rounds up to cell (2, 2). Negative starts round up too, so (-1, -15) lands in
    // cell (0, 0), while x = -8 is exactly column -1 and shows nothing.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {8, 0, 1, 0}, {9, 17, 2, 2}, {-1, -15, 0, 0}, {-8, 0, -1, 0},
    };
    for (const Case& c : cases) {
        CellSurface s(4, 3);
        int advance = s.text(Whole(s), c.x, c.y, "A", Color::Black, Color::White, true);
        // The advance measures the text and not what was drawn: it is 8 even for the case whose
        // character falls off the screen.
        EXPECT_EQ(advance, 8);
        // Collects the position of each "A" found, so a second copy anywhere would make the string
        // differ from the single expected position.
        std::string where;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                if (s.at(col, row).ch == U'A')
                    where += std::to_string(col) + "," + std::to_string(row);
        std::string want = c.col < 0 ? "" : std::to_string(c.col) + "," + std::to_string(c.row);
        EXPECT_EQ(where, want) << c.x << "," << c.y;
    }
}

// The seven cells are a in 0, 日 in 1 and 2, the half-width kana in 3, ソ in 4 and 5, and b in 6,
// which gives an advance of 56 pixels.
TEST(CellSurface, DoubleByteCharactersTakeTwoCells) {
    CellSurface s(10, 1);
    std::string text = std::string("a") + kNichi + kKanaA + kSo + "b";
    int advance = s.text(Whole(s), 0, 0, text, Color::Black, Color::White, true);
    EXPECT_EQ(advance, (1 + 2 + 1 + 2 + 1) * 8);
    EXPECT_EQ(Row(s), U8("a日ｱソb"));
    EXPECT_TRUE(s.at(1, 0).wideLead);
    EXPECT_EQ(s.at(1, 0).ch, U'日');
    EXPECT_TRUE(s.at(2, 0).wideTrail);
    EXPECT_FALSE(s.at(3, 0).wideLead); // half-width kana is one cell
    EXPECT_EQ(s.at(4, 0).ch, U'ソ');
    EXPECT_EQ(s.at(6, 0).ch, U'b');
}

// Writing on one half of a wide character turns the other half into a blank. An "X" at pixel 8
// hits cell 1, the trail of 日, so its lead in cell 0 goes blank and the row reads " X本z".
TEST(CellSurface, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
    struct Case {
        const char* name;
        int x;     // where "X" or the fill goes
        bool fill; // fill one cell instead of writing "X"
        const char* want;
    };
    // Starting row: 日本 in cells 0-3, then "z".
    const Case cases[] = {
        {"trail of the first", 8, false, " X本z"},
        {"lead of the second", 16, false, "日X z"},
        {"fill on a trail", 24, true, "日  z"},
        {"fill on a lead", 0, true, "  本z"},
        {"a wide character across two", 8, false, nullptr},
    };
    for (const Case& c : cases) {
        CellSurface s(6, 1);
        s.text(Whole(s), 0, 0, std::string(kNichi) + kHon + "z", Color::Black, Color::White, true);
        // The new 本 takes cells 1 and 2 and so breaks both old characters at once: their remaining
        // halves, cells 0 and 3, must become plain blanks without a lead or trail flag.
        if (!c.want) {
            // 本 written over the trail of 日 and the lead of 本.
            s.text(Whole(s), c.x, 0, kHon, Color::Black, Color::White, true);
            EXPECT_EQ(Row(s), U8(" 本 z")) << c.name;
            EXPECT_FALSE(s.at(0, 0).wideLead);
            EXPECT_FALSE(s.at(3, 0).wideTrail);
            continue;
        }
        if (c.fill)
            s.fill(Whole(s), RECT{c.x, 0, c.x + 8, 16}, Color::Red);
        else
            s.text(Whole(s), c.x, 0, "X", Color::Black, Color::White, true);
        EXPECT_EQ(Row(s), U8(c.want)) << c.name;
        // Whatever was overwritten, the flags must still pair up: a lead has its trail directly to
        // the right, and a trail has its lead directly to the left.
        for (int col = 0; col < s.cols(); ++col) {
            const Cell& cell = s.at(col, 0);
            if (cell.wideLead) {
                EXPECT_TRUE(s.at(col + 1, 0).wideTrail) << c.name << " col " << col;
            }
            if (cell.wideTrail) {
                EXPECT_TRUE(s.at(col - 1, 0).wideLead) << c.name << " col " << col;
            }
        }
    }
}

TEST(CellSurface, WideCharacterThatDoesNotFitIsNotDrawnHalf) {
    // At the right edge.
    CellSurface edge(3, 1);
    // The text needs four cells and the surface has three. The advance still counts all four, 32
    // pixels, but cell 2 stays blank because the trail of 日 would lie past the edge.
    int advance =
        edge.text(Whole(edge), 0, 0, std::string("ab") + kNichi, Color::Black, Color::White, true);
    EXPECT_EQ(advance, 32);
    EXPECT_EQ(Row(edge), "ab");
    EXPECT_FALSE(edge.at(2, 0).wideLead);

    // At the clip, opaque: the visible half is blanked in the background colour.
    CellSurface clipped(4, 1);
    clipped.text(Whole(clipped), 0, 0, "wxyz", Color::Black, Color::White, true);
    // The clip holds cells 0 and 1 while 日 would take 1 and 2. Cell 1 turns into a red blank, and
    // cell 2, outside the clip, keeps its "y".
    clipped.text(Region(RECT{0, 0, 16, 16}), 8, 0, kNichi, Color::Black, Color::Red, true);
    EXPECT_EQ(Row(clipped), "w yz");
    EXPECT_EQ(clipped.at(1, 0).bg, Color::Red);

    // Transparent: nothing is touched.
    CellSurface transparent(4, 1);
    transparent.text(Whole(transparent), 0, 0, "wxyz", Color::Black, Color::White, true);
    transparent.text(Region(RECT{0, 0, 16, 16}), 8, 0, kNichi, Color::Black, Color::Red, false);
    EXPECT_EQ(Row(transparent), "wxyz");

    // The clip starting at the trail.
    CellSurface left(4, 1);
    left.text(Whole(left), 0, 0, "wxyz", Color::Black, Color::White, true);
    // Now only the trail, cell 2, is inside the clip. It is blanked, and the "x" in cell 1 stays
    // because the clip leaves it out.
    left.text(Region(RECT{16, 0, 32, 16}), 8, 0, kNichi, Color::Black, Color::White, true);
    EXPECT_EQ(Row(left), "wx z");
}

// A byte that cannot be shown still takes one cell, so the columns after it keep their places and
// the width of a text can be known before it is drawn.
TEST(CellSurface, ControlAndInvalidBytesShowAsPlaceholders) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string cells; // what the cells hold, trails skipped
        int advance;
    };
    const std::u32string P(1, kPlaceholder);
    // What follows a lead byte decides the result. A blank after it is kept as a blank, so only
    // the lead becomes a placeholder; in the unmapped pair 0x85 0x40 both bytes become
    // placeholders, although 0x40 alone would be "@".
    const Case cases[] = {
        {"control byte", "a\x01z", U"a" + P + U"z", 24},
        {"tab and newline", "\t\n", P + P, 16},
        {"delete", "\x7F", P, 8},
        {"single 0x80", "\x80", P, 8},
        {"single 0xA0", "\xA0", P, 8},
        {"0xFD to 0xFF", "\xFD\xFE\xFF", P + P + P, 24},
        {"lone lead at the end", "a\x83", U"a" + P, 16},
        {"lead before a blank", "\x83 b", P + U" b", 24},
        {"lead before a control", "\x93\x01", P + P, 16},
        {"unmapped double byte", "\x85\x40", P + P, 16},
        {"trail byte is a backslash", "\x83\x5C", U"ソ", 16},
    };
    for (const Case& c : cases) {
        CellSurface s(8, 1);
        int advance = s.text(Whole(s), 0, 0, c.bytes, Color::Black, Color::White, true);
        EXPECT_EQ(advance, c.advance) << c.name;
        // Measuring and drawing must agree on the number of cells, or layout based on TextCells
        // would not match what text() puts on the surface.
        EXPECT_EQ(platform::display::TextCells(c.bytes) * 8, c.advance) << c.name;
        std::u32string got;
        for (int col = 0; col < advance / 8; ++col)
            if (!s.at(col, 0).wideTrail)
                got.push_back(s.at(col, 0).ch);
        EXPECT_EQ(got, c.cells) << c.name;
    }
}

// U+001B and U+009B are control characters (ESC and CSI). Each is replaced but still takes its
// cell, so the corner after them stays in column 4 and the advance is five cells.
TEST(CellSurface, GlyphsAreOneCellEachAndSanitised) {
    CellSurface s(6, 1);
    int advance = s.glyphs(Whole(s), 0, 0, U"┌\x1B─\x9B┐", Color::Black, Color::White);
    EXPECT_EQ(advance, 40);
    EXPECT_EQ(s.at(0, 0).ch, U'┌');
    EXPECT_EQ(s.at(1, 0).ch, kPlaceholder);
    EXPECT_EQ(s.at(3, 0).ch, kPlaceholder);
    EXPECT_EQ(s.at(4, 0).ch, U'┐');
}

TEST(CellSurface, ClipAppliesPerCell) {
    CellSurface s(6, 3);
    Region clip(RECT{4, 0, 20, 16}); // holds the top-left pixels of cells 1 and 2
    clip.add(RECT{40, 32, 48, 48});  // and of cell (5, 2)
    s.fill(clip, RECT{0, 0, 48, 48}, Color::Red);
    EXPECT_EQ(Marks(s, 0), ".xx...");
    EXPECT_EQ(Marks(s, 1), "......");
    EXPECT_EQ(Marks(s, 2), ".....x");

    // The text starts in column 0, and characters outside the clip still use up their cells: "b"
    // and "c" appear in columns 1 and 2 and do not slide left into the place of "a".
    s.text(clip, 0, 0, "abcdef", Color::Black, Color::White, true);
    EXPECT_EQ(Row(s), " bc");

    // An empty region means that nothing may be drawn; it does not stand for the lack of a clip.
    CellSurface none(2, 1);
    none.fill(Region(), RECT{0, 0, 16, 16}, Color::Red);
    EXPECT_EQ(Marks(none, 0), "..");
}

TEST(CellSurface, TransparentTextKeepsTheBackground) {
    CellSurface s(4, 1);
    s.fill(Whole(s), RECT{0, 0, 32, 16}, Color::Red);
    // With false as the last argument the white background is ignored: the cell takes the new
    // character and its blue foreground and keeps the red from the fill.
    s.text(Whole(s), 0, 0, "ab", Color::Blue, Color::White, false);
    EXPECT_EQ(s.at(0, 0).ch, U'a');
    EXPECT_EQ(s.at(0, 0).fg, Color::Blue);
    EXPECT_EQ(s.at(0, 0).bg, Color::Red);
}

TEST(CellSurface, InvertAndUnderline) {
    CellSurface s(4, 1);
    s.text(Whole(s), 0, 0, "ab", Color::Black, Color::White, true);
    // Inverting sets a flag that swaps the colours shown, and doing it again over the same cell
    // clears the flag, so two calls cancel out.
    s.invert(Whole(s), RECT{0, 0, 8, 16});
    EXPECT_TRUE(s.at(0, 0).reverse);
    EXPECT_EQ(s.at(0, 0).shownFg(), Color::White);
    EXPECT_EQ(s.at(0, 0).shownBg(), Color::Black);
    EXPECT_FALSE(s.at(1, 0).reverse);
    s.invert(Whole(s), RECT{0, 0, 8, 16});
    EXPECT_FALSE(s.at(0, 0).reverse);

    s.underline(Whole(s), RECT{8, 0, 16, 16});
    EXPECT_FALSE(s.at(0, 0).underline);
    EXPECT_TRUE(s.at(1, 0).underline);
    // Drawing over the cell takes the underline away.
    s.text(Whole(s), 8, 0, "c", Color::Black, Color::White, true);
    EXPECT_FALSE(s.at(1, 0).underline);
}

// A dirty range is half open and there is one per row. Text of three cells at pixel (24, 16) marks
// columns 3 up to but not including 6 of row 1 and leaves the other rows empty.
TEST(CellSurface, DirtyTracksTheColumnsThatChanged) {
    CellSurface s(10, 3);
    EXPECT_EQ(s.dirty(0).begin, 0); // new: everything
    EXPECT_EQ(s.dirty(2).end, 10);
    s.clearDirty();
    EXPECT_FALSE(s.anyDirty());

    s.text(Whole(s), 24, 16, "abc", Color::Black, Color::White, true);
    EXPECT_TRUE(s.dirty(0).empty());
    EXPECT_EQ(s.dirty(1).begin, 3);
    EXPECT_EQ(s.dirty(1).end, 6);
    EXPECT_TRUE(s.dirty(2).empty());

    // The same again changes nothing.
    s.clearDirty();
    // A write marks a cell only if its content changes, so repainting the same text costs no
    // further output.
    s.text(Whole(s), 24, 16, "abc", Color::Black, Color::White, true);
    EXPECT_FALSE(s.anyDirty());

    // A half overwrite also dirties the blanked partner cell.
    s.text(Whole(s), 0, 32, kNichi, Color::Black, Color::White, true);
    s.clearDirty();
    // The "x" replaces the trail in cell 1, and the lead in cell 0 is blanked with it, so the
    // range must begin at 0 and not at the cell written.
    s.text(Whole(s), 8, 32, "x", Color::Black, Color::White, true);
    EXPECT_EQ(s.dirty(2).begin, 0);
    EXPECT_EQ(s.dirty(2).end, 2);

    EXPECT_TRUE(s.dirty(-1).empty());
    EXPECT_TRUE(s.dirty(3).empty());
}

TEST(CellSurface, ResizeKeepsWhatFitsAndCutsWideCharactersAtTheEdge) {
    CellSurface s(6, 2);
    s.text(Whole(s), 0, 0, std::string("ab") + kNichi + "c", Color::Black, Color::White, true);
    s.text(Whole(s), 0, 16, "second", Color::Black, Color::White, true);
    s.clearDirty();

    // 日 held cells 2 and 3, so at three columns its lead would stand alone; it becomes a blank,
    // which toText trims. The new third row is dirty although the marks were cleared just before.
    s.resize(3, 3); // cuts 日 in half
    EXPECT_EQ(s.width(), 24);
    EXPECT_EQ(s.height(), 48);
    EXPECT_EQ(s.toText(), "ab\nsec\n\n");
    EXPECT_FALSE(s.at(2, 0).wideLead);
    EXPECT_EQ(s.dirty(2).end, 3);

    s.resize(0, 0);
    EXPECT_EQ(s.toText(), "");
    // A negative width counts as zero columns, and the large height beside it does no harm as no
    // row has a cell.
    s.resize(-4, 100000);
    EXPECT_EQ(s.cols(), 0);
    s.text(Whole(s), 0, 0, "x", Color::Black, Color::White, true); // nothing to draw on
}

TEST(CellSurface, ToTextTrimsTrailingBlanksAndSkipsWideTrails) {
    CellSurface s(8, 3);
    s.text(Whole(s), 8, 0, std::string(kNichi) + "  ", Color::Black, Color::White, true);
    s.text(Whole(s), 0, 32, "   x", Color::Black, Color::White, true);
    EXPECT_EQ(s.toText(), U8(" 日\n\n   x\n"));
    // Reading outside the grid gives a blank, so a caller may look at the neighbour of an edge
    // cell without a bounds check.
    EXPECT_EQ(s.at(-1, 0).ch, U' ');
    EXPECT_EQ(s.at(8, 0).ch, U' ');
}

// A fill, a run of glyphs or one glyph over many cells, cut by a clip of several pieces,
// leaves the same cells and the same dirty columns as writing each shown cell on its own.
TEST(CellSurface, RunsWriteAsCellByCell) {
    // Twelve cells of mostly wide characters. The clip pieces that start at cells 1 and 6 begin on
    // trails whose leads, cells 0 and 5, are outside, so the two ways of writing must treat such
    // partners alike.
    const std::string start = std::string(kNichi) + "a" + kHon + kSo + "b" + kNichi + kHon;
    Region clip(RECT{8, 0, 40, 16}); // cells 1-4
    clip.add(RECT{48, 0, 104, 16});  // cells 6-12
    clip.add(RECT{112, 0, 120, 16}); // cell 14
    const std::u32string glyphs = U"0123456789ABCDEF";
    enum class Op { Fill, Glyphs, FillGlyph };
    for (Op op : {Op::Fill, Op::Glyphs, Op::FillGlyph}) {
        for (int first = 0; first < 16; ++first) {
            // With starts up to 15 and lengths up to 16, many runs reach past the right edge, and
            // others cross one or more gaps in the clip.
            for (int count : {1, 2, 3, 5, 8, 16}) {
                CellSurface runs(16, 1);
                CellSurface cells(16, 1);
                for (CellSurface* s : {&runs, &cells}) {
                    s->text(Whole(*s), 0, 0, start, Color::Black, Color::White, true);
                    // The starting text is the same on both surfaces; clearing its marks leaves
                    // only the dirty columns of the operation under test.
                    s->clearDirty();
                }
                int x = first * 8;
                RECT span{x, 0, x + count * 8, 16};
                if (op == Op::Fill)
                    runs.fill(clip, span, Color::Red);
                else if (op == Op::Glyphs)
                    runs.glyphs(clip, x, 0, glyphs.substr(0, count), Color::Blue, Color::Red);
                else
                    runs.fillGlyph(clip, span, U'#', Color::Blue, Color::Red);
                // Writes the same run one cell at a time. A cell outside the clip is skipped but
                // still uses up its glyph: the one for column first + k is glyph k, whatever was
                // skipped before it.
                for (int k = 0; k < count && first + k < 16; ++k) {
                    int col = first + k;
                    if (!clip.contains(col * 8, 0))
                        continue;
                    if (op == Op::Fill)
                        cells.fill(clip, RECT{col * 8, 0, col * 8 + 8, 16}, Color::Red);
                    else
                        cells.glyphs(clip, col * 8, 0,
                                     op == Op::Glyphs ? glyphs.substr(k, 1) : U"#", Color::Blue,
                                     Color::Red);
                }
                // The operation appears as its number in a failure: 0 is Fill, 1 is Glyphs and 2
                // is FillGlyph.
                std::string name = std::to_string(static_cast<int>(op)) + " from " +
                                   std::to_string(first) + " over " + std::to_string(count);
                for (int col = 0; col < 16; ++col)
                    EXPECT_EQ(runs.at(col, 0), cells.at(col, 0)) << name << " col " << col;
                EXPECT_EQ(runs.dirty(0).begin, cells.dirty(0).begin) << name;
                EXPECT_EQ(runs.dirty(0).end, cells.dirty(0).end) << name;
            }
        }
    }
}

TEST(CellSurface, FillGlyphCoversTheCellsWhoseTopLeftLiesInside) {
    CellSurface s(6, 4);
    Region clip = Whole(s);
    clip.subtract(RECT{16, 16, 24, 32}); // not cell (2, 1)
    // The rectangle rounds up to columns 1 to 4 and rows 1 to 3. The hole cut from the clip leaves
    // column 2 of row 1 blank.
    s.fillGlyph(clip, RECT{4, 10, 33, 49}, U'│', Color::Black, Color::White);
    EXPECT_EQ(s.toText(), U8("\n │ ││\n ││││\n ││││\n"));
    s.fillGlyph(clip, RECT{0, 0, 48, 64}, U'\x1B', Color::Black, Color::White);
    EXPECT_EQ(s.at(0, 0).ch, kPlaceholder);
}

// A redraw of a region grown to whole characters cuts none in two: each row grows on its own,
// so that a character cut on one row does not widen the region over another row's character.
TEST(CellSurface, UpdateGrowsRowByRowToWholeCharacters) {
    CellSurface s(10, 3);
    s.text(Whole(s), 0, 0, std::string("abcd") + kNichi, Color::Black, Color::White, true);
    s.text(Whole(s), 0, 16, std::string("abcde") + kHon, Color::Black, Color::White, true);
    s.text(Whole(s), 0, 32, kSo, Color::Black, Color::White, true);
    Region grown;
    // The right edge cuts 日 in row 0, which grows to column 5, and the left edge cuts ソ in row 2,
    // which grows to column 0. Row 1 cuts nothing; widening it to column 5 as well would cut its
    // 本, which is in columns 5 and 6.
    s.addWholeCharacters(RECT{8, 0, 40, 48}, grown); // columns 1-4 of every row
    auto covered = [&](int row) {
        std::string marks;
        for (int c = 0; c < s.cols(); ++c)
            marks.push_back(grown.contains(c * 8, row * 16) ? 'x' : '.');
        return marks;
    };
    EXPECT_EQ(covered(0), ".xxxxx....");
    EXPECT_EQ(covered(1), ".xxxx.....");
    EXPECT_EQ(covered(2), "xxxxx.....");
}
