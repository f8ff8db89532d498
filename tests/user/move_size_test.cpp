// Moving and sizing windows by caption drag and from the keyboard.

#include "testing/scenario.h"
#include "user/test_host.h"

#include <gtest/gtest.h>

namespace {

using test_host::g_main;

// The test program: its main window, titled and placed for these tests.
int PASCAL MoveMain(HINSTANCE hInstance, HINSTANCE hPrev, LPSTR cmdLine, int show) {
    test_host::g_spec = test_host::MainWindow{"Mover", RECT{80, 48, 400, 208}};
    return test_host::Run(hInstance, hPrev, cmdLine, show);
}

RECT Rect() {
    RECT r;
    GetWindowRect(g_main, &r);
    return r;
}

void Mouse(platform::testing::Scenario& s, platform::display::MouseEvent::Action action, int x,
           int y) {
    platform::display::MouseEvent m;
    m.action = action;
    m.pt = POINT{x, y};
    s.display().push(m);
}

TEST(MoveSize, CaptionDragMovesTheWindow) {
    using Action = platform::display::MouseEvent::Action;
    platform::testing::Scenario s;
    s.then([&] {
         RECT r = Rect();
         int x = r.left + 160, y = r.top + 8; // on the caption text
         Mouse(s, Action::Down, x, y);
         Mouse(s, Action::Move, x + 40, y + 16);
         Mouse(s, Action::Move, x + 64, y + 32);
         Mouse(s, Action::Up, x + 64, y + 32);
     }).then([&] {
        RECT r = Rect();
        EXPECT_EQ(r.left, 80 + 64);
        EXPECT_EQ(r.top, 48 + 32);
        EXPECT_EQ(r.right - r.left, 320); // moved, not sized
        EXPECT_EQ(GetCapture(), 0);
        DestroyWindow(g_main);
    });
    s.run(MoveMain);
}

struct KeyCase {
    const char* name;
    WPARAM command;
    std::vector<WORD> keys;
    RECT want; // left, top, width, height
};

TEST(MoveSize, KeyboardMovesAndSizesByCells) {
    const std::vector<KeyCase> cases{
        {"move", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {96, 64, 320, 160}},
        {"escape restores", SC_MOVE, {VK_RIGHT, VK_DOWN, VK_ESCAPE}, {80, 48, 320, 160}},
        {"size", SC_SIZE, {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {80, 48, 328, 192}},
        // Shrinking far stops at the minimum: a caption and its boxes still fit.
        {"size floor", SC_SIZE, std::vector<WORD>(40, VK_LEFT), {80, 48, -1, 160}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::Scenario s;
        s.then([&] {
             PostMessage(g_main, WM_SYSCOMMAND, c.command, 0);
             for (WORD k : c.keys)
                 s.key(k);
             if (c.keys.back() != VK_RETURN && c.keys.back() != VK_ESCAPE)
                 s.key(VK_RETURN);
         }).then([&] {
            RECT r = Rect();
            EXPECT_EQ(r.left, c.want.left);
            EXPECT_EQ(r.top, c.want.top);
            if (c.want.right >= 0) {
                EXPECT_EQ(r.right - r.left, c.want.right);
            } else {
                int minimum = 3 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXFRAME);
                EXPECT_GE(r.right - r.left, minimum);
                EXPECT_LT(r.right - r.left, 320);
            }
            EXPECT_EQ(r.bottom - r.top, c.want.bottom);
            DestroyWindow(g_main);
        });
        s.run(MoveMain);
    }
}

} // namespace
