#include "display/host_screen.h"
#include "display/pixel_display.h"
#include "display/pixel_font.h"
#include "display/pixel_surface.h"
#include "display/pixel_theme.h"

#include "user/scroll_parts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace platform::display;

namespace {

// A small font file: 'A' is a full block of rows 2..13 in columns 1..6,
// U+3042 (あ) a 16-wide glyph with only its top row inked.
class FontFile {
public:
    FontFile() {
        char tmpl[] = "/tmp/pxfontXXXXXX";
        int fd = mkstemp(tmpl);
        close(fd);
        path_ = tmpl;
        std::ofstream out(path_);
        out << "0041:0000" << std::string(24, '0').replace(0, 24, "7E7E7E7E7E7E7E7E7E7E7E7E")
            << "0000\n";
        out << "3042:FFFF" << std::string(60, '0') << "\n";
        out << "bad line\n";
        out << "0042:123\n";
    }
    ~FontFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

Region All(const PixelSurface& s) {
    return Region(RECT{0, 0, s.width(), s.height()});
}

} // namespace

TEST(PixelFont, ParsesHexLinesAndRefusesMalformedOnes) {
    struct Case {
        const char* line;
        bool ok;
        char32_t cp;
        int width;
    };
    const Case cases[] = {
        {"0041:00000000101028284444FEFE8282820000", false, 0, 0}, // 38 digits
        {"0041:0000000010282844447C44444400000000", false, 0, 0}, // 40 digits
        {"0041:00000000102828444444FE8282820000\r", true, U'A', 8},
        {"3042:"
         "0000000000000000000000000000000000000000000000000000000000000000",
         true, 0x3042, 16},
        {":00000000102828444444FE8282820000", false, 0, 0},
        {"00G1:00000000102828444444FE8282820000", false, 0, 0},
        {"0041:0000000010282844444XFE8282820000", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        PixelGlyph g;
        EXPECT_EQ(PixelFont::ParseHexLine(c.line, cp, g), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(cp, c.cp) << c.line;
            EXPECT_EQ(g.width, c.width) << c.line;
        }
    }
}

TEST(PixelFont, MissingFileLoadsNothingAndFirstFileWins) {
    PixelFont none({"/tmp/no-such-font.hex"});
    EXPECT_FALSE(none.loaded());
    EXPECT_EQ(none.find(U'A'), nullptr);

    FontFile file;
    PixelFont font({file.path(), "/tmp/no-such-font.hex"});
    ASSERT_TRUE(font.loaded());
    const PixelGlyph* a = font.find(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->ink(0, 5));
    EXPECT_TRUE(a->ink(1, 5));
    EXPECT_TRUE(a->ink(6, 5));
    EXPECT_FALSE(a->ink(7, 5));
    EXPECT_FALSE(a->ink(8, 5));          // out of the glyph
    EXPECT_EQ(font.find(U'B'), nullptr); // its line was short
}

TEST(PixelSurface, TextDrawsGlyphsInCellsAndKeepsTheText) {
    FontFile file;
    PixelFont font({file.path()});
    PixelSurface s(64, 32, font);
    s.fill(All(s), RECT{0, 0, 64, 32}, Color::White);
    // "A", then あ (CP932 82 A0), then a control byte.
    int advance = s.text(All(s), 8, 16, "A\x82\xA0\x01", Color::Black, Color::Yellow, true);
    EXPECT_EQ(advance, 8 * 4);
    EXPECT_EQ(s.at(8, 16), Color::Yellow); // background of A's cell
    EXPECT_EQ(s.at(9, 20), Color::Black);  // ink of A
    EXPECT_EQ(s.at(16, 16), Color::Black); // top row of あ, left half
    EXPECT_EQ(s.at(31, 16), Color::Black); // and right half
    EXPECT_EQ(s.at(31, 17), Color::Yellow);
    EXPECT_EQ(s.at(7, 20), Color::White); // left of the text untouched
    EXPECT_EQ(s.toText(), "\n A"
                          "\xE3\x81\x82"
                          "\xEF\xBF\xBD\n");
}

// The Japanese system font draws the single byte 0x5C as the yen sign; the 0x5C
// that ends a double-byte character (ソ, 83 5C) stays that character.
TEST(PixelSurface, TheByte5CIsTheYenSign) {
    char tmpl[] = "/tmp/pxyenXXXXXX";
    close(mkstemp(tmpl));
    {
        std::ofstream out(tmpl);
        out << "005C:" << std::string(32, '0') << "\n"; // a blank backslash
        out << "00A5:" << std::string(32, 'F') << "\n"; // a full yen block
        out << "30BD:" << std::string(32, '0') << "FFFF" << std::string(28, '0') << "\n";
    }
    PixelFont font({tmpl});
    PixelSurface s(64, 16, font);
    s.fill(All(s), RECT{0, 0, 64, 16}, Color::White);
    s.text(All(s), 0, 0, "C:\\\x83\x5C\\", Color::Black, Color::White, true);
    std::remove(tmpl);
    auto inked = [&](int left, int width) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = left; x < left + width; ++x)
                n += s.at(x, y) == Color::Black;
        return n;
    };
    EXPECT_EQ(inked(16, 8), 8 * 16); // the yen glyph, every pixel of it
    EXPECT_EQ(inked(24, 16), 16);    // ソ: its own glyph, one row
    EXPECT_EQ(inked(40, 8), 8 * 16); // the yen again after it
    EXPECT_EQ(s.toText(), "C:\xC2\xA5\xE3\x82\xBD\xC2\xA5\n");
}

// The host window's screen takes every whole pixel the scale allows, at any size (no
// band left to the grid of characters), and never less than the least screen.
TEST(HostScreen, TheScreenFillsTheHostWindowAtAnySize) {
    struct Case {
        int width, height, scale;
        ScreenSize want;
    };
    const Case cases[] = {
        {1000, 700, 1, {1000, 700}}, {1001, 701, 1, {1001, 701}}, {1001, 701, 2, {500, 350}},
        {643, 487, 3, {320, 192}},   {100, 50, 1, {320, 192}},    {333, 777, 0, {333, 777}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ScreenSize got = HostScreenSize(c.width, c.height, c.scale);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

TEST(PixelSurface, ClipAndBoundsHoldForEveryCall) {
    FontFile file;
    PixelFont font({file.path()});
    PixelSurface s(32, 32, font);
    Region clip(RECT{8, 0, 16, 32});
    s.fill(clip, RECT{-100, -100, 100, 100}, Color::Red);
    EXPECT_EQ(s.at(7, 5), Color::Black);
    EXPECT_EQ(s.at(8, 5), Color::Red);
    EXPECT_EQ(s.at(16, 5), Color::Black);
    // Far outside the surface, negative or huge: nothing happens, nothing breaks.
    s.text(All(s), -5000, 900000, "AAAA", Color::Black, Color::White, true);
    s.glyphs(All(s), 30, 30, U"AAA", Color::Black, Color::White);
    s.invert(All(s), RECT{-10, -10, 12, 4});
    EXPECT_EQ(s.at(0, 0), Color::White);    // black inverted
    EXPECT_EQ(s.at(8, 0), Color::DarkCyan); // red inverted
    s.resize(16, 16);
    EXPECT_EQ(s.at(8, 5), Color::Red); // kept what still fits
    EXPECT_EQ(s.at(16, 5), Color::Black);
    EXPECT_EQ(RECT(s.dirty()).right, 16);
}

TEST(PixelSurface, FillGlyphDrawsAsGlyphsRowByRow) {
    FontFile file;
    PixelFont font({file.path()});
    PixelSurface filled(48, 64, font);
    PixelSurface rows(48, 64, font);
    Region clip(RECT{0, 0, 48, 64});
    clip.subtract(RECT{20, 20, 30, 40});
    // The cells whose top-left pixel lies inside: columns 1-3 of rows 1-3.
    filled.fillGlyph(clip, RECT{3, 9, 32, 49}, U'A', Color::Black, Color::Yellow);
    for (int y = 16; y <= 48; y += 16)
        rows.glyphs(clip, 8, y, U"AAA", Color::Black, Color::Yellow);
    EXPECT_EQ(filled.toRgb(), rows.toRgb());
    EXPECT_EQ(filled.toText(), rows.toText());
    EXPECT_EQ(filled.at(8, 16), Color::Yellow);
    EXPECT_EQ(filled.at(7, 16), Color::Black);
    // Off the surface: nothing.
    filled.fillGlyph(All(filled), RECT{-900000, 64, 900000, 900000}, U'A', Color::Black,
                     Color::Red);
    EXPECT_EQ(filled.toRgb(), rows.toRgb());
}

TEST(PixelSurface, UnderlineTakesTheInkColour) {
    FontFile file;
    PixelFont font({file.path()});
    PixelSurface s(16, 16, font);
    s.text(All(s), 0, 0, "A", Color::DarkBlue, Color::White, true);
    s.underline(All(s), RECT{0, 0, 8, 16});
    EXPECT_EQ(s.at(0, 14), Color::DarkBlue);
    EXPECT_EQ(s.at(7, 14), Color::DarkBlue);
    EXPECT_EQ(s.at(0, 15), Color::White);
}

TEST(PixelTheme, PushButtonsAreRaisedAndTheDefaultOneOutlined) {
    PixelDisplay d(200, 100);
    Canvas c{&d.surface(), POINT{10, 10}, Region(RECT{0, 0, 200, 100})};
    ButtonLook b;
    b.rect = RECT{0, 0, 80, 24};
    d.theme().drawButton(c, b);
    PixelSurface& s = d.pixels();
    EXPECT_EQ(s.at(10, 10), Color::White);     // the cut corner
    EXPECT_EQ(s.at(11, 10), Color::Black);     // the outline
    EXPECT_EQ(s.at(11, 11), Color::White);     // highlight, top left
    EXPECT_EQ(s.at(88, 32), Color::DarkGray);  // shadow, bottom right
    EXPECT_EQ(s.at(50, 20), Color::LightGray); // the face
    b.kind = ButtonLook::Kind::DefaultPush;
    d.theme().drawButton(c, b);
    EXPECT_EQ(s.at(11, 11), Color::Black); // a second line inside
    EXPECT_EQ(s.at(12, 12), Color::White);
}

TEST(PixelTheme, CaptionHasTheSystemBoxAndArrowsInTheActiveColour) {
    PixelDisplay d(320, 200);
    Canvas c{&d.surface(), POINT{0, 0}, Region(RECT{0, 0, 320, 200})};
    FrameLook f;
    f.window = RECT{0, 0, 300, 150};
    f.caption = RECT{4, 4, 296, 24};
    f.thickFrame = true;
    f.active = true;
    f.sysBox = RECT{4, 4, 24, 24}; // as the non-client layout places them
    f.minBox = RECT{256, 4, 276, 24};
    f.maxBox = RECT{276, 4, 296, 24};
    d.theme().drawFrame(c, f);
    PixelSurface& s = d.pixels();
    EXPECT_EQ(s.at(0, 80), Color::Black);     // outer frame line
    EXPECT_EQ(s.at(1, 80), Color::LightGray); // the border band
    EXPECT_EQ(s.at(3, 80), Color::Black);     // inner line
    EXPECT_EQ(s.at(150, 6), Color::DarkBlue); // active caption
    EXPECT_EQ(s.at(150, 23), Color::Black);   // the line under it
    EXPECT_EQ(s.at(5, 6), Color::LightGray);  // system-menu box
    EXPECT_EQ(s.at(23, 10), Color::Black);    // its right edge
    // The maximise box's arrow: black in the middle of a grey box.
    EXPECT_EQ(s.at(286, 13), Color::Black);
    EXPECT_EQ(s.at(278, 8), Color::White); // the box's highlight
    f.active = false;
    f.captionBack = Color::White; // the inactive caption
    d.theme().drawFrame(c, f);
    EXPECT_EQ(s.at(150, 6), Color::White);
}

TEST(PixelTheme, ScrollBarThumbFollowsThePosition) {
    struct Case {
        int pos;
        int thumbTop; // a pixel row inside the thumb
    };
    const Case cases[] = {{0, 17}, {100, 78}, {50, 50}, {-5, 17}, {500, 78}};
    for (const Case& k : cases) {
        PixelDisplay d(64, 120);
        Canvas c{&d.surface(), POINT{0, 0}, Region(RECT{0, 0, 64, 120})};
        platform::user::ScrollState st;
        st.pos = k.pos;
        st.max = 100;
        d.theme().drawScrollBar(c, platform::user::ScrollBarParts(RECT{0, 0, 16, 100}, POINT{},
                                                                  true, st, true, d.metrics()));
        PixelSurface& s = d.pixels();
        // The thumb's highlight runs along its left, inside the outline.
        EXPECT_EQ(s.at(2, k.thumbTop), Color::White) << k.pos;
        EXPECT_EQ(s.at(8, 8), Color::Black) << k.pos; // the up arrow's mark
    }
}

TEST(PixelTheme, ListShowsTheSelectionHighlighted) {
    PixelDisplay d(200, 100);
    Canvas c{&d.surface(), POINT{0, 0}, Region(RECT{0, 0, 200, 100})};
    std::string_view items[] = {"ONE", "TWO", "THREE"};
    ListLook l;
    l.rect = RECT{0, 0, 100, 40};
    l.items = items;
    l.selected = 1;
    d.theme().drawList(c, l);
    PixelSurface& s = d.pixels();
    EXPECT_EQ(s.at(90, 5), Color::White);
    EXPECT_EQ(s.at(90, 20), Color::DarkBlue);
    EXPECT_EQ(s.at(90, 39), Color::White);    // the third row is cut at the bottom
    EXPECT_EQ(s.at(90, 45), Color::DarkCyan); // nothing below the list
}
