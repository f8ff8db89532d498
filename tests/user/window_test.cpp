// The window core through the scenario harness: painting reaches the screen,
// the window tree, focus and activation, destruction order.

#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What HelloProc saw, in order. Tests read it after run has returned, when the windows are gone.
std::vector<std::string> g_log;
HWND g_main = 0;

// Serves the main window, its children and the owned popup alike, so entries are told apart by the
// window's ID word. The main window has no menu and logs as 0.
LRESULT CALLBACK HelloProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also marks the area as painted. Without the pair, WM_PAINT would come
            // again and again.
            HDC hdc = BeginPaint(hwnd, &ps);
            TextOut(hdc, 16, 16, "Hello, world", 12);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETFOCUS:
            g_log.push_back("setfocus");
            return 0;
        case WM_DESTROY:
            g_log.push_back("destroy " + std::to_string(GetWindowWord(hwnd, GWW_ID)));
            // Only the main window ends the program; a child or popup going away must not. The 7
            // comes back as the result of run, which shows that the program ended by this path.
            if (hwnd == g_main)
                PostQuitMessage(7);
            return 0;
        case WM_NCDESTROY:
            g_log.push_back("ncdestroy " + std::to_string(GetWindowWord(hwnd, GWW_ID)));
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL HelloMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = HelloProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "hello";
    // Room for two words, at offsets 0 and 2, which WindowWordsAndPropertiesStayInBounds fills and
    // then tries to pass.
    wc.cbWndExtra = 4;
    if (!RegisterClass(&wc))
        return -1;
    // g_main is set only when CreateWindow returns, so messages sent during creation still see 0
    // there.
    g_main = CreateWindow("hello", "Greeting", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT,
                          0, 0, 0, hInstance, nullptr);
    ShowWindow(g_main, nCmdShow);
    // Paints at once instead of waiting for the message loop to run out of other work.
    UpdateWindow(g_main);
    return test_host::MessageLoop();
}

class WindowCore : public ::testing::Test {
protected:
    // The log and the handle are globals shared by all the tests, so what an earlier program left
    // must go first.
    void SetUp() override {
        g_log.clear();
        g_main = 0;
    }
};

TEST_F(WindowCore, PaintedTextAppearsOnTheScreen) {
    platform::testing::Scenario s;
    std::string screen;
    s.then([&] {
        // The screen is copied inside the step, while the window still exists; the checks run
        // after the program has ended.
        screen = s.screen();
        DestroyWindow(g_main);
    });
    EXPECT_EQ(s.run(HelloMain), 7);
    EXPECT_NE(screen.find("Hello, world"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Greeting"), std::string::npos) << screen;
}

TEST_F(WindowCore, ChildrenInZOrderAndDestroyedAfterTheirParent) {
    platform::testing::Scenario s;
    s.then([&] {
         // For a child window the menu argument is its ID, here 1 and below 2; the destruction log
         // names the children by it.
         HWND a = CreateWindow("hello", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 32, g_main, (HMENU)1,
                               1, nullptr);
         HWND b = CreateWindow("hello", "", WS_CHILD | WS_VISIBLE, 8, 16, 80, 32, g_main, (HMENU)2,
                               1, nullptr);
         // The newest child is on top: first in the list.
         EXPECT_EQ(GetWindow(g_main, GW_CHILD), b);
         EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
         EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), 0);
         EXPECT_EQ(GetParent(a), g_main);
         // A child has a parent but no owner; the popup below is the opposite case, owned by the
         // main window.
         EXPECT_EQ(GetWindow(a, GW_OWNER), 0);
         // A popup owned by the main window.
         HWND popup = CreateWindow("hello", "Owned", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, g_main,
                                   0, 1, nullptr);
         EXPECT_EQ(GetWindow(popup, GW_OWNER), g_main);
         // The popup was made without a menu, so its ID would be 0 like the main window's. The 9
         // makes its log entries distinct.
         SetWindowWord(popup, GWW_ID, 9);
         // Reverses the order of the children. Without it b would be on top, and the expected log
         // would have 2 before 1.
         BringWindowToTop(a);
         EXPECT_EQ(GetWindow(g_main, GW_CHILD), a);
     }).then([&] { DestroyWindow(g_main); });
    s.run(HelloMain);
    // Owned windows go first; a parent hears WM_DESTROY before its children
    // (in z-order: a was raised above b) and WM_NCDESTROY after them.
    std::vector<std::string> want{"destroy 9",   "ncdestroy 9", "destroy 0",   "destroy 1",
                                  "ncdestroy 1", "destroy 2",   "ncdestroy 2", "ncdestroy 0"};
    std::vector<std::string> got;
    // The log also holds "setfocus" entries, whose place is not part of this test. A find at
    // position 0 keeps only entries that begin with the wanted word.
    for (const auto& e : g_log)
        if (e.rfind("destroy", 0) == 0 || e.rfind("ncdestroy", 0) == 0)
            got.push_back(e);
    EXPECT_EQ(got, want);
}

TEST_F(WindowCore, WindowWordsAndPropertiesStayInBounds) {
    platform::testing::Scenario s;
    s.then([&] {
        // SetWindowWord returns the former value, so the 0 also shows that the extra bytes start
        // out cleared.
        EXPECT_EQ(SetWindowWord(g_main, 0, 0x1234), 0);
        EXPECT_EQ(GetWindowWord(g_main, 0), 0x1234);
        EXPECT_EQ(SetWindowWord(g_main, 2, 0xBEEF), 0);
        // The two words read back as one long, low word first: 1234 at offset 0 and BEEF at offset
        // 2 give BEEF1234.
        EXPECT_EQ(GetWindowLong(g_main, 0), static_cast<LONG>(0xBEEF1234));
        // Past the four extra bytes: refused, nothing written.
        EXPECT_EQ(SetWindowWord(g_main, 3, 1), 0);
        EXPECT_EQ(GetWindowWord(g_main, 4), 0);
        EXPECT_EQ(GetWindowWord(g_main, -100), 0);
        EXPECT_TRUE(SetProp(g_main, "FILENAME", 42));
        // Property names ignore case, so the lower-case name finds the same entry.
        EXPECT_EQ(GetProp(g_main, "filename"), 42);
        EXPECT_EQ(RemoveProp(g_main, "FILENAME"), 42);
        EXPECT_EQ(GetProp(g_main, "FILENAME"), 0);
        EXPECT_EQ(GetWindowWord(0x7777, 0), 0); // not a window
        DestroyWindow(g_main);
    });
    s.run(HelloMain);
}

TEST_F(WindowCore, EndOfSessionAsksEveryTopLevelWindow) {
    platform::testing::Scenario s;
    // Nothing here destroys the window directly. The exit code 7 can come only from WM_DESTROY in
    // HelloProc, so ending the session must have destroyed the main window.
    s.then([&] { s.endSession(); });
    // The frame agrees (DefWindowProc), so the program ends.
    EXPECT_EQ(s.run(HelloMain), 7);
}

// No step is queued, so nothing ever closes the main window and the message loop has no end of its
// own. The harness must notice this and throw out of run.
TEST_F(WindowCore, AStalledScenarioFailsInsteadOfHanging) {
    platform::testing::Scenario s;
    EXPECT_THROW(s.run(HelloMain), std::runtime_error);
}

} // namespace

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_parentNotes; // WM_PARENTNOTIFY the main window heard

// Plugged into test_host as the main window's handler. Returning false passes every other message
// on to the default handling, including the WM_DESTROY that ends the program.
bool RecordParentNotify(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_PARENTNOTIFY)
        return false;
    g_parentNotes.emplace_back(wParam, lParam);
    result = 0;
    return true;
}

} // namespace

// WM_PARENTNOTIFY reaches the parent and the ancestors above it when a child is made, is
// pressed on and is destroyed; not for a child with WS_EX_NOPARENTNOTIFY.
TEST(ParentNotify, CreationButtonPressAndDestructionReachTheAncestors) {
    platform::testing::Scenario s(40, 12);
    // The spec is a global that other tests change too, so it is reset whole and filled in before
    // run creates the window from it.
    test_host::g_spec = test_host::MainWindow{};
    test_host::g_spec.rect = RECT{0, 0, 320, 192};
    test_host::g_spec.handle = RecordParentNotify;
    g_parentNotes.clear();
    // Declared outside the steps because the second step needs the handles made in the first.
    HWND panel = 0, button = 0;
    s.then([&] {
         HWND main = test_host::g_main;
         panel = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, main,
                              static_cast<HMENU>(5), 0, nullptr);
         button = CreateWindow("button", "B", WS_CHILD | WS_VISIBLE, 16, 16, 64, 16, panel,
                               static_cast<HMENU>(6), 0, nullptr);
         CreateWindowEx(WS_EX_NOPARENTNOTIFY, "static", "", WS_CHILD, 0, 0, 8, 16, main,
                        static_cast<HMENU>(7), 0, nullptr);
         // Three windows were made but only two notes came: the third has WS_EX_NOPARENTNOTIFY.
         // The count is asserted first because the next lines index into the vector.
         ASSERT_EQ(g_parentNotes.size(), 2u);
         EXPECT_EQ(g_parentNotes[0], std::make_pair(WPARAM{WM_CREATE}, MAKELPARAM(panel, 5)));
         // The button's note goes up through its parent, which passes nothing on itself.
         EXPECT_EQ(g_parentNotes[1], std::make_pair(WPARAM{WM_CREATE}, MAKELPARAM(button, 6)));
         g_parentNotes.clear();
         // The result is checked in the next step, once the program's loop has had its turn with
         // the click.
         s.click(button, 8, 4);
     }).then([&] {
        ASSERT_FALSE(g_parentNotes.empty());
        EXPECT_EQ(g_parentNotes[0].first, WPARAM{WM_LBUTTONDOWN});
        // The note carries the point in the main window's client coordinates, not the button's.
        // The button sits at 16,16 in a panel at 0,0, so 8,4 becomes 24,20.
        POINT pt{8, 4};
        ClientToScreen(button, &pt);
        ScreenToClient(test_host::g_main, &pt);
        EXPECT_EQ(g_parentNotes[0].second, MAKELPARAM(pt.x, pt.y));
        g_parentNotes.clear();
        DestroyWindow(panel);
        ASSERT_EQ(g_parentNotes.size(), 1u) << "the button goes with its parent, unheard";
        EXPECT_EQ(g_parentNotes[0], std::make_pair(WPARAM{WM_DESTROY}, MAKELPARAM(panel, 5)));
        DestroyWindow(test_host::g_main);
    });
    s.run(test_host::Run);
}
