// What is uncovered is drawn again whole: a double-byte character half of which comes out
// from under a window or a menu is redrawn complete.

#include "test_host.h"
#include "testing/scenario.h"

#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using platform::testing::Scenario;

namespace {

const std::string kLabel = platform::codepage::Utf8ToCp932("ソングネーム").value();

// The main window shows the label at (16, 16) of its client area, on white.
bool PaintLabel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(static_cast<HDC>(wParam), &r, COLOR_WINDOW + 1);
        result = 1;
        return true;
    }
    if (msg != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    TextOut(hdc, 16, 16, kLabel.c_str(), static_cast<int>(kLabel.size()));
    EndPaint(hwnd, &ps);
    result = 0;
    return true;
}

std::string Row(const std::string& screen, int row) {
    size_t at = 0;
    for (int r = 0; r < row && at != std::string::npos; ++r)
        at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

HWND g_cover = 0;

void MakeCover(int x) {
    g_cover = CreateWindow("static", "", WS_POPUP | WS_BORDER | WS_VISIBLE, x, 16, 64, 64,
                           test_host::g_main, 0, 0, nullptr);
}

} // namespace

// A window moved right one cell per step off the label, at either parity of the label's
// characters.
TEST(Redraw, ACharacterUncoveredOneHalfAtATimeComesBackWhole) {
    for (int start : {24, 32}) {
        Scenario s(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
        test_host::g_spec.handle = PaintLabel;
        s.then([&] { MakeCover(start); });
        for (int step = 1; step <= 12; ++step)
            s.then([&, step] { MoveWindow(g_cover, start + 8 * step, 16, 64, 64, TRUE); });
        s.then([&] {
            SCOPED_TRACE(start);
            EXPECT_NE(Row(s.screen(), 2).find("ソングネーム"), std::string::npos) << s.screen();
            DestroyWindow(test_host::g_main);
        });
        s.run(test_host::Run);
    }
}

// A popup menu over the label, closed again: its shadow took half of a character.
TEST(Redraw, APopupMenuLeavesNoHalfCharacterBehind) {
    for (int x : {8, 16, 24, 32}) {
        Scenario s(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
        test_host::g_spec.handle = PaintLabel;
        HMENU menu = 0;
        s.then([&] {
             menu = CreatePopupMenu();
             AppendMenu(menu, MF_STRING, 100, "A");
             POINT p{x, 0};
             TrackPopupMenu(menu, 0, p.x, p.y, 0, test_host::g_main, nullptr);
         })
            .then([&] { s.key(VK_ESCAPE); })
            .then([&] {
                SCOPED_TRACE(x);
                EXPECT_NE(Row(s.screen(), 2).find("ソングネーム"), std::string::npos) << s.screen();
                DestroyMenu(menu);
                DestroyWindow(test_host::g_main);
            });
        s.run(test_host::Run);
    }
}

// A grayed item under the highlight keeps its gray look; an enabled one is white on it.
TEST(Redraw, AGrayedMenuItemUnderTheHighlightStaysGrayed) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
    HMENU menu = 0;
    auto cellOf = [&](const char* text) {
        const std::string screen = s.screen();
        for (int row = 0; row < 12; ++row)
            if (size_t at = Row(screen, row).find(text); at != std::string::npos) {
                // The column: the characters before it (all one cell wide here).
                const std::string before = Row(screen, row).substr(0, at);
                int col = static_cast<int>(std::count_if(before.begin(), before.end(), [](char c) {
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                }));
                return s.display().cells().at(col, row);
            }
        return platform::display::Cell{};
    };
    s.then([&] {
         menu = CreatePopupMenu();
         AppendMenu(menu, MF_STRING, 100, "Open");
         AppendMenu(menu, MF_STRING | MF_GRAYED, 101, "Gray");
         TrackPopupMenu(menu, 0, 16, 32, 0, test_host::g_main, nullptr);
     })
        .then([&] { s.key(VK_DOWN); })
        .then([&] {
            platform::display::Cell open = cellOf("Open");
            EXPECT_EQ(open.bg, platform::display::Color::DarkBlue) << s.screen();
            EXPECT_EQ(open.fg, platform::display::Color::White);
            s.key(VK_DOWN);
        })
        .then([&] {
            platform::display::Cell gray = cellOf("Gray");
            EXPECT_EQ(gray.bg, platform::display::Color::DarkBlue) << s.screen();
            EXPECT_NE(gray.fg, platform::display::Color::White);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            DestroyMenu(menu);
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}

// A child reaching past its parent's client area is cut there: the parent's scroll bar
// beside it is drawn whole, here its thumb moved to the child's row, on both displays.
TEST(Redraw, AChildIsClippedToItsParentsClientArea) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        std::unique_ptr<Scenario> s =
            pixels ? std::make_unique<Scenario>(platform::testing::PixelScreen{320, 240})
                   : std::make_unique<Scenario>(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
        test_host::g_spec.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
        s->then([&] {
             CreateWindow("edit", "wide", WS_CHILD | WS_VISIBLE, 0, 48, 400, 16, test_host::g_main,
                          0, 0, nullptr);
         })
            .then([&] { SetScrollPos(test_host::g_main, SB_VERT, 40, TRUE); })
            .then([&] {
                const RECT c = test_host::ClientOnScreen(test_host::g_main);
                const int y = c.top + 48 + 8; // the child's row: the thumb is there now
                if (pixels)                   // the thumb's raised edge, not the plain track
                    EXPECT_EQ(s->pixelDisplay().pixels().at(c.right + 2, y),
                              platform::display::Color::White);
                else
                    EXPECT_EQ(s->display().cells().at((c.right) / 8, y / 16).ch, U'█')
                        << s->screen();
                DestroyWindow(test_host::g_main);
            });
        s->run(test_host::Run);
    }
}

// The same on pixels: the highlighted row of an enabled item holds white text, that of a
// grayed one none.
TEST(Redraw, AGrayedMenuItemUnderTheHighlightStaysGrayedOnPixels) {
    Scenario s(platform::testing::PixelScreen{320, 240});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 240}};
    HMENU menu = 0;
    // White pixels inside the highlight (the dark blue below the caption).
    auto whiteInHighlight = [&] {
        const auto& px = s.pixelDisplay().pixels();
        using platform::display::Color;
        int top = 1000, bottom = -1, left = 1000, right = -1;
        for (int y = 40; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (px.at(x, y) == Color::DarkBlue) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        int white = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                white += px.at(x, y) == Color::White;
        return white;
    };
    s.then([&] {
         menu = CreatePopupMenu();
         AppendMenu(menu, MF_STRING, 100, "Open");
         AppendMenu(menu, MF_STRING | MF_GRAYED, 101, "Gray");
         TrackPopupMenu(menu, 0, 16, 48, 0, test_host::g_main, nullptr);
     })
        .then([&] { s.key(VK_DOWN); })
        .then([&] {
            EXPECT_GT(whiteInHighlight(), 0) << "Open";
            s.key(VK_DOWN);
        })
        .then([&] {
            EXPECT_EQ(whiteInHighlight(), 0) << "Gray";
            s.key(VK_ESCAPE);
        })
        .then([&] {
            DestroyMenu(menu);
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}
