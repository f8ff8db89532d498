// Moving and sizing windows by caption drag and from the keyboard.

#include "display/pixel_display.h"
#include "display/screen_overlay.h"
#include "testing/scenario.h"
#include "user/test_host.h"

#include <gtest/gtest.h>

namespace {

using test_host::g_main;

// What a test's main window does before its default procedure (nothing: none).
bool (*g_handle)(HWND, UINT, WPARAM, LPARAM, LRESULT&) = nullptr;

// The test program: its main window, titled and placed for these tests.
int PASCAL MoveMain(HINSTANCE hInstance, HINSTANCE hPrev, LPSTR cmdLine, int show) {
    test_host::g_spec = test_host::MainWindow{"Mover", RECT{80, 48, 400, 208}};
    test_host::g_spec.handle = g_handle;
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

// In the pixel look a drag moves a halftone outline over the screen; the window stays and
// is drawn nothing until the release places it and paints it once. Escape leaves it.
TEST(MoveSize, ThePixelLookDragsAnOutlineAndPlacesTheWindowOnRelease) {
    struct Case {
        const char* name;
        int startX; // from the window's left edge, on the caption (160) or the right frame
        bool escape;
        RECT want; // where the window ends
    };
    const Case cases[] = {
        {"move", 160, false, RECT{144, 80, 464, 240}},
        {"size by the right frame", 318, false, RECT{80, 48, 464, 208}},
        {"escape", 160, true, RECT{80, 48, 400, 208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::Scenario s(platform::testing::PixelScreen{640, 480});
        static int paints;
        paints = 0;
        g_handle = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
            paints += msg == WM_PAINT;
            return false;
        };
        auto& px = s.pixelDisplay();
        int x = 80 + c.startX, y = 48 + 12;
        s.then([&] {
             paints = 0;
             s.pressScreen(POINT{x, y});
             s.moveScreen(POINT{x + 64, y + 32});
         })
            .then([&] {
                EXPECT_EQ(Rect().left, 80);
                EXPECT_EQ(Rect().right, 400);
                EXPECT_EQ(paints, 0);
                auto outline = px.trackingOutline();
                ASSERT_TRUE(outline.has_value());
                RECT want = c.startX == 160 ? RECT{144, 80, 464, 240} : RECT{80, 48, 464, 208};
                EXPECT_EQ(outline->left, want.left);
                EXPECT_EQ(outline->top, want.top);
                EXPECT_EQ(outline->right, want.right);
                EXPECT_EQ(outline->bottom, want.bottom);
                // Every other pixel of its edge shows inverted; the surface itself is untouched.
                POINT even{want.left + 2, want.top}, odd{want.left + 3, want.top};
                EXPECT_EQ(px.shownAt(even.x, even.y),
                          InvertedColor(px.pixels().at(even.x, even.y)));
                EXPECT_EQ(px.shownAt(odd.x, odd.y), px.pixels().at(odd.x, odd.y));
                POINT inside{want.left + 40, want.top + 40};
                EXPECT_EQ(px.shownAt(inside.x, inside.y), px.pixels().at(inside.x, inside.y));
                if (c.escape)
                    s.key(VK_ESCAPE);
                else
                    s.releaseScreen(POINT{x + 64, y + 32});
            })
            .then([&] {
                RECT r = Rect();
                EXPECT_EQ(r.left, c.want.left);
                EXPECT_EQ(r.top, c.want.top);
                EXPECT_EQ(r.right, c.want.right);
                EXPECT_EQ(r.bottom, c.want.bottom);
                EXPECT_FALSE(px.trackingOutline().has_value());
                EXPECT_EQ(GetCapture(), 0);
                for (int i = 0; i < 640; i += 7)
                    EXPECT_EQ(px.shownAt(i, c.want.top), px.pixels().at(i, c.want.top));
            })
            .then([&] {
                EXPECT_EQ(paints, c.escape ? 0 : 1);
                DestroyWindow(g_main);
            });
        s.run(MoveMain);
        g_handle = nullptr;
    }
}

// The outline shows each pixel once (a thin one too) and nothing outside its clip.
TEST(MoveSize, TheOutlineIsInvertedOnceAndClipped) {
    platform::display::ScreenOverlay o;
    o.setOutline(RECT{10, 10, 16, 40}, RECT{0, 0, 13, 100}, 4, 4);
    std::vector<int> seen(100 * 100);
    o.forEachInverted(100, 100, [&](int x, int y) { ++seen[y * 100 + x]; });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool edge = x >= 10 && x < 13 && y >= 10 && y < 40 && (x + y) % 2 == 0;
            EXPECT_EQ(seen[y * 100 + x], edge ? 1 : 0) << x << "," << y;
        }
}

} // namespace

// The pointer's reach is kept inside the parent's client area while a window is moved (the
// screen for a top-level window): however far the pointer goes, the point of the caption it
// holds stays where it can be grabbed again. An icon's system menu offers Move.
TEST(MoveSize, AMovedWindowStaysWithinReach) {
    using Action = platform::display::MouseEvent::Action;
    struct Case {
        const char* name;
        bool child;
        POINT to;
    };
    for (const Case& c : {Case{"child past the bottom right", true, {630, 390}},
                          Case{"child past the top left", true, {0, 0}},
                          Case{"top-level past the top left", false, {-400, -300}},
                          Case{"top-level past the bottom right", false, {2000, 2000}}}) {
        SCOPED_TRACE(c.name);
        platform::testing::Scenario s;
        HWND moved = 0;
        POINT grab{};
        RECT reach{};
        s.then([&] {
             test_host::RegisterTestClass(0, "movable", DefWindowProc);
             if (c.child)
                 moved = CreateWindow("movable", "Child", WS_CHILD | WS_VISIBLE | WS_CAPTION, 32,
                                      32, 160, 64, g_main, 0, 0, nullptr);
             else
                 moved = g_main;
             RECT r;
             GetWindowRect(moved, &r);
             grab = POINT{r.left + 40, r.top + 4};
             reach = c.child ? test_host::ClientOnScreen(g_main) : RECT{0, 0, 640, 400};
             Mouse(s, Action::Down, grab.x, grab.y);
             Mouse(s, Action::Move, c.to.x, c.to.y);
             Mouse(s, Action::Up, c.to.x, c.to.y);
         }).then([&] {
            RECT r;
            GetWindowRect(moved, &r);
            const POINT held{r.left + 40, r.top + 4};
            EXPECT_TRUE(PtInRect(&reach, held)) << held.x << "," << held.y;
            EXPECT_NE(r.left + 40, grab.x) << "it did not move";
            DestroyWindow(g_main);
        });
        s.run(MoveMain);
    }
    platform::testing::Scenario s;
    s.then([&] {
        ShowWindow(g_main, SW_MINIMIZE);
        HMENU sys = GetSystemMenu(g_main, FALSE);
        EXPECT_FALSE(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_TRUE(GetMenuState(sys, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
        DestroyWindow(g_main);
    });
    s.run(MoveMain);
}
