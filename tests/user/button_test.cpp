// Buttons and statics outside dialogs: what a click changes and notifies,
// dialog codes per style, and how statics place their text.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts buttons and statics on a plain window and checks clicks, dialog codes and drawn text.
// HostMain stores the window here, Child and Item depend on it, and the scenario steps act on the
// controls while its loop runs. Results are copied into local vectors before the window is
// destroyed and compared after run returns.
HWND g_main = 0;
std::vector<int> g_notified;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            // Other notifications also arrive as WM_COMMAND, so only clicks are kept, in the order
            // they come.
            if (HIWORD(lParam) == BN_CLICKED)
                g_notified.push_back(static_cast<int>(wParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Needs g_main to exist already, since it is both the parent and the source of the instance
// handle. For a child window the menu argument carries the control's id.
HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int cx, int id) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, 16, g_main,
                        static_cast<HMENU>(id), GetWindowWord(g_main, GWW_HINSTANCE), nullptr);
}

int PASCAL HostMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "buttonhost", HostProc))
        return -1;
    g_main = CreateWindow("buttonhost", "Buttons", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                          CW_USEDEFAULT, 0, 0, 0, hInstance, nullptr);
    Child("button", "Push", BS_PUSHBUTTON, 8, 16, 80, 1);
    Child("button", "Plain", BS_CHECKBOX, 8, 32, 80, 2);
    Child("button", "Auto", BS_AUTOCHECKBOX, 8, 48, 80, 3);
    // WS_GROUP starts the radio group here and ends it at the group box, the next control with
    // that style, so checking R2 clears R1.
    Child("button", "R1", BS_AUTORADIOBUTTON | WS_GROUP, 8, 64, 80, 4);
    Child("button", "R2", BS_AUTORADIOBUTTON, 8, 80, 80, 5);
    Child("button", "Off", BS_PUSHBUTTON | WS_DISABLED, 8, 96, 80, 6);
    Child("button", "Group", BS_GROUPBOX | WS_GROUP, 8, 112, 80, 7);
    Child("static", "&Left", SS_LEFT, 160, 16, 160, 10);
    Child("static", "Mid", SS_CENTER, 160, 32, 160, 11);
    Child("static", "Right", SS_RIGHT, 160, 48, 160, 12);
    ShowWindow(g_main, nCmdShow);
    return test_host::MessageLoop();
}

HWND Item(int id) {
    return GetDlgItem(g_main, id);
}

TEST(Buttons, ClicksChangeWhatIsAutomaticAndNotifyTheParent) {
    g_notified.clear();
    platform::testing::Scenario s;
    std::vector<UINT> checks;
    s.then([&] {
         // R1 is clicked before R2, which is why R1 ends up unchecked although it was clicked.
         for (int id : {1, 2, 3, 4, 5, 6, 7})
             s.click(Item(id));
     })
        .then([&] {
            for (int id : {2, 3, 4, 5})
                checks.push_back(IsDlgButtonChecked(g_main, id));
            // The clicks may have moved the focus, and Space acts on the focused button, so it is
            // set back to Push.
            SetFocus(Item(1));
            s.key(VK_SPACE);
        })
        .then([&] { DestroyWindow(g_main); });
    s.run(HostMain);
    // The disabled button and the group box say nothing; Space presses the focused button.
    EXPECT_EQ(g_notified, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    // A plain check box waits for the program; R2 took the check from R1.
    EXPECT_EQ(checks, (std::vector<UINT>{0, 1, 0, 1}));
}

TEST(Buttons, DialogCodesFollowTheStyle) {
    platform::testing::Scenario s;
    std::vector<LRESULT> codes;
    s.then([&] {
        for (int id : {1, 2, 4, 7, 10})
            codes.push_back(SendMessage(Item(id), WM_GETDLGCODE, 0, 0));
        // Makes the push button the default one at run time; the last code must follow the new
        // style and not the one it was created with.
        SendMessage(Item(1), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        codes.push_back(SendMessage(Item(1), WM_GETDLGCODE, 0, 0));
        DestroyWindow(g_main);
    });
    s.run(HostMain);
    EXPECT_EQ(codes, (std::vector<LRESULT>{DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, DLGC_BUTTON,
                                           DLGC_BUTTON | DLGC_RADIOBUTTON, DLGC_STATIC, DLGC_STATIC,
                                           DLGC_BUTTON | DLGC_DEFPUSHBUTTON}));
}

TEST(Statics, TextIsAlignedAndLosesItsMnemonicMarker) {
    platform::testing::Scenario s;
    std::vector<std::string> rows;
    // The new text replaces Mid, so the centering has to be worked out again for its length. The
    // screen is read one step later, when the change has been drawn.
    s.then([&] { SetWindowText(Item(11), "New"); }).then([&] {
        std::string screen = s.screen();
        size_t start = 0;
        // Cuts the screen into rows at each line feed; text after the last one would not be
        // collected.
        for (size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
            rows.push_back(screen.substr(start, end - start));
        DestroyWindow(g_main);
    });
    s.run(HostMain);
    // Row 0 is the caption; the statics are 20 cells wide from row 2 on.
    auto column = [&](size_t row, const char* text) {
        // A row that does not exist gives -1, and so does text that is not found, since npos
        // becomes -1 as an int.
        return row < rows.size() ? static_cast<int>(rows[row].find(text)) : -1;
    };
    // The left-aligned text marks the edge of the statics, and the other two columns are measured
    // from it.
    int left = column(2, "Left");
    ASSERT_GE(left, 0);
    EXPECT_EQ(column(2, "&Left"), -1);
    // 17 free cells halve to 8, rounded down. Right has 5 letters and so starts at 15, ending at
    // the last of the 20 cells.
    EXPECT_EQ(column(3, "New") - left, (20 - 3) / 2);
    EXPECT_EQ(column(4, "Right") - left, 20 - 5);
}

} // namespace
