// Timers as Windows 3.0 has them: WM_TIMER comes when a timer is due and the queue has
// nothing else, once however many periods passed; KillTimer and the window's end stop it;
// a timer with a procedure calls it. And the message filters hold for WM_PAINT too.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using platform::testing::Scenario;

namespace {

std::vector<std::pair<HWND, WPARAM>> g_timers; // (window, id) of each WM_TIMER
std::vector<UINT> g_procCalls;                 // ids a timer procedure was called with

bool RecordTimers(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_TIMER)
        return false;
    g_timers.emplace_back(hwnd, wParam);
    result = 0;
    return true;
}

void CALLBACK TimerProc(HWND, UINT, UINT id, DWORD) {
    g_procCalls.push_back(id);
}

} // namespace

TEST(Timer, ComesWhenDueOnceAPeriodAndStopsWithKillTimerOrTheWindow) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{};
    test_host::g_spec.rect = RECT{0, 0, 320, 192};
    test_host::g_spec.handle = RecordTimers;
    g_timers.clear();
    g_procCalls.clear();
    HWND main = 0;
    HWND child = 0;
    UINT procId = 0;
    s.then([&] {
         main = test_host::g_main;
         child =
             CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 8, 16, main, 0, 0, nullptr);
         EXPECT_EQ(SetTimer(main, 7, 100, nullptr), 7u);
         procId =
             SetTimer(0, 0, 300, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(TimerProc)));
         EXPECT_NE(procId, 0u);
         s.passTime(99);
     })
        .then([&] {
            EXPECT_TRUE(g_timers.empty()) << "came before its time";
            s.passTime(1000); // ten periods: still one message
        })
        .then([&] {
            ASSERT_EQ(g_timers.size(), 1u);
            EXPECT_EQ(g_timers[0], std::make_pair(main, WPARAM{7}));
            EXPECT_EQ(g_procCalls, std::vector<UINT>{procId});
            // Only the window asked for: the main window's timer is not taken.
            EXPECT_EQ(SetTimer(child, 8, 100, nullptr), 8u);
            s.passTime(1000);
            MSG m;
            EXPECT_TRUE(PeekMessage(&m, child, WM_TIMER, WM_TIMER, PM_REMOVE));
            EXPECT_EQ(m.hwnd, child);
            EXPECT_EQ(m.wParam, 8u);
            EXPECT_FALSE(PeekMessage(&m, child, WM_TIMER, WM_TIMER, PM_REMOVE));
            EXPECT_TRUE(PeekMessage(&m, main, WM_TIMER, WM_TIMER, PM_NOREMOVE));
            EXPECT_EQ(m.hwnd, main);
            EXPECT_TRUE(KillTimer(main, 7));
            EXPECT_FALSE(KillTimer(main, 7));
            KillTimer(0, procId);
            DestroyWindow(child);
            s.passTime(1000);
        })
        .then([&] {
            EXPECT_EQ(g_timers.size(), 1u) << "a killed timer or a destroyed window's came";
            EXPECT_EQ(g_procCalls.size(), 1u);
            // A range or a window that leaves WM_PAINT out never gets it.
            InvalidateRect(main, nullptr, TRUE);
            MSG m;
            EXPECT_FALSE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
            HWND other = CreateWindow("static", "", WS_POPUP, 0, 0, 8, 16, 0, 0, 0, nullptr);
            EXPECT_FALSE(PeekMessage(&m, other, 0, 0, PM_NOREMOVE));
            DestroyWindow(other);
            EXPECT_TRUE(PeekMessage(&m, main, 0, 0, PM_NOREMOVE));
            EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
        })
        .then([&] { DestroyWindow(main); });
    s.run(test_host::Run);
}
