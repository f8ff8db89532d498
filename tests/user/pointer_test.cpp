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

std::vector<std::string> g_log;
HWND g_child = 0;
bool g_parentChooses = false;

std::string SetCursorEntry(const char* who, WPARAM wParam, LPARAM lParam) {
    char text[64];
    wsprintf(text, "%s WM_SETCURSOR(%s,%d,%04X)", who, wParam == g_child ? "child" : "other",
             static_cast<short>(LOWORD(lParam)), HIWORD(lParam));
    return text;
}

// The parent logs WM_SETCURSOR; when it chooses, it shows the cross over its children.
bool ParentSetCursor(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_SETCURSOR)
        return false;
    g_log.push_back(SetCursorEntry("main", wParam, lParam));
    if (!g_parentChooses)
        return false;
    SetCursor(LoadCursor(0, IDC_CROSS));
    result = TRUE;
    return true;
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETCURSOR:
            g_log.push_back(SetCursorEntry("child", wParam, lParam));
            break;
        case WM_MOUSEMOVE:
            g_log.push_back("child WM_MOUSEMOVE");
            break;
        case WM_LBUTTONDOWN:
            g_log.push_back("child WM_LBUTTONDOWN");
            break;
        case WM_LBUTTONUP:
            g_log.push_back("child WM_LBUTTONUP");
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Every mouse message is preceded by WM_SETCURSOR to the window under the pointer, with the
// message in lParam's high word; DefWindowProc asks the parent first, and a parent that
// answers TRUE chooses the pointer.
TEST(Pointer, WmSetCursorComesWithEveryMouseMessageAndAsksTheParentFirst) {
    for (bool parentChooses : {false, true}) {
        SCOPED_TRACE(parentChooses ? "the parent chooses" : "the child chooses");
        Scenario s(PixelScreen{320, 240});
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
        test_host::g_spec.handle = ParentSetCursor;
        g_parentChooses = parentChooses;
        const POINT at{60, 70};
        s.then([&] {
             WNDCLASS wc{};
             wc.lpfnWndProc = ChildProc;
             wc.hCursor = LoadCursor(0, IDC_IBEAM);
             wc.lpszClassName = "child";
             RegisterClass(&wc);
             g_child = CreateWindow("child", "", WS_CHILD | WS_VISIBLE, 16, 40, 120, 48,
                                    test_host::g_main, 0, 0, nullptr);
             g_log.clear();
             s.moveScreen(at);
             s.pressScreen(at);
             s.releaseScreen(at);
         }).then([&] {
            const std::vector<std::string> want{
                "child WM_SETCURSOR(child,1,0200)",
                "main WM_SETCURSOR(child,1,0200)",
                "child WM_MOUSEMOVE",
                "child WM_SETCURSOR(child,1,0201)",
                "main WM_SETCURSOR(child,1,0201)",
                "child WM_LBUTTONDOWN",
                "child WM_SETCURSOR(child,1,0202)",
                "main WM_SETCURSOR(child,1,0202)",
                "child WM_LBUTTONUP",
            };
            EXPECT_EQ(g_log, want);
            EXPECT_EQ(s.pixelDisplay().pointer(), Picture(parentChooses ? IDC_CROSS : IDC_IBEAM));
            DestroyWindow(test_host::g_main);
        });
        s.run(test_host::Run);
    }
    g_parentChooses = false;
}

// A click on a window that a modal level disabled: WM_SETCURSOR with HTERROR and the button's
// message, then DefWindowProc's beep; the click itself goes nowhere.
TEST(Pointer, AClickOnADisabledWindowSendsHtErrorAndBeeps) {
    Scenario s(PixelScreen{320, 240});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
    test_host::g_spec.handle = ParentSetCursor;
    g_child = 0;
    int beeps = 0;
    s.then([&] {
         EnableWindow(test_host::g_main, FALSE);
         g_log.clear();
         beeps = s.beeps();
         s.clickScreen(POINT{120, 100});
     }).then([&] {
        EXPECT_EQ(g_log, (std::vector<std::string>{"main WM_SETCURSOR(other,-2,0201)",
                                                   "main WM_SETCURSOR(other,-2,0202)"}));
        EXPECT_EQ(s.beeps(), beeps + 1);
        EnableWindow(test_host::g_main, TRUE);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}

// While a window is tracked the pointer says how: a mouse size keeps its edge's double arrow
// to the end, a keyboard move shows the four-headed arrow and a keyboard size the double
// arrow of the corner it moves; a dragged icon is the pointer itself.
TEST(Pointer, TrackingShowsThePointerOfWhatIsTracked) {
    Scenario s(PixelScreen{480, 320});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
    std::vector<CursorShape> shapes;
    auto shape = [&] { shapes.push_back(s.pixelDisplay().cursorShape()); };
    s.then([&] {
         s.moveScreen(POINT{239, 80}); // the right edge
         s.pressScreen(POINT{239, 80});
     })
        .then([&] {
            shape();
            s.moveScreen(POINT{260, 80});
        })
        .then([&] {
            shape();
            s.moveScreen(POINT{280, 80});
        })
        .then([&] {
            shape();
            s.releaseScreen(POINT{280, 80});
        })
        .then([&] { PostMessage(test_host::g_main, WM_SYSCOMMAND, SC_MOVE, 0); })
        .then([&] {
            shape();
            s.key(VK_ESCAPE);
        })
        .then([&] { PostMessage(test_host::g_main, WM_SYSCOMMAND, SC_SIZE, 0); })
        .then([&] {
            shape();
            s.key(VK_ESCAPE);
        })
        .then([&] { ShowWindow(test_host::g_main, SW_MINIMIZE); })
        .then([&] {
            RECT icon;
            GetWindowRect(test_host::g_main, &icon);
            const POINT on{icon.left + 8, icon.top + 8};
            s.moveScreen(on);
            s.pressScreen(on);
            s.moveScreen(POINT{on.x - 40, on.y - 40});
        })
        .then([&] {
            EXPECT_EQ(s.pixelDisplay().pointer(), nullptr) << "an arrow is drawn over the icon";
            s.releaseScreen(POINT{100, 100});
        })
        .then([&] {
            EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::SizeWE, CursorShape::SizeWE,
                                                        CursorShape::SizeWE, CursorShape::Size,
                                                        CursorShape::SizeNWSE}));
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}

} // namespace
