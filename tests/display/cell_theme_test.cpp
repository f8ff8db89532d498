/*
 * Checks the colours a cell theme gives for system colour indexes and how it draws window frames
 * and scroll bars as characters. The drawing tests wrap the surface of a headless display in a
 * canvas, let the theme draw through it and compare the screen text. For scroll bars,
 * ScrollBarParts first turns a rectangle, an origin and a scroll state into parts, and the theme
 * draws those parts.
 */
#include "display/cell_theme.h"
#include "display/headless_display.h"

#include "user/scroll_parts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace platform::display;

namespace {

// Empty rows in between are kept, while the newline that ends the text adds no extra row, so the
// size equals the number of screen rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(CellTheme, DefaultColours) {
    CellTheme t;
    EXPECT_EQ(t.sysColor(COLOR_ACTIVECAPTION), Color::DarkBlue);
    EXPECT_EQ(t.sysColor(COLOR_CAPTIONTEXT), Color::White);
    EXPECT_EQ(t.sysColor(COLOR_WINDOW), Color::White);
    EXPECT_EQ(t.sysColor(COLOR_WINDOWTEXT), Color::Black);
    EXPECT_EQ(t.sysColor(COLOR_HIGHLIGHT), Color::DarkBlue);
    EXPECT_EQ(t.sysColor(COLOR_BTNFACE), Color::LightGray);
    // Indexes outside the table, on either side, give black.
    EXPECT_EQ(t.sysColor(-1), Color::Black);
    EXPECT_EQ(t.sysColor(COLOR_ENDCOLORS + 1), Color::Black);
}

TEST(CellTheme, FrameWithCaptionBoxesAndTitle) {
    HeadlessDisplay d(24, 4);
    Canvas c{&d.surface(), POINT{0, 0}, Region(RECT{0, 0, 24 * 8, 4 * 16})};
    FrameLook f;
    f.window = RECT{0, 0, 20 * 8, 4 * 16};
    f.caption = RECT{0, 0, 20 * 8, 16};
    f.thickFrame = true;
    f.active = true;
    // In cells, the boxes take columns 1-3, 13-15 and 16-18, which leaves columns 4-12 for the
    // title. "Song" fills four of those nine, with two blanks before it and three after.
    f.sysBox = RECT{8, 0, 32, 16}; // as the non-client layout places them
    f.minBox = RECT{104, 0, 128, 16};
    f.maxBox = RECT{128, 0, 152, 16};
    f.title = "Song";
    d.theme().drawFrame(c, f);
    std::vector<std::string> rows = Lines(d.screenText());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "╔[-]  Song   [▼][▲]╗");
    EXPECT_EQ(rows[1], "║                  ║");
    EXPECT_EQ(rows[3], "╚══════════════════╝");
    EXPECT_EQ(d.cells().at(8, 0).bg, Color::DarkBlue);
    EXPECT_EQ(d.cells().at(8, 0).fg, Color::White);

    f.maximized = true;
    f.active = false;
    f.captionBack = Color::White;
    f.captionText = Color::Black;
    f.title = "A title far too long for this caption";
    // Drawn over the first frame without clearing. The title is cut to its nine cells, "A title
    // f", so it does not run into the boxes, and the maximized window shows another sign in its
    // last box.
    d.theme().drawFrame(c, f);
    rows = Lines(d.screenText());
    EXPECT_EQ(rows[0], "╔[-]A title f[▼][↕]╗");
    EXPECT_EQ(d.cells().at(8, 0).bg, Color::White);
}

TEST(CellTheme, ScrollBarThumbFollowsThePosition) {
    struct Case {
        int pos, min, max;
        const char* want;
    };
    // The arrows take two of the six cells and the thumb moves over the other four. Positions
    // outside the range are held at its ends, as -7 and 900 show, and a range with nothing to
    // scroll (3..3 or 10..0) has no thumb.
    const Case cases[] = {
        {0, 0, 100, "▲\n█\n░\n░\n░\n▼\n"},   {100, 0, 100, "▲\n░\n░\n░\n█\n▼\n"},
        {50, 0, 100, "▲\n░\n█\n░\n░\n▼\n"},  {-7, 0, 100, "▲\n█\n░\n░\n░\n▼\n"},
        {900, 0, 100, "▲\n░\n░\n░\n█\n▼\n"}, {3, 3, 3, "▲\n░\n░\n░\n░\n▼\n"},
        {5, 10, 0, "▲\n░\n░\n░\n░\n▼\n"},
    };
    for (const Case& k : cases) {
        HeadlessDisplay d(1, 6);
        Canvas canvas{&d.surface(), POINT{0, 0}, Region(RECT{0, 0, 8, 96})};
        // The state takes the range first and then the position, unlike the order in the case
        // table.
        platform::user::ScrollState st{k.min, k.max, k.pos, true};
        d.theme().drawScrollBar(canvas,
                                platform::user::ScrollBarParts(RECT{0, 0, 8, 96}, POINT{}, true, st,
                                                               true, d.metrics()));
        EXPECT_EQ(d.screenText(), k.want) << k.pos << " in " << k.min << ".." << k.max;
    }
}

// A bar that does not end on a cell boundary: its arrows sit on the first and the last cell
// whose corner lies in it, the cells a click on its first and last 16 pixels lands in.
TEST(CellTheme, ScrollBarArrowsSitOnTheCellsAClickReaches) {
    struct Case {
        int originY, top, height;
        const char* want;
    };
    // A bar from pixel 4 to 94 holds the cell corners 16 to 80, so its arrows sit in cells 1 and
    // 5. Top -12 under an origin of 16 is the same span and must give the same picture.
    const Case cases[] = {
        {0, 0, 90, "▲\n█\n░\n░\n░\n▼\n"},   // 5.6 cells: the part cell holds the arrow
        {0, 4, 90, "\n▲\n█\n░\n░\n▼\n"},    // starts inside cell 0: cell 1 is the first
        {16, -12, 90, "\n▲\n█\n░\n░\n▼\n"}, // the same through an origin
        {0, 0, 96, "▲\n█\n░\n░\n░\n▼\n"},   // whole cells: as before
    };
    for (const Case& k : cases) {
        HeadlessDisplay d(1, 6);
        Canvas canvas{&d.surface(), POINT{0, k.originY}, Region(RECT{0, 0, 8, 96})};
        platform::user::ScrollState st{0, 10, 0, true};
        d.theme().drawScrollBar(
            canvas, platform::user::ScrollBarParts(RECT{0, k.top, 8, k.top + k.height},
                                                   canvas.origin, true, st, true, d.metrics()));
        EXPECT_EQ(d.screenText(), k.want) << k.originY << " " << k.top << " " << k.height;
    }
}
