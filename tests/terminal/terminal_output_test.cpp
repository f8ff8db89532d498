// The terminal's frames as bytes: a model terminal applies them, and what it then shows is
// compared with what was meant.
#include "display/terminal/terminal_output.h"
#include "display/terminal/terminfo.h"
#include "display/terminal/terminal_writer.h"
#include "display/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using platform::display::TerminalOutput;
namespace terminfo = platform::display::terminfo;

namespace {

constexpr int kCols = 80;

// One row of an xterm as far as the frames use it: moves along the row, tabs every 8 columns,
// saving and restoring the cursor with its colours, inserting and deleting characters, and
// characters (the CJK ones two cells wide).
struct ModelRow {
    struct Cell {
        char32_t ch = U' ';
        int fg = -1;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells = std::vector<Cell>(kCols);
    int col = 0;
    int fg = -1;
    int savedCol = -1;
    int savedFg = -1;

    void apply(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c == '\b') {
                col = std::max(col - 1, 0);
                ++i;
            } else if (c == '\t') {
                col = std::min((col / 8 + 1) * 8, kCols - 1);
                ++i;
            } else if (c == 0x1b && i + 1 < bytes.size() &&
                       (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
                if (bytes[i + 1] == '7') {
                    savedCol = col;
                    savedFg = fg;
                } else {
                    ASSERT_GE(savedCol, 0) << "restored a cursor never saved";
                    col = savedCol;
                    fg = savedFg;
                }
                i += 2;
            } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                std::vector<int> params{0};
                while (j < bytes.size() &&
                       (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    if (bytes[j] == ';')
                        params.push_back(0);
                    else
                        params.back() = params.back() * 10 + (bytes[j] - '0');
                    ++j;
                }
                ASSERT_LT(j, bytes.size());
                csi(bytes[j], params);
                i = j + 1;
            } else {
                char32_t ch = c;
                int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
                if (more)
                    ch &= 0x3f >> more;
                ASSERT_LE(i + more, bytes.size() - 1);
                for (int k = 1; k <= more; ++k)
                    ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
                i += 1 + more;
                int width = ch >= 0x3000 ? 2 : 1;
                cells[col] = {ch, fg};
                if (width == 2 && col + 1 < kCols)
                    cells[col + 1] = {0, fg};
                col = std::min(col + width, kCols - 1);
            }
        }
    }

    void csi(char final, const std::vector<int>& p) {
        int n = std::max(p[0], 1);
        switch (final) {
            case 'H':
                col = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1;
                break;
            case 'G':
                col = n - 1;
                break;
            case 'C':
                col = std::min(col + n, kCols - 1);
                break;
            case 'D':
                col = std::max(col - n, 0);
                break;
            case 'P':
                cells.erase(cells.begin() + col, cells.begin() + std::min(col + n, kCols));
                cells.resize(kCols, Cell{U' ', fg});
                break;
            case '@':
                cells.insert(cells.begin() + col, static_cast<std::size_t>(n), Cell{U' ', fg});
                cells.resize(kCols);
                break;
            case 'm':
                for (std::size_t k = 0; k < p.size(); ++k) {
                    if (p[k] == 0 || p[k] == 39)
                        fg = -1;
                    else if (p[k] == 38 && k + 2 < p.size())
                        fg = p[k + 2], k += 2;
                    else if (p[k] == 48 && k + 2 < p.size())
                        k += 2;
                }
                break;
            default:
                FAIL() << "unexpected CSI " << final;
        }
    }

    std::string text() const {
        std::string s;
        for (const Cell& c : cells)
            if (c.ch)
                platform::display::AppendUtf8(s, c.ch);
        return s;
    }
};

class TerminalOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TERM", "xterm-256color", 1);
        ASSERT_TRUE(terminfo::Load(-1)) << "no terminfo description of xterm-256color";
        out.start(writer);
        out.useTabs(true);
        out.saveCursor(true);
    }
    void TearDown() override { terminfo::Release(); }

    // The cursor known at col of row 0, as after a frame.
    void standAt(int col) {
        out.moveTo(0, col);
        model.apply(out.take());
        ASSERT_EQ(model.col, col);
    }

    platform::display::TerminalWriter writer;
    TerminalOutput out;
    ModelRow model;
};

TEST_F(TerminalOutputTest, MovesAlongTheRowTheShortestWay) {
    const struct {
        int from, to;
        bool tabs;
        const char* bytes;
    } cases[] = {
        {9, 40, true, "\t\t\t\t"},  // tab stops all the way
        {9, 40, false, "\033[31C"}, // tabs not to be used
        {9, 39, true, "\033[30C"},  // one move beats tabs and steps
        {9, 13, true, "\033[4C"},   // no tab stop on the way
        {0, 8, true, "\t"},         {6, 16, true, "\t\t"},
        {40, 9, true, "\033[31D"}, // leftwards tabs never help
        {12, 11, true, "\b"},
    };
    for (const auto& c : cases) {
        out.useTabs(c.tabs);
        standAt(c.from);
        out.moveTo(0, c.to);
        std::string bytes = out.take();
        model.apply(bytes);
        EXPECT_EQ(model.col, c.to) << c.from << " -> " << c.to;
        EXPECT_EQ(bytes, c.bytes) << c.from << " -> " << c.to;
    }
}

// Away for an edit and back: the position saved where the cursor left (the save put in
// there) and restored, where that is shorter, and only while the pen is the one saved.
TEST_F(TerminalOutputTest, ComesBackBySavingTheCursorWhereItLeft) {
    TerminalOutput::Pen pen;
    pen.colors.fg = 16;
    pen.colors.bg = 231;
    TerminalOutput::Pen other = pen;
    other.colors.fg = 244;
    const struct {
        bool allowed;
        bool penChanged;
        const char* bytes;
    } cases[] = {
        {true, false, "\0337\t\t\t\t\033[P\0338"},
        {false, false, "\t\t\t\t\033[P\033[31D"},
        {true, true, "\t\t\t\t\033[P\033[38;5;244m\033[31D"},
    };
    for (const auto& c : cases) {
        out.saveCursor(c.allowed);
        out.setPen(pen, true);
        standAt(9);
        int fg = model.fg;
        out.moveTo(0, 40);
        out.deleteCells(1);
        if (c.penChanged)
            out.setPen(other, true);
        out.moveTo(0, 9);
        std::string bytes = out.take();
        model.apply(bytes);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(model.col, 9);
        EXPECT_EQ(model.fg, c.penChanged ? 244 : fg);
    }
}

// A character typed before a name of double-width characters that ends in blanks, the
// window's frame further right: the name moves along by the terminal's own insert, the
// deletion that keeps the frame in place made at the cheapest blank of the run.
TEST_F(TerminalOutputTest, ShiftsARowAndKeepsItsTail) {
    const std::u32string name = U"あいうえおかきくけこさしすせそ";
    std::string row = std::string(9, '-');
    for (char32_t ch : name)
        platform::display::AppendUtf8(row, ch);
    row += std::string(80 - 9 - 30 - 1, ' ') + "|";
    model.apply("\033[1G" + row);
    standAt(9);
    // The name ends at 39; the blanks from there to the frame may give the deleted cell.
    int at = out.moveToAny(0, 39, 47);
    EXPECT_EQ(at, 40);
    out.deleteCells(1);
    out.moveTo(0, 9);
    out.insertCells(1);
    out.put(U'a', 1, kCols);
    std::string bytes = out.take();
    model.apply(bytes);
    EXPECT_EQ(bytes, "\0337\t\t\t\t\033[P\0338\033[1@a");
    std::string want = std::string(9, '-') + "a";
    for (char32_t ch : name)
        platform::display::AppendUtf8(want, ch);
    want += std::string(80 - 10 - 30 - 1, ' ') + "|";
    EXPECT_EQ(model.text(), want);
    EXPECT_EQ(model.col, 10);
}

} // namespace
