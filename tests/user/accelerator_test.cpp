// Accelerators: a table's keys become commands of the window given.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::Scenario;

// Both window procedures append here, and the steps clear it between checks, so each comparison
// covers just the keys pressed since the last clear.
std::vector<std::string> g_log;
HWND g_frame = 0;
HWND g_editor = 0;
HACCEL g_accel = 0;
bool g_grayHelp = false;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITMENU:
            g_log.push_back("initmenu");
            // The menu bar arrives in wParam, and MF_BYCOMMAND finds 5001 inside its popup. The
            // state is set from g_grayHelp on each WM_INITMENU, so a step must change the flag
            // before it presses the key.
            EnableMenuItem(static_cast<HMENU>(wParam), 5001,
                           MF_BYCOMMAND | (g_grayHelp ? MF_GRAYED : MF_ENABLED));
            return 0;
        case WM_COMMAND:
            // The high word of lParam is 1 for a command from an accelerator and 0 for one from a
            // menu, so F1 logs "command 5001 1".
            g_log.push_back("command " + std::to_string(wParam) + " " +
                            std::to_string(HIWORD(lParam)));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A key taken as an accelerator never arrives here, so an entry proves that the key went
    // untranslated to the focus window.
    if (msg == WM_KEYDOWN)
        g_log.push_back("editor key " + std::to_string(wParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL AccelMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "accframe", FrameProc) ||
        !test_host::RegisterTestClass(hInstance, "acceditor", EditorProc))
        return -1;
    HMENU bar = CreateMenu();
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, 5001, "&Help");
    AppendMenu(bar, MF_POPUP, help, "&Help");
    g_frame = CreateWindow("accframe", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, 0, bar,
                           hInstance, nullptr);
    // This middle window makes g_editor a grandchild of the frame, so the command has to pass over
    // two levels.
    HWND doc = CreateWindow("acceditor", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, g_frame, 0,
                            hInstance, nullptr);
    g_editor = CreateWindow("acceditor", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, doc, 0,
                            hInstance, nullptr);
    g_accel = LoadAccelerators(hInstance, MAKEINTRESOURCE(1)); // F1 -> 5001
    ShowWindow(g_frame, nCmdShow);
    SetFocus(g_editor);
    // The commands go to g_frame, named here, although the focus is on g_editor.
    return test_host::MessageLoop(test_host::Translators{0, g_frame, g_accel});
}

TEST(Accelerator, F1ReachesTheFrameFromAGrandchild) {
    g_log.clear();
    g_grayHelp = false;
    Scenario s;
    s.then([&] {
         ASSERT_NE(g_accel, 0);
         EXPECT_EQ(GetFocus(), g_editor);
         s.key(VK_F1);
     })
        .then([&] {
            EXPECT_EQ(g_log, (std::vector<std::string>{"initmenu", "command 5001 1"}));
            g_log.clear();
            s.key(VK_F1, {true, false, false}); // Shift+F1 is not in the table
            s.key(VK_F2);
        })
        .then([&] {
            // VK_F1 is 112 and VK_F2 is 113; no "initmenu" appears because neither key matched the
            // table.
            EXPECT_EQ(g_log, (std::vector<std::string>{"editor key 112", "editor key 113"}));
            g_log.clear();
            g_grayHelp = true;
            s.key(VK_F1); // taken, but a grayed command is not sent
        })
        .then([&] {
            EXPECT_EQ(g_log, std::vector<std::string>{"initmenu"});
            // WM_DESTROY posts the quit message that ends the message loop, which lets AccelMain
            // return.
            DestroyWindow(g_frame);
        });
    s.run(AccelMain);
}

TEST(Accelerator, BadArgumentsTranslateNothing) {
    MSG msg{};
    // A real F1 press, so the first zero below is due to the null window and table, not to the
    // message.
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    EXPECT_EQ(TranslateAccelerator(0, 0, &msg), 0);
    EXPECT_EQ(TranslateAccelerator(0, 0, nullptr), 0);
}

} // namespace
