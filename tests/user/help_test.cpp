// The platform's help window: its own topic, the note for others, closing.

#include "testing/scenario.h"
#include "user/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_host::g_main;

// The test program: its main window, titled and placed for these tests.
int PASCAL HelpMain(HINSTANCE hInstance, HINSTANCE hPrev, LPSTR cmdLine, int show) {
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 640, 400}};
    return test_host::Run(hInstance, hPrev, cmdLine, show);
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
