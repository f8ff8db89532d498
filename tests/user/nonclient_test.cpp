// The non-client area: painted through WM_NCPAINT, which the window's procedure sees; its
// title follows WM_SETTEXT; every call of a procedure can be traced.

#include "fixtures/host_files.h"
#include "test_host.h"
#include "testing/scenario.h"
#include "display/display.h"
#include "kernel/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using platform::testing::Scenario;

namespace {

// Each test describes a main window in test_host::g_spec, queues steps on a Scenario and passes
// test_host::Run to it, so the description must be set before the run. The steps act on
// test_host::g_main and look at the screen, the trace log, the hit codes or the pointer's shape.
// The last step destroys the window so that the run can end. The two globals here link the first
// test to its message hook, a plain function that cannot capture anything.
int g_ncPaints = 0;
bool g_swallowNcPaint = false;

// Counts before deciding, so swallowed paints count too. Returning true keeps WM_NCPAINT from the
// default procedure, which would draw the frame; false lets it through.
bool CountNcPaint(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != WM_NCPAINT)
        return false;
    ++g_ncPaints;
    result = 0;
    return g_swallowNcPaint; // when swallowed, the frame is not drawn
}

// The window sits at the top of the screen, so this row holds its caption. Without a newline, find
// gives npos and the whole string comes back.
std::string FirstLine(const std::string& screen) {
    return screen.substr(0, screen.find('\n'));
}

} // namespace

TEST(NonClient, TheFrameIsPaintedThroughTheProceduresWmNcPaint) {
    for (bool swallow : {false, true}) {
        Scenario s(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
        test_host::g_spec.handle = CountNcPaint;
        // The counter is global and would otherwise carry over from the first pass of the loop.
        g_ncPaints = 0;
        g_swallowNcPaint = swallow;
        s.then([&] {
             EXPECT_GE(g_ncPaints, 1);
             // The title must show exactly when the message was let through, which proves that
             // nothing else draws the frame.
             EXPECT_EQ(FirstLine(s.screen()).find("Main") != std::string::npos, !swallow)
                 << s.screen();
             // Start again from zero, so that the next step counts only the paint caused by the
             // new title: exactly one, swallowed or not.
             g_ncPaints = 0;
             SetWindowText(test_host::g_main, "Other");
         }).then([&] {
            EXPECT_EQ(g_ncPaints, 1);
            EXPECT_EQ(FirstLine(s.screen()).find("Other") != std::string::npos, !swallow);
            DestroyWindow(test_host::g_main);
        });
        s.run(test_host::Run);
    }
}

TEST(NonClient, TheTraceListsEachCallOfAProcedure) {
    // The process ID keeps test processes that run at the same time from sharing a log.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dorvu-trace-" + std::to_string(getpid())))
            .string();
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    s.then([&] {
         // Started inside a step, when the window already exists, so the log is about the title
         // change and not the window's creation.
         platform::trace::Start(path.c_str(), "messages");
         SetWindowText(test_host::g_main, "Traced");
     }).then([&] {
        platform::trace::Start(nullptr, nullptr);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
    // Read into a string before the file is removed, so a failed check can still print the log.
    const std::string log = fixtures::ReadHost(path);
    std::remove(path.c_str());
    EXPECT_NE(log.find("testhost"), std::string::npos) << log;
    EXPECT_NE(log.find("WM_SETTEXT"), std::string::npos) << log;
    EXPECT_NE(log.find("WM_NCPAINT"), std::string::npos) << log;
    EXPECT_NE(log.find("result=1"), std::string::npos) << log; // WM_SETTEXT answers TRUE
}

// The corners of a sizing frame reach along its edges at least a cell on the cell display
// and 8 pixels on the pixel display, whatever the frame's thickness.
TEST(NonClient, TheSizingCornersAreAtLeastACellOrEightPixels) {
    struct Probe {
        int x, y; // from the window's top-left (negative: from the right or bottom)
        int hit;
    };
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        // The two displays take different constructor arguments, so the scenario is built on the
        // heap and used through one pointer.
        std::unique_ptr<Scenario> s =
            pixels ? std::make_unique<Scenario>(platform::testing::PixelScreen{320, 240})
                   : std::make_unique<Scenario>(40, 12);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
        // The pixel probes at 7 and -8 lie on the eighth pixel from a corner, the last that must
        // still count as the corner; those at 40 are well past it and must hit the plain edge.
        const std::vector<Probe> probes =
            pixels ? std::vector<Probe>{{1, 7, HTTOPLEFT},     {7, 1, HTTOPLEFT},
                                        {-2, 7, HTTOPRIGHT},   {-8, -2, HTBOTTOMRIGHT},
                                        {1, -8, HTBOTTOMLEFT}, {1, 40, HTLEFT},
                                        {40, -2, HTBOTTOM}}
                   : std::vector<Probe>{{4, 8, HTTOPLEFT},
                                        {4, -8, HTBOTTOMLEFT},
                                        {-4, -8, HTBOTTOMRIGHT},
                                        {4, 40, HTLEFT},
                                        {40, -8, HTBOTTOM}};
        s->then([&] {
            RECT r;
            GetWindowRect(test_host::g_main, &r);
            for (const Probe& p : probes) {
                // The right and bottom edges are exclusive: with right at 240, an x of -8 gives
                // 232, the eighth column from the right.
                int x = p.x >= 0 ? r.left + p.x : r.right + p.x;
                int y = p.y >= 0 ? r.top + p.y : r.bottom + p.y;
                // WM_NCHITTEST takes screen coordinates, which is why the window's rectangle is
                // added in above.
                EXPECT_EQ(SendMessage(test_host::g_main, WM_NCHITTEST, 0, MAKELPARAM(x, y)), p.hit)
                    << p.x << "," << p.y;
            }
            DestroyWindow(test_host::g_main);
        });
        s->run(test_host::Run);
    }
}

// Over a sizing frame the pointer shows the way the edge or corner moves.
TEST(NonClient, TheSizingPointersShowOverTheFrame) {
    using platform::display::CursorShape;
    platform::testing::Scenario s(platform::testing::PixelScreen{320, 240});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 160}};
    std::vector<CursorShape> shapes;
    const POINT points[] = {{1, 80}, {120, 159}, {1, 1}, {239, 1}, {120, 10}}; // the last: caption
    std::size_t next = 0;
    // Each call reads the shape left by the previous call's move, then makes the next move. The
    // two are in separate steps so that the program can handle the move in between.
    auto probe = [&] {
        // On the first call the pointer has not been moved yet, so there is no shape to record.
        if (next > 0)
            shapes.push_back(s.pixelDisplay().cursorShape());
        if (next < std::size(points)) {
            s.moveScreen(points[next]);
            ++next;
        } else {
            DestroyWindow(test_host::g_main);
        }
    };
    // One step more than there are points: with five points, the sixth call records the last shape
    // and destroys the window. All the steps advance the same next, captured by reference.
    for (std::size_t i = 0; i <= std::size(points); ++i)
        s.then(probe);
    s.run(test_host::Run);
    EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::SizeWE, CursorShape::SizeNS,
                                                CursorShape::SizeNWSE, CursorShape::SizeNESW,
                                                CursorShape::Arrow}));
}
