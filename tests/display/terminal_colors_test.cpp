/*
 * Checks how a foreground and background pair is turned into terminal colour numbers and
 * attributes. A terminal's colour count first selects a depth, and the depth then decides the
 * mapping: fixed palette entries at 256, ANSI numbers at sixteen, folded numbers plus bold at
 * eight, and only reverse video without colours.
 */
#include "display/palette_map.h"

#include <gtest/gtest.h>

#include <set>

using platform::display::Color;
using platform::display::ColorDepth;
using platform::display::DepthForColors;
using platform::display::MapColors;
using platform::display::TerminalColors;

namespace {

// Listed in ANSI order, so a colour's position is its sixteen-colour number: DarkBlue is 4, Yellow
// is 11. The uniqueness check below counts on all sixteen being here.
constexpr Color kAll[] = {Color::Black,    Color::DarkRed,     Color::DarkGreen, Color::DarkYellow,
                          Color::DarkBlue, Color::DarkMagenta, Color::DarkCyan,  Color::LightGray,
                          Color::DarkGray, Color::Red,         Color::Green,     Color::Yellow,
                          Color::Blue,     Color::Magenta,     Color::Cyan,      Color::White};

TEST(TerminalColors, DepthFollowsTheColoursATerminalHas) {
    // In-between counts drop to the depth below, so 15 gives eight and 88 gives sixteen, while 1
    // << 24 is capped at 256. A count of -1 or 2 is treated as no colour.
    const struct {
        int colors;
        ColorDepth depth;
    } cases[] = {{-1, ColorDepth::None},
                 {0, ColorDepth::None},
                 {2, ColorDepth::None},
                 {8, ColorDepth::Eight},
                 {15, ColorDepth::Eight},
                 {16, ColorDepth::Sixteen},
                 {88, ColorDepth::Sixteen},
                 {256, ColorDepth::TwoFiftySix},
                 {1 << 24, ColorDepth::TwoFiftySix}};
    for (const auto& c : cases)
        EXPECT_EQ(DepthForColors(c.colors), c.depth) << c.colors;
}

// On 256 colours every colour has its own entry outside the first sixteen,
// which terminal colour schemes redefine.
TEST(TerminalColors, TwoFiftySixKeepsTheSixteenApartAndFixed) {
    // A set drops duplicates, so sixteen entries after sixteen inserts prove that no two colours
    // share one.
    std::set<int> seen;
    for (Color c : kAll) {
        TerminalColors t = MapColors(c, Color::Black, ColorDepth::TwoFiftySix);
        EXPECT_GE(t.fg, 16);
        EXPECT_LE(t.fg, 255);
        EXPECT_FALSE(t.bold || t.reverse);
        seen.insert(t.fg);
    }
    EXPECT_EQ(seen.size(), 16u);
    // In the 6x6x6 cube that starts at 16, white is 16 + 36*5 + 6*5 + 5 = 231 and dark blue is 16
    // + 2 = 18.
    EXPECT_EQ(MapColors(Color::White, Color::DarkBlue, ColorDepth::TwoFiftySix),
              (TerminalColors{231, 18, false, false}));
}

TEST(TerminalColors, SixteenUseTheAnsiOrder) {
    const struct {
        Color fg, bg;
        // The fields are foreground, background, bold and reverse, in that order.
        TerminalColors want;
    } cases[] = {
        {Color::White, Color::DarkBlue, {15, 4, false, false}},    // active caption
        {Color::Black, Color::White, {0, 15, false, false}},       // window text
        {Color::DarkGray, Color::LightGray, {8, 7, false, false}}, // grey text
        {Color::Yellow, Color::DarkRed, {11, 1, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapColors(c.fg, c.bg, ColorDepth::Sixteen), c.want);
}

// With eight colours or none, two different colours never come out the same.
TEST(TerminalColors, EveryPairStaysLegibleOnEightColours) {
    for (Color fg : kAll) {
        for (Color bg : kAll) {
            if (fg == bg)
                continue;
            TerminalColors t = MapColors(fg, bg, ColorDepth::Eight);
            EXPECT_GE(t.fg, 0);
            EXPECT_LE(t.fg, 7);
            EXPECT_GE(t.bg, 0);
            EXPECT_LE(t.bg, 7);
            // Sixteen colours fold into eight numbers, so two different ones may share a number;
            // bold must then tell the text from its ground.
            EXPECT_TRUE(t.fg != t.bg || t.bold)
                << static_cast<int>(fg) << " on " << static_cast<int>(bg);
            EXPECT_FALSE(t.reverse);
        }
    }
    // Bright text keeps its brightness as bold.
    EXPECT_EQ(MapColors(Color::White, Color::DarkBlue, ColorDepth::Eight),
              (TerminalColors{7, 4, true, false}));
}

// Without colours the ground decides alone: a part's text and its blanks (drawn in other
// foreground colours) are reversed alike.
TEST(TerminalColors, NoColoursReverseTheDarkGrounds) {
    // A dark name does not decide it: DarkBlue and DarkRed grounds reverse, DarkGray and DarkCyan
    // do not.
    const struct {
        const char* what;
        Color fg, bg;
        bool reverse;
    } cases[] = {
        {"window text", Color::Black, Color::White, false},
        {"selection", Color::White, Color::DarkBlue, true},
        {"active caption", Color::White, Color::DarkBlue, true},
        {"active caption's blanks", Color::Black, Color::DarkBlue, true},
        {"inactive caption", Color::Black, Color::White, false},
        {"menu", Color::Black, Color::LightGray, false},
        {"grayed text", Color::DarkGray, Color::LightGray, false},
        {"workspace", Color::LightGray, Color::DarkGray, false},
        {"desktop", Color::White, Color::DarkCyan, false},
        {"busy sign", Color::Yellow, Color::DarkRed, true},
    };
    for (const auto& c : cases) {
        TerminalColors t = MapColors(c.fg, c.bg, ColorDepth::None);
        EXPECT_EQ(t.reverse, c.reverse) << c.what;
        // Both numbers stay -1 because no colour is chosen at this depth, which leaves reverse to
        // carry the contrast.
        EXPECT_EQ(t.fg, -1) << c.what;
        EXPECT_EQ(t.bg, -1) << c.what;
    }
}

} // namespace
