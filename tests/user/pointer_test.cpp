// The pointer the display shows: the system cursor's picture for what lies under it, and
// the hourglass while the program sets it.

#include "test_host.h"
#include "testing/scenario.h"

#include "kernel/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::display::CursorShape;
using platform::testing::PixelScreen;
using platform::testing::Scenario;

const platform::display::PointerImage* Picture(LPCSTR idc) {
    return platform::resources::FindCursor(LoadCursor(0, idc));
}

// WM_USER: the program is busy.
bool BusyOnUser(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != WM_USER)
        return false;
    SetCursor(LoadCursor(0, IDC_WAIT));
    result = 0;
    return true;
}

TEST(Pointer, ShowsTheSystemCursorOfWhatLiesUnderIt) {
    struct Probe {
        const char* what;
        POINT pt; // on the screen; the main window is at 0,0 and 240 x 160
        LPCSTR idc;
        CursorShape shape;
    };
    const std::vector<Probe> probes{
        {"edit", {60, 70}, IDC_IBEAM, CursorShape::IBeam},
        {"left edge", {1, 80}, IDC_SIZEWE, CursorShape::SizeWE},
        {"bottom edge", {120, 159}, IDC_SIZENS, CursorShape::SizeNS},
        {"top left corner", {1, 1}, IDC_SIZENWSE, CursorShape::SizeNWSE},
        {"top right corner", {239, 1}, IDC_SIZENESW, CursorShape::SizeNESW},
        {"caption", {120, 10}, IDC_ARROW, CursorShape::Arrow},
        {"client area", {180, 120}, IDC_ARROW, CursorShape::Arrow},
    };
    Scenario s(PixelScreen{320, 240});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
    test_host::g_spec.handle = BusyOnUser;
    std::size_t next = 0;
    auto check = [&] {
        const Probe& p = probes[next - 1];
        EXPECT_EQ(s.pixelDisplay().pointer(), Picture(p.idc)) << p.what;
        EXPECT_EQ(s.pixelDisplay().cursorShape(), p.shape) << p.what;
    };
    s.then([&] {
        HWND edit = CreateWindow("edit", "abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 16, 40, 120, 24,
                                 test_host::g_main, 0, 0, nullptr);
        ASSERT_NE(edit, 0);
        RECT r;
        GetWindowRect(edit, &r);
        ASSERT_TRUE(PtInRect(&r, probes[0].pt));
    });
    for (std::size_t i = 0; i < probes.size(); ++i)
        s.then([&] {
            if (next > 0)
                check();
            s.moveScreen(probes[next++].pt);
        });
    s.then([&] {
        check();
        PostMessage(test_host::g_main, WM_USER, 0, 0);
    });
    s.then([&] {
        EXPECT_EQ(s.pixelDisplay().pointer(), Picture(IDC_WAIT));
        EXPECT_EQ(s.pixelDisplay().cursorShape(), CursorShape::Wait);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
    EXPECT_EQ(next, probes.size());
    ASSERT_NE(Picture(IDC_WAIT), nullptr);
    EXPECT_NE(Picture(IDC_WAIT), Picture(IDC_ARROW));
}

// The pointer starts as the arrow; SetCursor(0) takes it off the screen until the mouse
// moves and its window sets one again; GetCursorPos tells where the mouse was last.
TEST(Pointer, ZeroHidesItUntilTheMouseMoves) {
    Scenario s(PixelScreen{320, 240});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
    s.then([&] {
         EXPECT_EQ(SetCursor(0), LoadCursor(0, IDC_ARROW));
         EXPECT_EQ(s.pixelDisplay().pointer(), nullptr);
         EXPECT_EQ(SetCursor(LoadCursor(0, IDC_WAIT)), 0);
         EXPECT_EQ(s.pixelDisplay().pointer(), Picture(IDC_WAIT));
         SetCursor(0);
         s.moveScreen(POINT{120, 10}); // over the caption
     }).then([&] {
        EXPECT_EQ(s.pixelDisplay().pointer(), Picture(IDC_ARROW));
        POINT at{};
        GetCursorPos(&at);
        EXPECT_EQ(at.x, 120);
        EXPECT_EQ(at.y, 10);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

} // namespace
