// The "scrollbar" control and subclassing: the control tells its parent what its arrows,
// track, thumb and keys ask for; a program subclasses a control through
// GetWindowLong/SetWindowLong(GWL_WNDPROC) and CallWindowProc, and the trace shows it.

#include "fixtures/host_files.h"
#include "test_host.h"
#include "testing/scenario.h"

#include "kernel/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using platform::testing::Scenario;

namespace {

std::vector<std::string> g_log;
HWND g_bar = 0;

bool LogScroll(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_VSCROLL && msg != WM_HSCROLL)
        return false;
    char text[64];
    wsprintf(text, "%s(%d,%d,%s)", msg == WM_VSCROLL ? "WM_VSCROLL" : "WM_HSCROLL",
             static_cast<int>(wParam), static_cast<int>(static_cast<short>(LOWORD(lParam))),
             HIWORD(lParam) == g_bar ? "bar" : "other");
    g_log.push_back(text);
    result = 0;
    return true;
}

// The control's client point (x, y) on the screen.
POINT OnBar(int x, int y) {
    POINT p{x, y};
    ClientToScreen(g_bar, &p);
    return p;
}

} // namespace

// A new control holds 0-0 at 0; the parent hears each part clicked, with the control's
// handle in lParam's high word, and SB_ENDSCROLL when the button goes up.
TEST(ScrollBarControl, ItsPartsTellTheParent) {
    Scenario s(60, 20);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 240}};
    test_host::g_spec.handle = LogScroll;
    g_log.clear();
    s.then([&] {
         // 16 x 96: arrows of one cell, a track of four, the thumb one cell.
         g_bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 16, 16, 16, 96,
                              test_host::g_main, static_cast<HMENU>(5), 0, nullptr);
         ASSERT_NE(g_bar, 0);
         int lo = -1, hi = -1;
         GetScrollRange(g_bar, SB_CTL, &lo, &hi);
         EXPECT_EQ(lo, 0);
         EXPECT_EQ(hi, 0);
         EXPECT_EQ(GetScrollPos(g_bar, SB_CTL), 0);
         SetScrollRange(g_bar, SB_CTL, 0, 10, TRUE);
         EXPECT_EQ(SetScrollPos(g_bar, SB_CTL, 3, TRUE), 0);
         EXPECT_EQ(GetScrollPos(g_bar, SB_CTL), 3);
         s.clickScreen(OnBar(8, 90)); // the lower arrow
         s.clickScreen(OnBar(8, 8));  // the upper arrow
         s.clickScreen(OnBar(8, 60)); // the track below the thumb
     })
        .then([&] {
            EXPECT_EQ(g_log,
                      (std::vector<std::string>{"WM_VSCROLL(1,0,bar)", "WM_VSCROLL(8,0,bar)",
                                                "WM_VSCROLL(0,0,bar)", "WM_VSCROLL(8,0,bar)",
                                                "WM_VSCROLL(3,0,bar)", "WM_VSCROLL(8,0,bar)"}));
            g_log.clear();
            s.dragScreen(OnBar(8, 20), OnBar(8, 52)); // the thumb, two cells down
        })
        .then([&] {
            EXPECT_EQ(g_log, (std::vector<std::string>{"WM_VSCROLL(5,7,bar)", "WM_VSCROLL(4,7,bar)",
                                                       "WM_VSCROLL(8,0,bar)"}));
            EXPECT_EQ(GetScrollPos(g_bar, SB_CTL), 3) << "the parent moves the thumb";
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}

// With the focus, the arrow keys, PgUp/PgDn and Home/End ask for lines, pages and the ends;
// a horizontal control says so with WM_HSCROLL.
TEST(ScrollBarControl, KeysAskForLinesPagesAndEnds) {
    for (DWORD style : {DWORD(SBS_VERT), DWORD(SBS_HORZ)}) {
        Scenario s(60, 20);
        test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 240}};
        test_host::g_spec.handle = LogScroll;
        g_log.clear();
        s.then([&] {
             g_bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 16,
                                  16, style == SBS_VERT ? 16 : 96, style == SBS_VERT ? 96 : 16,
                                  test_host::g_main, 0, 0, nullptr);
             EXPECT_EQ(SendMessage(g_bar, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
             SetFocus(g_bar);
             for (WORD vk : {VK_DOWN, VK_UP, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END})
                 s.key(vk);
         }).then([&] {
            const char* m = style == SBS_VERT ? "WM_VSCROLL" : "WM_HSCROLL";
            std::vector<std::string> want;
            for (int code :
                 {SB_LINEDOWN, SB_LINEUP, SB_LINEDOWN, SB_PAGEDOWN, SB_PAGEUP, SB_TOP, SB_BOTTOM}) {
                want.push_back(std::string(m) + "(" + std::to_string(code) + ",0,bar)");
                want.push_back(std::string(m) + "(8,0,bar)");
            }
            EXPECT_EQ(g_log, want);
            DestroyWindow(test_host::g_main);
        });
        s.run(test_host::Run);
    }
}

namespace {

// A program's subclass of an edit control: letters typed come out in capitals, the rest
// goes to the edit control's own procedure.
FARPROC g_oldEdit = nullptr;
int g_subclassCalls = 0;

LRESULT CALLBACK CapitalsEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ++g_subclassCalls;
    if (msg == WM_CHAR && wParam >= 'a' && wParam <= 'z')
        wParam = wParam - 'a' + 'A';
    return CallWindowProc(g_oldEdit, hwnd, msg, wParam, lParam);
}

FARPROC CapitalsInstance() {
    return MakeProcInstance(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(CapitalsEditProc)),
                            0);
}

} // namespace

// GWL_WNDPROC reads and replaces the procedure; CallWindowProc calls the one it replaced; a
// value that names no procedure is refused; the trace shows the subclass's call and, inside
// it, the edit control's own.
TEST(Subclassing, ASubclassSeesMessagesFirstAndPassesThemOn) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dorvu-subclass-" + std::to_string(getpid())))
            .string();
    Scenario s(60, 20);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 320, 160}};
    HWND edit = 0;
    LONG own = 0;
    s.then([&] {
         edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 8, 160, 24,
                             test_host::g_main, 0, 0, nullptr);
         own = GetWindowLong(edit, GWL_WNDPROC);
         EXPECT_NE(own, 0);
         EXPECT_EQ(SetWindowLong(edit, GWL_WNDPROC, 0x1234), 0) << "an unknown value was taken";
         EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), own);
         g_oldEdit = reinterpret_cast<FARPROC>(static_cast<LPARAM>(SetWindowLong(
             edit, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LPARAM>(CapitalsInstance())))));
         EXPECT_EQ(static_cast<LONG>(reinterpret_cast<LPARAM>(g_oldEdit)), own);
         g_subclassCalls = 0;
         SetFocus(edit);
         platform::trace::Start(path.c_str(), "messages");
         s.type("ab1");
     }).then([&] {
        platform::trace::Start(nullptr, nullptr);
        char text[16] = "";
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, "AB1");
        EXPECT_GE(g_subclassCalls, 3);
        // Put back, the control is itself again.
        SetWindowLong(edit, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LPARAM>(g_oldEdit)));
        EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), own);
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
    std::stringstream text(fixtures::ReadHost(path));
    std::remove(path.c_str());
    // Each WM_CHAR is two calls: the subclass's, and inside it, one level deeper, the edit
    // control's own that it made; each call has its call line and its return line.
    std::vector<std::string> chars;
    std::string line;
    while (std::getline(text, line))
        if (line.find("WM_CHAR") != std::string::npos)
            chars.push_back(line.substr(line.find(' '))); // after the channel's name
    ASSERT_EQ(chars.size(), 12u) << text.str();
    for (std::size_t i = 0; i < chars.size(); i += 4) {
        const std::size_t outer = chars[i].find_first_not_of(' ');
        const std::size_t inner = chars[i + 1].find_first_not_of(' ');
        EXPECT_EQ(inner, outer + 2) << chars[i] << "\n" << chars[i + 1];
        EXPECT_NE(chars[i].find(" call "), std::string::npos) << chars[i];
        EXPECT_NE(chars[i + 1].find(" call "), std::string::npos) << chars[i + 1];
        EXPECT_NE(chars[i + 2].find(" return "), std::string::npos) << chars[i + 2];
        EXPECT_EQ(chars[i + 2].find_first_not_of(' '), inner) << chars[i + 2];
        EXPECT_NE(chars[i + 3].find(" return "), std::string::npos) << chars[i + 3];
        EXPECT_EQ(chars[i + 3].find_first_not_of(' '), outer) << chars[i + 3];
    }
}

namespace {

// A sample as a Windows 3.0 program writes it: a dialog-less window with a scroll bar
// control that sets a value shown in a static, and an edit control subclassed so that
// Enter moves the value to what was typed.
HWND g_value = 0;
HWND g_entry = 0;
FARPROC g_lpfnOldEntry = nullptr;
int g_setting = 0;

void ShowSetting(void) {
    char text[16];
    wsprintf(text, "%d", g_setting);
    SetWindowText(g_value, text);
    SetScrollPos(g_bar, SB_CTL, g_setting, TRUE);
}

LRESULT CALLBACK EntryProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR && wParam == '\r') {
        char text[16];
        GetWindowText(hwnd, text, sizeof text);
        g_setting = 0;
        for (const char* p = text; *p >= '0' && *p <= '9'; ++p)
            g_setting = g_setting * 10 + (*p - '0');
        if (g_setting > 20)
            g_setting = 20;
        ShowSetting();
        return 0;
    }
    return CallWindowProc(g_lpfnOldEntry, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK SettingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            g_bar = CreateWindow("scrollbar", NULL, WS_CHILD | WS_VISIBLE | SBS_HORZ, 8, 8, 160, 16,
                                 hwnd, (HMENU)1, 0, NULL);
            g_value = CreateWindow("static", "0", WS_CHILD | WS_VISIBLE, 184, 8, 40, 16, hwnd,
                                   (HMENU)2, 0, NULL);
            g_entry = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 40, 80, 24,
                                   hwnd, (HMENU)3, 0, NULL);
            SetScrollRange(g_bar, SB_CTL, 0, 20, FALSE);
            g_lpfnOldEntry = (FARPROC)(LPARAM)GetWindowLong(g_entry, GWL_WNDPROC);
            SetWindowLong(g_entry, GWL_WNDPROC,
                          (LONG)(LPARAM)MakeProcInstance((FARPROC)(void*)EntryProc, 0));
            return 0;
        case WM_HSCROLL:
            switch (wParam) {
                case SB_LINEUP:
                    g_setting = g_setting > 0 ? g_setting - 1 : 0;
                    break;
                case SB_LINEDOWN:
                    g_setting = g_setting < 20 ? g_setting + 1 : 20;
                    break;
                case SB_PAGEUP:
                    g_setting = g_setting > 5 ? g_setting - 5 : 0;
                    break;
                case SB_PAGEDOWN:
                    g_setting = g_setting < 15 ? g_setting + 5 : 20;
                    break;
                case SB_THUMBPOSITION:
                    g_setting = LOWORD(lParam);
                    break;
                default:
                    return 0;
            }
            ShowSetting();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL SettingMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    HWND hwnd;

    if (!test_host::RegisterTestClass(hInstance, "Setting", SettingWndProc))
        return 0;
    hwnd = CreateWindow("Setting", "Setting", WS_OVERLAPPEDWINDOW, 0, 0, 320, 160, 0, 0, hInstance,
                        NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    return test_host::MessageLoop();
}

std::string ValueShown(Scenario& s) {
    return s.text(g_value);
}

} // namespace

TEST(ScrollBarControl, ASampleProgramSetsAValueByBarAndByTypedEntry) {
    Scenario s(60, 20);
    g_setting = 0;
    std::vector<std::string> shown;
    s.then([&] {
         s.clickScreen(OnBar(156, 8)); // the right arrow
         s.clickScreen(OnBar(156, 8));
     })
        .then([&] {
            shown.push_back(ValueShown(s));
            s.clickScreen(OnBar(120, 8)); // the track right of the thumb
        })
        .then([&] {
            shown.push_back(ValueShown(s));
            SetFocus(g_entry);
            s.type("17\r");
        })
        .then([&] {
            shown.push_back(ValueShown(s));
            shown.push_back(std::to_string(GetScrollPos(g_bar, SB_CTL)));
            DestroyWindow(GetParent(g_bar));
        });
    s.run(SettingMain);
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "7", "17", "17"}));
}
