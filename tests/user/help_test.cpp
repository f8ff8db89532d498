// The platform's help window: its own topic, the note for others, closing.

#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HWND g_main = 0;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL HelpMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "helped";
    RegisterClass(&wc);
    g_main = CreateWindow("helped", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0, 0, hInstance,
                          nullptr);
    ShowWindow(g_main, SW_SHOW);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

const std::string kHelpCaption = "\x83\x77\x83\x8B\x83\x76"; // ヘルプ in CP932

TEST(Help, HelpOnHelpOpensAndQuitCloses) {
    platform::testing::Scenario s;
    HWND help = 0;
    s.then([&] { EXPECT_TRUE(WinHelp(g_main, nullptr, HELP_HELPONHELP, 0)); }).then([&] {
        help = GetActiveWindow();
        ASSERT_NE(help, g_main);
        EXPECT_EQ(s.text(help), kHelpCaption);
        EXPECT_EQ(GetWindow(help, GW_OWNER), g_main);
        std::string screen = s.screen();
        EXPECT_NE(screen.find("ヘルプの使い方"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Alt+F4"), std::string::npos) << screen;
        // Asking again keeps the one window.
        WinHelp(g_main, nullptr, HELP_HELPONHELP, 0);
        EXPECT_EQ(GetActiveWindow(), help);
        EXPECT_TRUE(WinHelp(g_main, nullptr, HELP_QUIT, 0));
        EXPECT_FALSE(IsWindow(help));
        EXPECT_TRUE(WinHelp(g_main, nullptr, HELP_QUIT, 0)); // nothing to close
        DestroyWindow(g_main);
    });
    s.run(HelpMain);
}

TEST(Help, OtherTopicsShowANoteAndEscapeCloses) {
    platform::testing::Scenario s;
    HWND help = 0;
    s.then([&] { WinHelp(g_main, "DORVU.HLP", HELP_INDEX, 0); })
        .then([&] {
            help = GetActiveWindow();
            std::string screen = s.screen();
            EXPECT_NE(screen.find("このトピックはありません"), std::string::npos) << screen;
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(IsWindow(help));
            WinHelp(g_main, nullptr, HELP_HELPONHELP, 0);
        })
        .then([&] {
            help = GetActiveWindow();
            s.key(VK_F4, {.alt = true});
        })
        .then([&] {
            EXPECT_FALSE(IsWindow(help));
            EXPECT_TRUE(IsWindow(g_main)); // only the help window closed
            DestroyWindow(g_main);
        });
    s.run(HelpMain);
}

} // namespace
