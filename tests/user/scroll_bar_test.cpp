// A window's scroll bars on both displays: where a click lands decides the scroll code, and
// the part hit is the part drawn there.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using platform::testing::PixelScreen;
using platform::testing::Scenario;

namespace {

std::vector<int> g_codes;     // SB_* codes received, SB_ENDSCROLL left out
std::vector<int> g_positions; // and the position each came with

bool RecordScroll(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && wParam != SB_ENDSCROLL) {
        g_codes.push_back(static_cast<int>(wParam));
        g_positions.push_back(LOWORD(lParam));
        result = 0;
        return true;
    }
    return false;
}

enum class Kind { Cells, Pixels };

struct Case {
    Kind kind;
    bool vertical;
    int offset; // pixels from the bar's start
    int code;
};

// Cells: a 40 x 12 screen, the window fills it; the vertical bar runs 9 rows (thumb on the
// fifth), the horizontal one 37 columns (thumb on the eighteenth). Pixels: 320 x 240, bars
// 196 and 296 pixels long with 16-pixel arrows and thumb.
const Case kCases[] = {
    {Kind::Cells, true, 0, SB_LINEUP},
    {Kind::Cells, true, 15, SB_LINEUP},
    {Kind::Cells, true, 16, SB_PAGEUP},
    {Kind::Cells, true, 63, SB_PAGEUP},
    {Kind::Cells, true, 64, SB_THUMBPOSITION},
    {Kind::Cells, true, 79, SB_THUMBPOSITION},
    {Kind::Cells, true, 80, SB_PAGEDOWN},
    {Kind::Cells, true, 127, SB_PAGEDOWN},
    {Kind::Cells, true, 128, SB_LINEDOWN},
    {Kind::Cells, true, 143, SB_LINEDOWN},
    {Kind::Cells, false, 0, SB_LINEUP},
    {Kind::Cells, false, 7, SB_LINEUP},
    {Kind::Cells, false, 8, SB_PAGEUP},
    {Kind::Cells, false, 143, SB_PAGEUP},
    {Kind::Cells, false, 144, SB_THUMBPOSITION},
    {Kind::Cells, false, 152, SB_PAGEDOWN},
    {Kind::Cells, false, 287, SB_PAGEDOWN},
    {Kind::Cells, false, 288, SB_LINEDOWN},
    {Kind::Cells, false, 295, SB_LINEDOWN},
    {Kind::Pixels, true, 0, SB_LINEUP},
    {Kind::Pixels, true, 15, SB_LINEUP},
    {Kind::Pixels, true, 16, SB_PAGEUP},
    {Kind::Pixels, true, 89, SB_PAGEUP},
    {Kind::Pixels, true, 90, SB_THUMBPOSITION},
    {Kind::Pixels, true, 105, SB_THUMBPOSITION},
    {Kind::Pixels, true, 106, SB_PAGEDOWN},
    {Kind::Pixels, true, 179, SB_PAGEDOWN},
    {Kind::Pixels, true, 180, SB_LINEDOWN},
    {Kind::Pixels, true, 195, SB_LINEDOWN},
    {Kind::Pixels, false, 0, SB_LINEUP},
    {Kind::Pixels, false, 10, SB_LINEUP},
    {Kind::Pixels, false, 15, SB_LINEUP},
    {Kind::Pixels, false, 16, SB_PAGEUP},
    {Kind::Pixels, false, 139, SB_PAGEUP},
    {Kind::Pixels, false, 140, SB_THUMBPOSITION},
    {Kind::Pixels, false, 155, SB_THUMBPOSITION},
    {Kind::Pixels, false, 156, SB_PAGEDOWN},
    {Kind::Pixels, false, 279, SB_PAGEDOWN},
    {Kind::Pixels, false, 280, SB_LINEDOWN},
    {Kind::Pixels, false, 295, SB_LINEDOWN},
};

// The glyph a cell display shows for the part that sends `code`.
std::string CellGlyph(int code, bool vertical) {
    switch (code) {
        case SB_LINEUP:
            return vertical ? "▲" : "◄";
        case SB_LINEDOWN:
            return vertical ? "▼" : "►";
        case SB_THUMBPOSITION:
            return "█";
        default:
            return "░";
    }
}

// The UTF-8 character at cell (col, row) of a screen text.
std::string CellAt(const std::string& screen, int col, int row) {
    size_t at = 0;
    for (int r = 0; r < row; ++r)
        at = screen.find('\n', at) + 1;
    for (int c = 0; c <= col; ++c) {
        size_t len = 1;
        auto b = static_cast<unsigned char>(screen[at]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        if (c == col)
            return screen.substr(at, len);
        at += len;
    }
    return {};
}

} // namespace

TEST(ScrollBar, AClickSendsTheCodeOfThePartDrawnWhereItLands) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::string(k.kind == Kind::Cells ? "cells " : "pixels ") +
                     (k.vertical ? "vertical " : "horizontal ") + std::to_string(k.offset));
        std::unique_ptr<Scenario> s = k.kind == Kind::Cells
                                          ? std::make_unique<Scenario>(40, 12)
                                          : std::make_unique<Scenario>(PixelScreen{320, 240});
        test_host::g_spec = test_host::MainWindow{};
        test_host::g_spec.rect =
            k.kind == Kind::Cells ? RECT{0, 0, 320, 192} : RECT{0, 0, 320, 240};
        test_host::g_spec.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL;
        test_host::g_spec.handle = RecordScroll;
        g_codes.clear();
        POINT at{};
        s->then([&] {
             HWND w = test_host::g_main;
             SetScrollRange(w, SB_VERT, 0, 100, FALSE);
             SetScrollPos(w, SB_VERT, 50, TRUE);
             SetScrollRange(w, SB_HORZ, 0, 100, FALSE);
             SetScrollPos(w, SB_HORZ, 50, TRUE);
         })
            .then([&] {
                const RECT c = test_host::ClientOnScreen(test_host::g_main);
                at = k.vertical
                         ? POINT{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, c.top + k.offset}
                         : POINT{c.left + k.offset, c.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2};
                if (k.kind == Kind::Cells) {
                    EXPECT_EQ(CellAt(s->screen(), at.x / 8, at.y / 16),
                              CellGlyph(k.code, k.vertical));
                } else {
                    // Arrows and thumb are raised boxes; the track is plain.
                    POINT in = k.vertical ? POINT{c.right + 2, at.y} : POINT{at.x, c.bottom + 2};
                    bool box = s->pixelDisplay().pixels().at(in.x, in.y) !=
                               platform::display::Color::LightGray;
                    EXPECT_EQ(box, k.code != SB_PAGEUP && k.code != SB_PAGEDOWN);
                }
                s->clickScreen(at);
            })
            .then([&] { DestroyWindow(test_host::g_main); });
        s->run(test_host::Run);
        ASSERT_FALSE(g_codes.empty());
        EXPECT_EQ(g_codes.front(), k.code);
    }
}

// Dragging the thumb to the end of the track: SB_THUMBTRACK on the way, SB_THUMBPOSITION
// with the end of the range when the button goes up.
TEST(ScrollBar, DraggingTheThumbTracksToTheEndOfTheRange) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        std::unique_ptr<Scenario> s = pixels ? std::make_unique<Scenario>(PixelScreen{320, 240})
                                             : std::make_unique<Scenario>(40, 12);
        test_host::g_spec = test_host::MainWindow{};
        test_host::g_spec.rect = pixels ? RECT{0, 0, 320, 240} : RECT{0, 0, 320, 192};
        test_host::g_spec.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
        test_host::g_spec.handle = RecordScroll;
        g_codes.clear();
        g_positions.clear();
        s->then([&] {
             SetScrollRange(test_host::g_main, SB_VERT, 0, 100, FALSE);
             SetScrollPos(test_host::g_main, SB_VERT, 0, TRUE);
         })
            .then([&] {
                const RECT c = test_host::ClientOnScreen(test_host::g_main);
                const int x = c.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
                // The thumb sits just below the up arrow (as long as a horizontal bar is
                // high); it is dragged far past the track.
                const int arrow = GetSystemMetrics(SM_CYHSCROLL);
                s->dragScreen(POINT{x, c.top + arrow + 2}, POINT{x, c.bottom + 200});
            })
            .then([&] { DestroyWindow(test_host::g_main); });
        s->run(test_host::Run);
        ASSERT_GE(g_codes.size(), 2u);
        EXPECT_EQ(g_codes.front(), SB_THUMBTRACK);
        EXPECT_EQ(g_codes.back(), SB_THUMBPOSITION);
        EXPECT_EQ(g_positions.back(), 100);
    }
}

// Holding the button on an arrow steps once, then again after the usual delay and at the
// repeat rate until the button comes up; on the track the repeats stop when the thumb has
// come under the pointer.
TEST(ScrollBar, HoldingAnArrowOrTheTrackRepeatsAfterTheDelay) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        std::unique_ptr<Scenario> s = pixels ? std::make_unique<Scenario>(PixelScreen{320, 240})
                                             : std::make_unique<Scenario>(40, 12);
        test_host::g_spec = test_host::MainWindow{};
        test_host::g_spec.rect = pixels ? RECT{0, 0, 320, 240} : RECT{0, 0, 320, 192};
        test_host::g_spec.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
        // The window scrolls as a program would: 1 a line, 10 a page.
        test_host::g_spec.handle = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
            if (msg == WM_VSCROLL && (wParam == SB_LINEDOWN || wParam == SB_PAGEDOWN))
                SetScrollPos(hwnd, SB_VERT,
                             GetScrollPos(hwnd, SB_VERT) + (wParam == SB_LINEDOWN ? 1 : 10), TRUE);
            return RecordScroll(hwnd, msg, wParam, lParam, result);
        };
        g_codes.clear();
        POINT arrow{}, track{};
        auto count = [](int code) {
            return static_cast<int>(std::count(g_codes.begin(), g_codes.end(), code));
        };
        s->then([&] {
             SetScrollRange(test_host::g_main, SB_VERT, 0, 100, FALSE);
             SetScrollPos(test_host::g_main, SB_VERT, 0, TRUE);
         })
            .then([&] {
                const RECT c = test_host::ClientOnScreen(test_host::g_main);
                const int x = c.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
                arrow = POINT{x, c.bottom - 2};
                track = POINT{x, c.top + (c.bottom - c.top) / 2};
                s->pressScreen(arrow);
            })
            .then([&] {
                EXPECT_EQ(count(SB_LINEDOWN), 1);
                s->passTime(399);
            })
            .then([&] {
                EXPECT_EQ(count(SB_LINEDOWN), 1) << "repeated before the delay";
                s->passTime(1);
            })
            .then([&] {
                EXPECT_EQ(count(SB_LINEDOWN), 2);
                s->passTime(50);
            })
            .then([&] {
                EXPECT_EQ(count(SB_LINEDOWN), 3);
                s->releaseScreen(arrow);
            })
            .then([&] { s->passTime(1000); })
            .then([&] {
                EXPECT_EQ(count(SB_LINEDOWN), 3) << "repeated after the button came up";
                EXPECT_EQ(GetCapture(), 0);
                s->pressScreen(track);
            })
            .then([&] {
                // Pages until the thumb reaches the middle of the bar, then no more.
                for (int i = 0; i < 20; ++i)
                    s->passTime(400);
            })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] { s->passTime(400); })
            .then([&] {
                const int pos = GetScrollPos(test_host::g_main, SB_VERT);
                EXPECT_GE(count(SB_PAGEDOWN), 2);
                EXPECT_GT(pos, 3);
                EXPECT_LT(pos, 80) << "kept paging past the pointer";
                s->releaseScreen(track);
            })
            .then([&] { DestroyWindow(test_host::g_main); });
        s->run(test_host::Run);
    }
}

// A request to end the session in the middle of a drag, a held arrow or a move: the drag
// ends first (no capture held), the question comes, and after Cancel the window is as it
// was: enabled, active, its scroll position where it was before the drag.
TEST(ScrollBar, ARequestToEndDuringADragEndsTheDragFirst) {
    struct Case {
        const char* name;
        int along; // where the button goes down on the bar: 0 the up arrow, -1 the caption
    };
    const Case cases[] = {{"thumb drag", 20}, {"held arrow", 2}, {"move", -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scenario s(40, 12);
        test_host::g_spec = test_host::MainWindow{};
        test_host::g_spec.rect = RECT{0, 0, 320, 192};
        test_host::g_spec.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
        test_host::g_spec.handle = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg != WM_QUERYENDSESSION)
                return false;
            result = MessageBox(hwnd, "End?", "Question", MB_OKCANCEL) == IDOK;
            return true;
        };
        HWND main = 0;
        RECT before{};
        POINT at{};
        s.then([&] {
             main = test_host::g_main;
             SetScrollRange(main, SB_VERT, 0, 100, FALSE);
             SetScrollPos(main, SB_VERT, 10, TRUE);
             GetWindowRect(main, &before);
             const RECT c = test_host::ClientOnScreen(main);
             at = k.along < 0
                      ? POINT{c.left + 100, before.top + 4}
                      : POINT{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, c.top + k.along};
             s.pressScreen(at);
         })
            .then([&] {
                s.moveScreen(POINT{at.x + 16, at.y + 48});
                s.endSession();
            })
            .then([&] {
                char caption[16] = "";
                GetWindowText(GetActiveWindow(), caption, sizeof caption);
                EXPECT_STREQ(caption, "Question");
                EXPECT_EQ(GetCapture(), 0) << "the drag still holds the mouse";
                s.key(VK_ESCAPE);
            })
            .then([&] {
                s.releaseScreen(POINT{at.x + 16, at.y + 48});
                s.passTime(1000);
            })
            .then([&] {
                EXPECT_EQ(GetActiveWindow(), main);
                EXPECT_TRUE(IsWindowEnabled(main));
                EXPECT_EQ(GetCapture(), 0);
                RECT now;
                GetWindowRect(main, &now);
                EXPECT_TRUE(EqualRect(&now, &before)) << "a cancelled move moved the window";
                if (k.along >= 20) {
                    EXPECT_EQ(GetScrollPos(main, SB_VERT), 10) << "a cancelled drag moved it";
                }
                DestroyWindow(main);
            });
        s.run(test_host::Run);
    }
}
