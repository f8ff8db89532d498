/*
 * Exercises the GDI layer against a headless display of 8 by 4 character cells: colour matching,
 * handle values, object selection, drawing and the table of device contexts. The fixture's tests
 * draw through a DC whose canvas points at the display's surface, then read the cells back to see
 * what changed. Drawing calls take pixels while checks count cells of 8 by 16 pixels, so most
 * expected values come from that division. The colour and DC table tests need no display.
 */
#include "display/headless_display.h"
#include "gdi/dc.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace platform::display;
using platform::gdi::BrushColor;
using platform::gdi::NearestColor;
using platform::gdi::ToColorRef;

namespace {

// Installs a fresh display and one DC for each test. The DC's origin is one cell right and down
// from the surface's corner, so a mix-up of DC and surface coordinates shows up in the cells.
class GdiObjects : public ::testing::Test {
protected:
    void SetUp() override {
        auto display = std::make_unique<HeadlessDisplay>(8, 4);
        // The raw pointer must be taken before the move empties the unique_ptr; the tests inspect
        // the display through it.
        display_ = display.get();
        SetActiveDisplay(std::move(display));
        Canvas canvas{&display_->surface(), POINT{8, 16}, Region(RECT{0, 0, 64, 64})};
        hdc_ = platform::gdi::AllocDc(0, canvas);
    }
    void TearDown() override {
        // The DC goes first because its canvas refers to the surface of the display removed next.
        platform::gdi::FreeDc(hdc_);
        SetActiveDisplay(nullptr);
    }
    // Takes surface cells, not DC coordinates: the DC's (0, 0) is read as bg(1, 1).
    Color bg(int col, int row) const { return display_->cells().at(col, row).bg; }

    HeadlessDisplay* display_ = nullptr;
    HDC hdc_ = 0;
};

} // namespace

TEST(NearestColor, PicksTheClosestOfSixteen) {
    struct Case {
        COLORREF rgb;
        Color want;
    };
    // Inexact values go to the nearest entry: 170 is 22 away from 192 but 42 from 128, hence
    // LightGray.
    const Case cases[] = {
        {RGB(0, 0, 0), Color::Black},           {RGB(255, 255, 255), Color::White},
        {RGB(192, 192, 192), Color::LightGray}, {RGB(128, 128, 128), Color::DarkGray},
        {RGB(0, 0, 128), Color::DarkBlue},      {RGB(240, 20, 20), Color::Red},
        {RGB(0, 120, 130), Color::DarkCyan},    {RGB(250, 250, 10), Color::Yellow},
        {RGB(170, 170, 170), Color::LightGray},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestColor(c.rgb), c.want) << std::hex << c.rgb;
    // The round trip would fail if two palette colours shared one RGB value.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(NearestColor(ToColorRef(static_cast<Color>(i))), static_cast<Color>(i));
}

TEST_F(GdiObjects, StockAndSystemColourBrushesNeverCollide) {
    std::set<HGDIOBJ> seen;
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, ANSI_FIXED_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        // Small values are reserved, since a brush argument may also be a system colour index plus
        // one, as in COLOR_WINDOW + 1 below.
        EXPECT_GT(h, 20) << i;
        EXPECT_TRUE(seen.insert(h).second) << i;
    }
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(1000), 0);

    HBRUSH made = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_GT(made, 20);
    EXPECT_EQ(seen.count(made), 0u);

    EXPECT_EQ(BrushColor(COLOR_WINDOW + 1), display_->theme().sysColor(COLOR_WINDOW));
    EXPECT_EQ(BrushColor(COLOR_APPWORKSPACE + 1), display_->theme().sysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(BrushColor(GetStockObject(WHITE_BRUSH)), Color::White);
    EXPECT_EQ(BrushColor(GetStockObject(BLACK_BRUSH)), Color::Black);
    EXPECT_EQ(BrushColor(GetStockObject(DKGRAY_BRUSH)), Color::DarkGray);
    EXPECT_EQ(BrushColor(GetStockObject(NULL_BRUSH)), std::nullopt);
    // A pen's handle is valid but is no brush, so it yields no colour, just like the null brush.
    EXPECT_EQ(BrushColor(GetStockObject(BLACK_PEN)), std::nullopt);
    EXPECT_EQ(BrushColor(made), Color::Red);
    EXPECT_EQ(BrushColor(0), std::nullopt);
    EXPECT_TRUE(DeleteObject(made));
    EXPECT_EQ(BrushColor(made), std::nullopt);
    EXPECT_FALSE(DeleteObject(made));
    // Deleting a stock object reports success without removing it, unlike the second deletion of a
    // created brush, which fails.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // stays
    EXPECT_EQ(BrushColor(GetStockObject(WHITE_BRUSH)), Color::White);
}

TEST_F(GdiObjects, SelectObjectSwapsByKind) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(hdc_, red);
    // A new DC starts with the white brush, black pen and system font; each selection returns the
    // previous object of the same kind.
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(hdc_, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(hdc_, GetStockObject(ANSI_FIXED_FONT)), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(hdc_, oldBrush), red); // the pen and font left the brush alone
    EXPECT_EQ(SelectObject(hdc_, 0), 0);
    EXPECT_EQ(SelectObject(0, red), 0);
    DeleteObject(red);
}

TEST_F(GdiObjects, FillFrameAndInvertInDcCoordinates) {
    // The DC's origin is (8, 16): its (0, 0) is the cell (1, 1).
    RECT r{0, 0, 32, 48};
    // 32 by 48 pixels make four columns by three rows, cells (1, 1) to (4, 3). The right edge is
    // exclusive, so column 5 stays black.
    EXPECT_EQ(FillRect(hdc_, &r, COLOR_HIGHLIGHT + 1), 1);
    EXPECT_EQ(bg(0, 0), Color::Black);
    EXPECT_EQ(bg(1, 1), display_->theme().sysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(bg(4, 3), display_->theme().sysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(bg(5, 1), Color::Black);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FrameRect(hdc_, &r, red), 1);
    // The frame is one cell thick; cells (2, 2) and (3, 2) inside keep the earlier fill and read
    // as dots.
    const char* want[] = {"........", ".xxxx...", ".x..x...", ".xxxx..."};
    for (int row = 0; row < 4; ++row) {
        std::string got;
        for (int col = 0; col < 8; ++col)
            got.push_back(bg(col, row) == Color::Red ? 'x' : '.');
        EXPECT_EQ(got, want[row]) << row;
    }

    InvertRect(hdc_, &r);
    EXPECT_TRUE(display_->cells().at(2, 2).reverse);
    EXPECT_FALSE(display_->cells().at(5, 2).reverse);

    // A null brush, rectangle, DC or icon makes the call return failure.
    EXPECT_EQ(FillRect(hdc_, &r, GetStockObject(NULL_BRUSH)), 0);
    EXPECT_EQ(FillRect(hdc_, nullptr, red), 0);
    EXPECT_EQ(FillRect(0, &r, red), 0);
    EXPECT_FALSE(DrawIcon(hdc_, 0, 0, 0));
    DeleteObject(red);
}

TEST_F(GdiObjects, SystemIconsShowTheirSign) {
    HICON icon = LoadIcon(0, IDI_EXCLAMATION);
    ASSERT_NE(icon, 0);
    EXPECT_TRUE(DrawIcon(hdc_, 0, 0, icon));
    // 32 x 32 pixels: four cells by two from the DC's origin at the cell (1, 1).
    EXPECT_EQ(display_->screenText(), "\n  !\n\n\n");
    // The icon's background reaches its last cell (4, 2) and stops before column 5.
    EXPECT_EQ(bg(4, 2), bg(1, 1));
    EXPECT_NE(bg(5, 1), bg(1, 1));
}

TEST(DcTable, HandlesAreReusedAndFreedOnes) {
    // A default canvas has no surface, which the drawing calls at the end rely on.
    Canvas canvas;
    HDC a = platform::gdi::AllocDc(1, canvas);
    HDC b = platform::gdi::AllocDc(2, canvas);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::gdi::FromHandle(b)->hwnd, 2);
    platform::gdi::FreeDc(a);
    EXPECT_EQ(platform::gdi::FromHandle(a), nullptr);
    EXPECT_EQ(platform::gdi::FromHandle(0), nullptr);
    platform::gdi::FreeDc(a); // twice: harmless
    platform::gdi::FreeDc(0);
    HDC c = platform::gdi::AllocDc(3, canvas);
    EXPECT_EQ(platform::gdi::FromHandle(c)->hwnd, 3);
    // A DC without a surface draws nothing and does not crash.
    RECT r{0, 0, 8, 16};
    EXPECT_TRUE(TextOut(c, 0, 0, "x", 1));
    // The result is the text height, one 16-pixel line, even though nothing can be drawn.
    EXPECT_EQ(DrawText(c, "x", 1, &r, 0), 16);
    platform::gdi::FreeDc(b);
    platform::gdi::FreeDc(c);
}
