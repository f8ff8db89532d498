// Dialogs from the program's templates through the scenario harness: layout,
// keyboard navigation, mnemonics, Enter and Esc, non-automatic radio buttons.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resource id of the template the tests open unless they choose another. Its controls are 201 to
// 205 plus IDOK and IDCANCEL, as far as the tests address them.
constexpr int kOpen = 200;
// Resource id of the template with the radio group 900 to 902, which the radio button test opens.
constexpr int kSaveAs = 500;

HWND g_main = 0;
int g_template = kOpen;
// Holds what DialogBoxParam returned. The tests expect IDOK or IDCANCEL here, so a leftover -99
// shows that the dialog did not get as far as returning.
int g_result = -99;
LPARAM g_initParam = 0;
int g_initFocusId = -1; // the control WM_INITDIALOG's wParam names
bool g_hideFiles = false;
bool g_programChecks = false;
std::vector<int> g_clicks;
// Starts as true, the opposite of what the layout test expects, so that test passes only if its
// step really looked at the owner while the dialog was open.
bool g_ownerEnabledInside = true;

// Dialog procedure shared by the tests. It can't capture test locals, so it reads its switches
// from the globals and leaves its findings there for the checks after the run. WM_COMMAND arrives
// in the 16-bit layout: wParam is the control id and the high word of lParam is the notification
// code.
BOOL CALLBACK TestDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            g_initParam = lParam;
            // The id is kept instead of the handle because it still means something once the
            // windows are gone.
            g_initFocusId = GetDlgCtrlID(static_cast<HWND>(wParam));
            // Hiding has to happen here, before the first key arrives, so that navigation meets
            // the list already hidden.
            if (g_hideFiles)
                ShowWindow(GetDlgItem(hDlg, 202), SW_HIDE);
            // TRUE leaves the initial focus to the dialog manager; the tests that check the
            // starting focus depend on that.
            return TRUE;
        case WM_COMMAND:
            // BN_CLICKED is 0, so a command that comes from Enter or Esc with no notification code
            // is recorded too. That is why the radio button test finds IDCANCEL at the end of its
            // list.
            if (HIWORD(lParam) == BN_CLICKED)
                g_clicks.push_back(static_cast<int>(wParam));
            if (wParam == IDOK || wParam == IDCANCEL) {
                // The value given here becomes the return value of DialogBoxParam and so ends up
                // in g_result.
                EndDialog(hDlg, static_cast<int>(wParam));
                return TRUE;
            }
            // Non-automatic radio buttons don't check themselves. With the switch on, the
            // procedure plays the program's part: it checks the button that was clicked and clears
            // the other two of the group.
            if (g_programChecks && wParam >= 900 && wParam <= 902)
                CheckRadioButton(hDlg, 900, 902, static_cast<int>(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// Owner window procedure. WM_USER runs the whole modal dialog inside one message, and WM_DESTROY
// ends the message loop, which is how the last step of a scenario brings the program to an end.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_USER: {
            // The procedure instance must outlive the dialog, so it is freed after DialogBoxParam
            // has returned and not before.
            FARPROC proc =
                MakeProcInstance(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(TestDlgProc)),
                                 GetWindowWord(hwnd, GWW_HINSTANCE));
            // Blocks until EndDialog; the scenario's steps run in the meantime. The 1234 travels
            // to WM_INITDIALOG as lParam, where the layout test picks it up.
            g_result = DialogBoxParam(GetWindowWord(hwnd, GWW_HINSTANCE),
                                      MAKEINTRESOURCE(g_template), hwnd, proc, 1234);
            FreeProcInstance(proc);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Program entry that the scenario runs. It creates the owner, asks it to open the dialog and then
// pumps messages until the owner is destroyed.
int PASCAL DialogMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "dlgowner", MainProc))
        return -1;
    // The list box may not be there yet; any window stands in for it here.
    WNDCLASS probe{};
    // A dialog can't be created when a control's class is unknown, so a bare class is registered
    // under the name if the lookup finds none.
    if (!GetClassInfo(0, "listbox", &probe)) {
        WNDCLASS lb{};
        lb.lpfnWndProc = DefWindowProc;
        lb.hInstance = hInstance;
        lb.lpszClassName = "listbox";
        RegisterClass(&lb);
    }
    g_main = CreateWindow("dlgowner", "Owner", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT,
                          0, 0, 0, hInstance, nullptr);
    ShowWindow(g_main, nCmdShow);
    // Posted, not sent: a sent message would run the complete dialog inside this call, before the
    // message loop below has started.
    PostMessage(g_main, WM_USER, 0, 0);
    return test_host::MessageLoop();
}

// Fixture that puts the shared globals back to known values, since the window procedures leave
// their results in them from one run to the next.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        g_main = 0;
        g_template = kOpen;
        g_result = -99;
        g_initParam = 0;
        g_initFocusId = -1;
        g_hideFiles = false;
        g_programChecks = false;
        g_clicks.clear();
    }
    // Relies on the dialog being the active window, so it is meant for steps that run while the
    // dialog is open.
    static HWND Dialog() { return GetActiveWindow(); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
};

// One control of the template in dialog units. The tests expect two pixels per unit both ways, as
// an 8 by 16 character gives: 8/4 across and 16/8 down.
struct Place {
    int id, x, y, cx, cy;
    bool list = false; // a list box: shortened to whole rows of 16 pixels
};

TEST_F(Dialogs, TemplateControlsSitAtTheirPlacesInPixels) {
    platform::testing::Scenario s;
    int children = 0;
    std::vector<RECT> rects;
    const std::vector<Place> places{{201, 74, 10, 80, 12},        {203, 170, 25, 80, 12},
                                    {202, 10, 38, 1, 85, true},   {205, 10, 38, 150, 85, true},
                                    {204, 170, 53, 60, 70, true}, {IDOK, 250, 10, 40, 14},
                                    {IDCANCEL, 250, 30, 40, 14}};
    int focus = 0;
    DWORD sel = 0;
    s.then([&] {
         HWND dlg = Dialog();
         g_ownerEnabledInside = IsWindowEnabled(g_main) != FALSE;
         // Counts direct children, including controls that have no entry in the table of places.
         for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
             ++children;
         for (const Place& p : places) {
             RECT r{};
             // GetWindowRect answers in screen coordinates while the template counts from the
             // dialog's client area, so the client origin is subtracted below.
             GetWindowRect(GetDlgItem(dlg, p.id), &r);
             POINT origin{0, 0};
             ClientToScreen(dlg, &origin);
             OffsetRect(&r, -origin.x, -origin.y);
             rects.push_back(r);
         }
         focus = GetDlgCtrlID(GetFocus());
         // The high word of the answer is the end of the selection. With no text in the edit even
         // a select-all must end at 0.
         sel = static_cast<DWORD>(SendMessage(GetFocus(), EM_GETSEL, 0, 0));
         s.key(VK_ESCAPE);
     }).then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
    EXPECT_EQ(children, 10);
    // Stops here if the step did not run, because the loop below indexes rects by the position in
    // places.
    ASSERT_EQ(rects.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        EXPECT_EQ(rects[i].left, p.x * 2) << p.id;
        EXPECT_EQ(rects[i].top, p.y * 2) << p.id;
        EXPECT_EQ(rects[i].right - rects[i].left, p.cx * 2) << p.id;
        // Control 202 is 85 units high: 170 pixels, 170 / 16 = 10 whole rows, so 160. Control 204
        // goes from 140 to 8 rows, 128 pixels.
        EXPECT_EQ(rects[i].bottom - rects[i].top, p.list ? p.cy * 2 / 16 * 16 : p.cy * 2) << p.id;
    }
    EXPECT_EQ(g_initParam, 1234);
    EXPECT_EQ(focus, 201);
    EXPECT_EQ(HIWORD(sel), 0u) << "the empty edit's selection";
    EXPECT_FALSE(g_ownerEnabledInside);
    EXPECT_EQ(g_result, IDCANCEL);
}

TEST_F(Dialogs, TabAndShiftTabVisitTheTabStopsInOrder) {
    platform::testing::Scenario s;
    g_hideFiles = true; // hidden controls are skipped
    struct Step {
        bool shift;
        int expect;
    };
    // Entry i holds a key and the focus expected after it. Five Tabs go round from 201 back to
    // 201; the three Shift+Tabs then go backwards, wrapping from 201 to IDCANCEL first.
    const std::vector<Step> steps{{false, 205}, {false, 204},     {false, IDOK}, {false, IDCANCEL},
                                  {false, 201}, {true, IDCANCEL}, {true, IDOK},  {true, 204}};
    std::vector<int> seen;
    int start = 0;
    s.then([&] {
        start = FocusId();
        s.key(VK_TAB, {steps[0].shift, false, false});
    });
    // Step i reads the focus left by key i - 1 and then presses key i, so seen[i] lines up with
    // steps[i]. The index is captured by value because the lambdas run later, inside s.run, when
    // the loop variable is gone.
    for (size_t i = 1; i <= steps.size(); ++i)
        s.then([&, i] {
            seen.push_back(FocusId());
            if (i < steps.size())
                s.key(VK_TAB, {steps[i].shift, false, false});
            else
                s.key(VK_ESCAPE);
        });
    s.then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
    EXPECT_EQ(start, 201);
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].expect) << "step " << i;
    EXPECT_TRUE(IsWindow(g_main) == FALSE);
}

TEST_F(Dialogs, EnterPressesTheDefaultOrTheFocusedButtonAndMovesTheMark) {
    struct Case {
        int tabs;
        WORD key;
        int expect;
    };
    // With the file list visible the Tabs from edit 201 pass 202, 205, 204, IDOK and IDCANCEL, so
    // 3 lands on a list box, 4 on IDOK and 5 on IDCANCEL.
    const std::vector<Case> cases{{0, VK_RETURN, IDOK},     // from the edit: the default
                                  {5, VK_RETURN, IDCANCEL}, // the focused push button
                                  {4, VK_RETURN, IDOK},
                                  {3, VK_RETURN, IDOK}, // from a list box
                                  {2, VK_ESCAPE, IDCANCEL}};
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, not per case. Without this call a case could
        // pass on the g_result of the one before.
        SetUp();
        platform::testing::Scenario s;
        bool okDefault = false;
        bool cancelDefault = true;
        s.then([&] {
            for (int i = 0; i < c.tabs; ++i)
                s.key(VK_TAB);
        });
        // The default marks are read in a step of their own, after the Tabs, and before the key
        // that closes the dialog.
        s.then([&] {
            HWND dlg = Dialog();
            // A button reports DLGC_DEFPUSHBUTTON while it carries the default mark. Focus on
            // IDCANCEL takes the mark from IDOK; focus on the edit or a list box leaves it there.
            okDefault = SendDlgItemMessage(dlg, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
            cancelDefault =
                SendDlgItemMessage(dlg, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
            s.key(c.key);
        });
        s.then([&] { DestroyWindow(g_main); });
        s.run(DialogMain);
        EXPECT_EQ(g_result, c.expect) << c.tabs;
        EXPECT_EQ(okDefault, c.tabs != 5) << c.tabs;
        EXPECT_EQ(cancelDefault, c.tabs == 5) << c.tabs;
    }
}

TEST_F(Dialogs, MnemonicsMoveTheFocusToTheControlAfterTheirLabel) {
    platform::testing::Scenario s;
    g_hideFiles = true;
    std::vector<int> seen;
    std::string typed;
    s.then([&] { s.alt('d'); })
        .then([&] {
            seen.push_back(FocusId()); // ディレクトリ(D) -> the directory list
            s.alt('s');
        })
        .then([&] {
            seen.push_back(FocusId()); // ソングネーム(S): past the hidden file list
            // From 205 the three Shift+Tabs go to 201, wrap to IDCANCEL and end on IDOK.
            s.key(VK_TAB, {true, false, false});
            s.key(VK_TAB, {true, false, false});
            s.key(VK_TAB, {true, false, false});
        })
        .then([&] {
            seen.push_back(FocusId()); // IDOK, which takes no characters
            // No Alt here: a push button takes no characters, so the dialog treats the plain
            // letter as a mnemonic.
            s.type("n");
        })
        .then([&] {
            seen.push_back(FocusId()); // ファイル名(N) -> the edit
            s.type("d");               // the edit wants characters
        })
        .then([&] {
            // The focus must still be on 201. The same letter moved it to 204 with Alt at the
            // start, but here it belongs to the edit's text.
            seen.push_back(FocusId());
            char text[16] = {};
            GetDlgItemText(Dialog(), 201, text, sizeof text);
            typed = text;
            s.key(VK_ESCAPE);
        })
        .then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
    EXPECT_EQ(seen, (std::vector<int>{204, 205, IDOK, 201, 201}));
    EXPECT_EQ(typed, "d");
}

TEST_F(Dialogs, PlainRadioButtonsNotifyAndWaitForTheProgram) {
    platform::testing::Scenario s;
    g_template = kSaveAs;
    // IsDlgButtonChecked does not return 9, so the value shows whether the step ran.
    UINT afterClick = 9;
    std::vector<UINT> checked;
    s.then([&] { s.click(GetDlgItem(Dialog(), 901)); })
        .then([&] {
            afterClick = IsDlgButtonChecked(Dialog(), 901);
            // From here on the dialog procedure answers clicks by checking the button. The click
            // on 901 before this was notified but had to leave the button unchecked.
            g_programChecks = true;
            s.click(GetDlgItem(Dialog(), 900));
        })
        .then([&] {
            checked.push_back(IsDlgButtonChecked(Dialog(), 900));
            // An arrow key moves to the next button of the group and clicks it, so 901 becomes
            // checked through the same notification as with the mouse.
            s.key(VK_RIGHT);
        })
        .then([&] {
            checked.push_back(IsDlgButtonChecked(Dialog(), 901));
            checked.push_back(IsDlgButtonChecked(Dialog(), 900));
            s.key(VK_DOWN);
            s.key(VK_DOWN); // past the last one, back to the first
        })
        .then([&] {
            checked.push_back(IsDlgButtonChecked(Dialog(), 900));
            checked.push_back(static_cast<UINT>(FocusId()));
            s.key(VK_ESCAPE);
        })
        .then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
    EXPECT_EQ(afterClick, 0u);
    EXPECT_EQ(checked, (std::vector<UINT>{1, 1, 0, 1, 900}));
    // One entry per notification: the unanswered click on 901, the click on 900, Right to 901,
    // Down to 902, Down wrapping to 900, then Esc.
    EXPECT_EQ(g_clicks, (std::vector<int>{901, 900, 901, 902, 900, IDCANCEL}));
}

TEST_F(Dialogs, DialogItemNumbersRoundTripAndRejectJunk) {
    platform::testing::Scenario s;
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        int value;
    };
    // Numbers must fit 16 bits: up to 65535 unsigned, up to 32767 signed. Blanks around the number
    // are accepted; a sign in unsigned mode, trailing letters, empty text and overflow fail with
    // the value 0.
    const std::vector<Case> cases{
        {"42", FALSE, TRUE, 42},       {" -7 ", TRUE, TRUE, -7},   {"-7", FALSE, FALSE, 0},
        {"65535", FALSE, TRUE, 65535}, {"65536", FALSE, FALSE, 0}, {"32768", TRUE, FALSE, 0},
        {"12a", FALSE, FALSE, 0},      {"", FALSE, FALSE, 0},      {"99999999999", TRUE, FALSE, 0}};
    std::vector<std::pair<BOOL, int>> got;
    std::string written;
    s.then([&] {
         HWND dlg = Dialog();
         for (const Case& c : cases) {
             SetDlgItemText(dlg, 201, c.text);
             // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
             // comparison.
             BOOL ok = 7;
             // The result comes back unsigned; the cast restores the sign, so " -7 " reads as -7.
             int v = static_cast<int>(GetDlgItemInt(dlg, 201, &ok, c.isSigned));
             got.emplace_back(ok, v);
         }
         SetDlgItemInt(dlg, 201, static_cast<UINT>(-12), TRUE);
         char text[16] = {};
         GetDlgItemText(dlg, 201, text, sizeof text);
         written = text;
         s.key(VK_ESCAPE);
     }).then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i].first, cases[i].ok) << cases[i].text;
        EXPECT_EQ(got[i].second, cases[i].value) << cases[i].text;
    }
    EXPECT_EQ(written, "-12");
}

} // namespace

// WM_INITDIALOG names in wParam the first control that can take the focus, although the
// dialog itself is not shown yet.
TEST_F(Dialogs, InitDialogNamesTheFirstControlThatCanTakeTheFocus) {
    platform::testing::Scenario s;
    s.then([&] {
        // Checked inside the step because FocusId needs the open dialog. The first check rules out
        // the -1 from SetUp and the 0 of a null handle, which could otherwise hide a missing
        // control.
        EXPECT_GT(g_initFocusId, 0);
        EXPECT_EQ(g_initFocusId, FocusId());
        s.key(VK_ESCAPE);
    });
    s.then([&] { DestroyWindow(g_main); });
    s.run(DialogMain);
}
