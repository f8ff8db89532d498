/*
 * Draws and measures text through a DC on a headless display, then reads the character cells back
 * to see what landed where. A cell is 8 x 16 pixels, so the 160 x 96 pixel canvas is 20 columns by
 * 6 rows, and the pixel rectangles in the tests are multiples of those sizes. Strings go in as
 * Shift-JIS bytes, while the rows read back are UTF-8. The display lasts for one whole test, so
 * table-driven tests paint it white before each case, and the others move on to a fresh row.
 */
#include "display/headless_display.h"
#include "gdi/dc.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::display;

namespace {

// A DC on the whole screen of a fresh 20 x 6 headless display.
class TextDrawing : public ::testing::Test {
protected:
    // The active display takes over ownership; display_ is only a borrowed pointer for looking at
    // the cells, good until TearDown replaces the display.
    void SetUp() override {
        auto display = std::make_unique<HeadlessDisplay>(20, 6);
        display_ = display.get();
        SetActiveDisplay(std::move(display));
        Canvas canvas{&display_->surface(), POINT{0, 0}, Region(RECT{0, 0, 160, 96})};
        hdc_ = platform::gdi::AllocDc(0, canvas);
        ASSERT_NE(hdc_, 0);
    }
    // The DC's canvas points at the display's surface, so the DC is freed before the display is
    // let go.
    void TearDown() override {
        platform::gdi::FreeDc(hdc_);
        SetActiveDisplay(nullptr);
    }

    // Blank rows come back as empty strings, so the index in the result is the screen row. The
    // newline that ends the last row adds no extra entry.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        std::istringstream in(display_->screenText());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    const Cell& cell(int col, int row) const { return display_->cells().at(col, row); }

    HeadlessDisplay* display_ = nullptr;
    HDC hdc_ = 0;
};

} // namespace

TEST_F(TextDrawing, HorizontalAlignment) {
    struct Case {
        UINT format;
        const char* row;
    };
    // A rectangle of 10 cells starting at column 1.
    const Case cases[] = {
        {DT_LEFT, " abc"},
        {DT_CENTER, "     abc"}, // 8 + (80 - 24) / 2 = 36: the cell at 40
        {DT_RIGHT, "        abc"},
    };
    // The rectangle runs from x = 8 to 88. Right-aligned, the 24 pixels of text start at 88 - 24 =
    // 64, which is column 8.
    for (const Case& c : cases) {
        display_->cells().fill(Region(RECT{0, 0, 160, 96}), RECT{0, 0, 160, 96}, Color::White);
        RECT r{8, 16, 88, 32};
        EXPECT_EQ(DrawText(hdc_, "abc", -1, &r, c.format | DT_SINGLELINE), 16);
        EXPECT_EQ(rows()[1], c.row) << c.format;
    }
}

TEST_F(TextDrawing, VerticalAlignmentOnlyForASingleLine) {
    struct Case {
        UINT format;
        int row;
    };
    // The rectangle is five rows high, so bottom alignment starts at 80 - 16 = 64, row 4. Without
    // DT_SINGLELINE the vertical flags have no effect and the text stays in row 0.
    const Case cases[] = {
        {DT_SINGLELINE | DT_TOP, 0},
        {DT_SINGLELINE | DT_VCENTER, 2}, // (80 - 16) / 2 = 32
        {DT_SINGLELINE | DT_BOTTOM, 4},
        {DT_VCENTER, 0},
        {DT_BOTTOM, 0},
    };
    for (const Case& c : cases) {
        display_->cells().fill(Region(RECT{0, 0, 160, 96}), RECT{0, 0, 160, 96}, Color::White);
        RECT r{0, 0, 80, 80};
        DrawText(hdc_, "mid", -1, &r, c.format);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(rows()[row], row == c.row ? "mid" : "") << c.format << " row " << row;
    }
}

TEST_F(TextDrawing, WordBreak) {
    struct Case {
        const char* name;
        std::string text;
        int cells; // width of the rectangle
        std::vector<std::string> lines;
    };
    // A break drops the blanks around it, but blanks within a line count towards its width: "ab cd
    // e" needs 7 cells, so with 6 the "e" wraps. A double-byte character takes two cells and may
    // be broken after, unless closing punctuation follows: in 4 cells 日本 would fit, yet 本 moves
    // down so that the full stop does not start a line.
    const Case cases[] = {
        {"at blanks", "the quick brown fox", 10, {"the quick", "brown fox"}},
        {"exactly full", "aaaa bbbb", 4, {"aaaa", "bbbb"}},
        {"blanks at the break go", "aa   bb", 4, {"aa", "bb"}},
        {"every blank counts", "ab cd e", 6, {"ab cd", "e"}},
        {"indent kept", "  ab cd", 5, {"  ab", "cd"}},
        {"long word stands alone, cut", "x abcdefgh y", 4, {"x", "abcd", "y"}},
        {"between double-byte characters", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC", 5, {"日本", "語の"}},
        {"double-byte after a word", "ab\x93\xFA\x96\x7B", 3, {"ab", "日", "本"}},
        {"word after double-byte",
         "\x93\xFA\x96\x7B"
         "ab",
         4,
         {"日本", "ab"}},
        // Closing punctuation stays with the character before it.
        {"no line starts with a full stop", "\x93\xFA\x96\x7B\x81\x44", 4, {"日", "本．"}},
        {"nor with a closing bracket",
         "ab\x81\x76"
         "cd",
         4,
         {"ab」", "cd"}},
        {"hard breaks", "a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        {"empty line kept", "a\n\nb", 10, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        display_->cells().fill(Region(RECT{0, 0, 160, 96}), RECT{0, 0, 160, 96}, Color::White);
        RECT r{0, 0, c.cells * 8, 96};
        int height = DrawText(hdc_, c.text.c_str(), -1, &r, DT_WORDBREAK);
        // The returned height counts 16 pixels for every line, empty ones included: "a", an empty
        // line and "b" give 48.
        EXPECT_EQ(height, static_cast<int>(c.lines.size()) * 16) << c.name;
        std::vector<std::string> got = rows();
        // The unused rows below the text are cut off so that the two lists can be compared whole.
        got.resize(c.lines.size());
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(TextDrawing, CalcRectMeasuresWithoutDrawing) {
    RECT r{8, 16, 88, 200};
    // Ten cells hold "one two" but not "one two three", which needs 13. The right edge then
    // shrinks to the longest line, 7 cells, and the bottom to the two lines used.
    int height = DrawText(hdc_, "one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 32); // "one two" / "three"
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 8 + 7 * 8);
    EXPECT_EQ(r.bottom, 16 + 32);
    EXPECT_EQ(display_->screenText(), "\n\n\n\n\n\n");

    // A single line does not wrap, so the measured rectangle grows past the 8 pixels given: five
    // cells for "Wide " and two for the double-byte character.
    RECT single{0, 0, 8, 16};
    EXPECT_EQ(DrawText(hdc_, "&Wide \x93\xFA", -1, &single, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(single.right, 7 * 8); // the prefix takes no room

    // With no text the height is 0 and the rectangle collapses onto its top left corner.
    RECT empty{4, 4, 40, 40};
    EXPECT_EQ(DrawText(hdc_, "", -1, &empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty.right, 4);
    EXPECT_EQ(empty.bottom, 4);
}

TEST_F(TextDrawing, PrefixesAndDoubleMnemonic) {
    RECT r{0, 0, 160, 16};
    DrawText(hdc_, "&File", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(rows()[0], "File");
    EXPECT_TRUE(cell(0, 0).underline);
    EXPECT_FALSE(cell(1, 0).underline);

    r = RECT{0, 16, 160, 32};
    // The 0x1E byte marks the next character as the mnemonic, and 0x1F and the byte after it are
    // not shown. The literal is split because a D straight after \x1E would be read as another hex
    // digit. The double-byte character fills columns 0 and 1, which puts the D in column 3.
    DrawText(hdc_,
             "\x93\xFA(\x1E"
             "D\x1F\xC3)",
             -1, &r, DT_SINGLELINE);
    EXPECT_EQ(rows()[1], "日(D)");
    EXPECT_TRUE(cell(3, 1).underline);
    EXPECT_FALSE(cell(2, 1).underline);

    r = RECT{0, 32, 160, 48};
    DrawText(hdc_, "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(rows()[2], "&File");
    EXPECT_FALSE(cell(1, 2).underline);

    // A mnemonic on the second line of a wrapped text.
    r = RECT{0, 48, 40, 80};
    // Five cells cannot hold "abc def", so the text wraps at the blank, and the underline has to
    // follow the f to column 2 of the second line.
    DrawText(hdc_, "abc de&f", -1, &r, DT_WORDBREAK);
    EXPECT_EQ(rows()[3], "abc");
    EXPECT_EQ(rows()[4], "def");
    EXPECT_TRUE(cell(2, 4).underline);
    EXPECT_FALSE(cell(2, 3).underline);
}

TEST_F(TextDrawing, TabsClipAndCount) {
    RECT r{0, 0, 160, 16};
    // The tab moves on to the next multiple of eight cells, so the b lands in column 8.
    DrawText(hdc_, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(rows()[0], "a       b");

    r = RECT{0, 16, 160, 32};
    DrawText(hdc_, "a\tb", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(rows()[1], "a\xEF\xBF\xBD"
                         "b"); // a placeholder

    r = RECT{0, 32, 24, 48};
    // The rectangle is three cells wide: clipping cuts the text there, and DT_NOCLIP lets it run
    // on.
    DrawText(hdc_, "abcdef", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(rows()[2], "abc");
    r = RECT{0, 48, 24, 64};
    DrawText(hdc_, "abcdef", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(rows()[3], "abcdef");

    r = RECT{0, 64, 160, 80};
    DrawText(hdc_, "abcdef", 3, &r, DT_SINGLELINE);
    EXPECT_EQ(rows()[4], "abc");

    EXPECT_EQ(DrawText(0, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawText(hdc_, nullptr, -1, &r, 0), 0);
    EXPECT_EQ(DrawText(hdc_, "x", -1, nullptr, 0), 0);
}

TEST_F(TextDrawing, TextOutUsesTheDcColoursAndMode) {
    // Defaults: window text on window.
    EXPECT_TRUE(TextOut(hdc_, 0, 0, "ab", 2));
    EXPECT_EQ(cell(0, 0).fg, display_->theme().sysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(cell(0, 0).bg, display_->theme().sysColor(COLOR_WINDOW));

    // The setter returns the colour it replaces, here the default black. Cells hold palette
    // colours, so the RGB values read back as the entries Red and DarkBlue.
    EXPECT_EQ(SetTextColor(hdc_, RGB(250, 10, 10)), RGB(0, 0, 0));
    SetBkColor(hdc_, RGB(0, 0, 120));
    TextOut(hdc_, 0, 16, "c", 1);
    EXPECT_EQ(cell(0, 1).fg, Color::Red);
    EXPECT_EQ(cell(0, 1).bg, Color::DarkBlue);

    // The cell is painted green beforehand so that a transparent draw can be seen to leave its
    // background alone.
    display_->cells().fill(Region(RECT{0, 0, 160, 96}), RECT{0, 32, 8, 48}, Color::Green);
    EXPECT_EQ(SetBkMode(hdc_, TRANSPARENT), OPAQUE);
    TextOut(hdc_, 0, 32, "d", 1);
    EXPECT_EQ(cell(0, 2).bg, Color::Green);
    // An unknown mode is refused with 0.
    EXPECT_EQ(SetBkMode(hdc_, 7), 0);

    EXPECT_FALSE(TextOut(hdc_, 0, 0, "x", -1));
    EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
    // A null text is accepted when the count is 0, since there is nothing to read.
    EXPECT_TRUE(TextOut(hdc_, 0, 0, nullptr, 0));
}

TEST_F(TextDrawing, ExtentsAndMetrics) {
    struct Case {
        std::string text;
        int width;
    };
    // Half-width kana take one cell each, and so does a lead byte with no trail byte. An empty
    // string has width 0 but still the full line height.
    const Case cases[] = {
        {"abc", 24}, {"\x93\xFA\x96\x7B", 32}, {"\xB1\xB2", 16}, {"a\x93\xFA", 24}, {"\x83", 8},
        {"", 0},
    };
    for (const Case& c : cases) {
        DWORD e = GetTextExtent(hdc_, c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(LOWORD(e), c.width) << c.text;
        EXPECT_EQ(HIWORD(e), 16) << c.text;
    }

    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc_, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_FALSE(GetTextMetrics(0, &tm));
}

TEST_F(TextDrawing, AnyBytesStayInsideTheRectangle) {
    // Control, lead, kana and invalid bytes before every byte, with & and a
    // mnemonic marker among them, in a rectangle of 3 x 2 cells at (2, 2):
    // nothing outside it changes.
    const UINT formats[] = {DT_WORDBREAK, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                            DT_WORDBREAK | DT_EXPANDTABS | DT_RIGHT};
    std::vector<int> firsts;
    for (int b = 0; b <= 0x20; ++b)
        firsts.push_back(b);
    for (int b : {int('&'), int('a'), 0x7F, 0x80, 0x81, 0x83, 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEA,
                  0xFC, 0xFD, 0xFF})
        firsts.push_back(b);
    for (int b1 : firsts) {
        for (int b2 = 0; b2 < 256; ++b2) {
            const char text[] = {
                static_cast<char>(b1), static_cast<char>(b2), '&', static_cast<char>(b1), '\x1E',
                static_cast<char>(b2)};
            RECT r{16, 32, 40, 64};
            // The length is passed explicitly because the array has no terminator and may hold
            // zero bytes in the middle.
            DrawText(hdc_, text, sizeof text, &r, formats[(b1 + b2) % 3]);
        }
    }
    std::vector<std::string> got = rows();
    // The screen is not cleared between draws, so one check after the last of them covers the
    // whole run.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 20; ++col) {
            bool inside = col >= 2 && col < 5 && row >= 2 && row < 4;
            if (!inside) {
                EXPECT_EQ(cell(col, row).ch, U' ') << col << "," << row;
            }
            // A wide character needs both its cells inside the rectangle: a lead in column 4 would
            // put its other half in column 5, outside the right edge.
            if (cell(col, row).wideLead) {
                EXPECT_TRUE(cell(col + 1, row).wideTrail) << col << "," << row;
                EXPECT_LT(col + 1, 5);
            }
        }
}
