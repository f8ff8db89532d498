// Jot, the second program on the platform, run in-process on the headless display and used
// as a user would: its menu, its accelerators, its dialogs, its subclassed edit control, its
// timer and its scroll bar control.

#include "testing/scenario.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace {

using platform::testing::Scenario;

bool Shows(const Scenario& s, const std::string& text) {
    return s.screen().find(text) != std::string::npos;
}

// The scroll bar control's client point (x, y) on the screen.
POINT OnPace(HWND pace, int x, int y) {
    POINT p{x, y};
    ClientToScreen(pace, &p);
    return p;
}

} // namespace

// The clock moves on by the pace the scroll bar sets; its arrows change the pace.
TEST(Jot, TheScrollBarSetsThePaceOfTheClock) {
    Scenario s(60, 20);
    HWND pace = 0;
    s.then([&] {
         EXPECT_TRUE(Shows(s, "Every 1 s")) << s.screen();
         EXPECT_TRUE(Shows(s, "Clock: 0 s")) << s.screen();
         pace = s.find("scrollbar");
         ASSERT_NE(pace, 0);
         s.passTime(1000);
     })
        .then([&] {
            EXPECT_TRUE(Shows(s, "Clock: 1 s")) << s.screen();
            s.clickScreen(OnPace(pace, 156, 8)); // the right arrow, twice
            s.clickScreen(OnPace(pace, 156, 8));
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, "Every 3 s")) << s.screen();
            EXPECT_EQ(GetScrollPos(pace, SB_CTL), 3);
            s.passTime(3000);
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, "Clock: 4 s")) << s.screen();
            s.alt('f');
            s.type("x");
        });
    EXPECT_EQ(s.run(WinMain), 0);
}

// Ctrl+N opens the notes; Enter adds what was typed; Up and Down typed in the edit control
// (its subclass) move the list's selection; the notes stay for the next time; F1 shows the
// About box.
TEST(Jot, NotesAreAddedAndTheEditControlMovesTheList) {
    Scenario s(60, 20);
    HWND list = 0;
    s.then([&] { s.ctrl('N'); })
        .then([&] {
            ASSERT_NE(s.find("#32770", "Notes"), 0) << s.screen();
            s.type("Milk");
            s.key(VK_RETURN);
            s.type("Eggs");
            s.key(VK_RETURN);
        })
        .then([&] {
            list = s.find("listbox");
            EXPECT_EQ(s.listItems(list), (std::vector<std::string>{"Milk", "Eggs"}));
            s.key(VK_DOWN);
        })
        .then([&] {
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
            s.key(VK_DOWN);
            s.key(VK_DOWN); // no further than the last
            s.type("x");    // the rest is the edit control's own
        })
        .then([&] {
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(s.text(GetFocus()), "x");
            s.key(VK_UP);
        })
        .then([&] {
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_EQ(s.find("#32770", "Notes"), 0);
            EXPECT_TRUE(Shows(s, "Notes: 2")) << s.screen();
            s.ctrl('N');
        })
        .then([&] {
            EXPECT_EQ(s.listItems(s.find("listbox")), (std::vector<std::string>{"Milk", "Eggs"}));
            s.key(VK_ESCAPE);
        })
        .then([&] { s.key(VK_F1); })
        .then([&] {
            EXPECT_TRUE(Shows(s, "Jot, a note keeper")) << s.screen();
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "Jot, a note keeper"));
            s.alt('f');
            s.type("x");
        });
    EXPECT_EQ(s.run(WinMain), 0);
}
