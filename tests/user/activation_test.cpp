// Activation and focus as a program hears of them: WM_ACTIVATE says whether a click
// activated the window, and a disabled window keeps no focus.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::Scenario;

namespace {

std::vector<std::string> g_log;
HWND g_other = 0;

LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ACTIVATE)
        g_log.push_back("WM_ACTIVATE(" + std::to_string(wParam) + "," +
                        std::to_string(LOWORD(lParam) == test_host::g_main) + ")");
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// A click on an inactive window activates it with WA_CLICKACTIVE, SetActiveWindow with
// WA_ACTIVE; lParam names the other window of the change.
TEST(Activation, AClickActivatesWithWaClickActive) {
    Scenario s(60, 20);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 200, 120}};
    g_log.clear();
    s.then([&] {
         test_host::RegisterTestClass(0, "other", OtherProc);
         g_other = CreateWindow("other", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 240, 0, 200,
                                120, 0, 0, 0, nullptr);
         SetActiveWindow(test_host::g_main);
         g_log.clear();
         s.click(g_other, 40, 40);
     })
        .then([&] {
            SetActiveWindow(test_host::g_main);
            SetActiveWindow(g_other);
        })
        .then([&] {
            EXPECT_EQ(g_log, (std::vector<std::string>{"WM_ACTIVATE(2,1)", "WM_ACTIVATE(0,1)",
                                                       "WM_ACTIVATE(1,1)"}));
            DestroyWindow(g_other);
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}

// Disabling the window with the focus takes the focus away; disabling another leaves it.
TEST(Activation, DisablingTheFocusTakesItAway) {
    Scenario s(60, 20);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
    s.then([&] {
        HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 8, 120, 24,
                                 test_host::g_main, 0, 0, nullptr);
        HWND button = CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE, 8, 40, 80, 24,
                                   test_host::g_main, 0, 0, nullptr);
        SetFocus(edit);
        EnableWindow(button, FALSE);
        EXPECT_EQ(GetFocus(), edit);
        EnableWindow(edit, FALSE);
        EXPECT_EQ(GetFocus(), 0);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}
