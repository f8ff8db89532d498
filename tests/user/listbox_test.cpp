// The list box: item storage, sorting, bad indexes, searching, notifications
// by real keys and clicks, scrolling and WM_SETREDRAW.

#include "test_host.h"
#include "testing/scenario.h"
#include "user/listbox_items.h"
#include "user/nonclient.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::user::listbox::ItemList;
using platform::user::listbox::ListItem;

// Reads the list front to back and copies each text out, so the result stays valid when the list
// changes afterwards.
std::vector<std::string> Texts(const ItemList& items) {
    std::vector<std::string> out;
    for (int i = 0; i < items.size(); ++i)
        out.emplace_back(items.at(i).text.view());
    return out;
}

TEST(ListBoxItems, SortedInsertAcrossManyBlocksMatchesAStableSort) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::string> added;
    ItemList items;
    for (int i = 0; i < 5000; ++i) {
        std::string text = "K";
        // 5000 items share 700 numbers, about seven to a number, so runs of equal keys are common
        // and their order is really tested.
        text += std::to_string(rng() % 700);
        if (i % 3 == 0)
            text[0] = 'k'; // differs only in case: equal for lstrcmpi, kept in added order
        added.push_back(text);
        // upperBound gives the place after the items that compare equal, so a new item goes behind
        // them. That is what makes the list agree with a stable sort.
        items.insert(items.upperBound(text.c_str()), text, static_cast<DWORD>(i));
    }
    std::vector<std::string> expected = added;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) {
                         // The expected order uses lstrcmpi as well, so "k12" and "K12" tie and
                         // stay in the order they were added.
                         return lstrcmpi(a.c_str(), b.c_str()) < 0;
                     });
    EXPECT_EQ(Texts(items), expected);
    // Erasing from the middle and the ends keeps positions right.
    items.erase(0);
    items.erase(items.size() - 1);
    items.erase(2500);
    // The same three positions go from the vector in the same order. The index 2500 counts after
    // the first item is already gone, so swapping these steps would remove another item.
    expected.erase(expected.begin());
    expected.pop_back();
    expected.erase(expected.begin() + 2500);
    EXPECT_EQ(Texts(items), expected);
}

// Reads in turn, reads at random, inserts and erases anywhere, clearing now and then: the list
// always agrees with a plain vector, however its blocks split and whatever it read last.
TEST(ListBoxItems, ReadsAgreeWithAPlainVectorThroughAnyChanges) {
    std::mt19937 rng(11);
    ItemList items;
    std::vector<std::string> model;
    for (int step = 0; step < 20000; ++step) {
        // The list is emptied at steps 5999, 11999 and 17999, so that it also has to grow again
        // from nothing.
        if (step % 6000 == 5999) {
            items.clear();
            model.clear();
        }
        // Half the operations insert, one in eight erases and the rest read, so the list grows
        // between clears. With an empty model every operation becomes an insert, because the other
        // branches take a remainder by its size.
        const unsigned op = rng() % 8;
        if (op < 4 || model.empty()) {
            // Operation 0 appends; the others choose among size + 1 places, so the end is possible
            // there too.
            const int at = op == 0 ? static_cast<int>(model.size())
                                   : static_cast<int>(rng() % (model.size() + 1));
            // every third text too long to sit in the item itself
            const std::string text =
                std::string(step % 3 == 0 ? 45 : 0, 'L') + std::to_string(step);
            items.insert(at, text);
            model.insert(model.begin() + at, text);
        } else if (op == 4) {
            const int at = static_cast<int>(rng() % model.size());
            items.erase(at);
            model.erase(model.begin() + at);
        } else {
            const int at = static_cast<int>(rng() % model.size());
            ASSERT_EQ(items.at(at).text, model[static_cast<size_t>(at)]) << "step " << step;
            // Reading the following item straight after covers reads in turn as well as jumps, and
            // the last item has no neighbour to read.
            if (at + 1 < static_cast<int>(model.size())) {
                ASSERT_EQ(items.at(at + 1).text, model[static_cast<size_t>(at + 1)]);
            }
        }
    }
    EXPECT_EQ(Texts(items), model);
    // Filled again after a clear, by appends alone, as a list box refills: read in turn.
    for (bool append : {false, true}) {
        items.clear();
        model.clear();
        for (int i = 0; i < 6000; ++i) {
            const int at = append ? i : static_cast<int>(rng() % (model.size() + 1));
            model.insert(model.begin() + at, std::to_string(i));
            items.insert(at, std::to_string(i));
        }
        EXPECT_EQ(items.at(5999).text, model.back()); // a late item first, as a scrolled paint
        EXPECT_EQ(Texts(items), model);
    }
}

TEST(ListBoxItems, PrefixSearchWrapsAndComparesDoubleByteCharactersWhole) {
    ItemList items;
    // "\x83\x41" and "\x83\x61" are two katakana whose trail bytes are 'A' and 'a'.
    for (const char* t : {"alpha", "Beta", "\x83\x41x", "bravo", "\x83\x61y"})
        items.insert(items.size(), t);
    struct Case {
        int after;
        const char* prefix;
        int found;
    } cases[] = {
        {-1, "B", 1},   {1, "b", 3},         {3, "BR", 3}, // wraps round to itself
        {3, "b", 1},    {-1, "ALPHA", 0},    {-1, "alphas", -1},  {-1, "", 0},   {4, "", 0},
        {99, "bet", 1}, {-1, "\x83\x61", 4}, {-1, "\x83\x41", 2}, {-1, "x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items.findPrefix(c.after, c.prefix), c.found) << c.after << " " << c.prefix;
    // With no items there is nothing for even an empty prefix to match.
    EXPECT_EQ(ItemList{}.findPrefix(-1, ""), -1);
}

// A window holding one list box, made with g_style; notifications are logged.
DWORD g_style = 0;
HWND g_main = 0;
HWND g_list = 0;
// Filled by HostProc in the order the notifications arrive; some tests add their own lines to it
// to fix the order of other results as well.
std::vector<std::string> g_log;

// The selection is read while the notification is being handled, so the log also proves that the
// list updates its selection before it tells the parent.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (HIWORD(lParam) == LBN_SELCHANGE)
                g_log.push_back("selchange " +
                                std::to_string(SendMessage(g_list, LB_GETCURSEL, 0, 0)));
            else if (HIWORD(lParam) == LBN_DBLCLK)
                g_log.push_back("dblclk " +
                                std::to_string(SendMessage(g_list, LB_GETCURSEL, 0, 0)));
            // A notification carries the control id in wParam, and the list's handle and the code
            // in the two words of lParam. A wrong value adds a line to the log, which makes a
            // comparison of the whole log fail.
            if (wParam != 77 || LOWORD(lParam) != g_list)
                g_log.push_back("bad wParam/lParam");
            return 0;
        // Destroying the main window ends the message loop, which is why the scenarios finish with
        // DestroyWindow(g_main); without it the loop would have no reason to stop.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The program that the scenarios run. The windows exist only from here until the main window is
// destroyed, so tests send their messages inside scenario steps and compare the collected results
// after run returns.
int PASCAL ListMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "lbhost", HostProc))
        return -1;
    g_main = CreateWindow("lbhost", "Lists", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, hInstance,
                          nullptr);
    // Five whole rows of 16 pixels.
    g_list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | g_style, 16, 16, 160, 80, g_main,
                          static_cast<HMENU>(77), hInstance, nullptr);
    ShowWindow(g_main, nCmdShow);
    UpdateWindow(g_main);
    return test_host::MessageLoop();
}

// Where the text goes depends on the list's style: in sorted place with LBS_SORT, otherwise at the
// end.
void Add(const char* text) {
    SendMessage(g_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

class ListBox : public ::testing::Test {
protected:
    // The globals outlive a single test, so the style, the handles and the log are reset here. The
    // default is a sorted, notifying list with a vertical scroll bar.
    void SetUp() override {
        g_style = LBS_NOTIFY | LBS_SORT | WS_VSCROLL;
        g_main = g_list = 0;
        g_log.clear();
    }
};

TEST_F(ListBox, SortedAddKeepsLstrcmpiOrderAndInsertGoesWhereAsked) {
    platform::testing::Scenario s;
    std::vector<std::string> items;
    LRESULT inserted = 0, appended = 0;
    s.then([&] {
        for (const char* t : {"beta", "Alpha", "gamma", "BETA", "alpha2", "Beta2", "a"})
            Add(t);
        // LB_INSERTSTRING does not sort: -1 is the end.
        inserted = SendMessage(g_list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz"));
        // 0xFFFF is -1 in a 16-bit index. Eight items are present by now, so the appended one gets
        // index 8, although "0" would sort first.
        appended = SendMessage(g_list, LB_INSERTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("0"));
        items = s.listItems(g_list);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(appended, 8);
    // "beta" and "BETA" compare equal and keep the order in which they were added.
    EXPECT_EQ(items, (std::vector<std::string>{"a", "zz", "Alpha", "alpha2", "beta", "BETA",
                                               "Beta2", "gamma", "0"}));
}

TEST_F(ListBox, BadIndexesGiveLbErrAndChangeNothing) {
    platform::testing::Scenario s;
    std::vector<std::string> items;
    LRESULT sel = 0;
    std::vector<LRESULT> results;
    s.then([&] {
        for (const char* t : {"one", "two", "three"})
            Add(t);
        // Sorted, the items are "one", "three", "two", so index 1 is "three". The selection is set
        // first to show that the failing calls leave it alone.
        SendMessage(g_list, LB_SETCURSEL, 1, 0);
        char buffer[16] = "untouched";
        struct Case {
            UINT msg;
            WPARAM index;
            // With three items the valid indexes are 0 to 2. LB_INSERTSTRING also accepts 3, the
            // end, so its bad index is 4.
            LPARAM lParam;
        } cases[] = {
            {LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)},
            {LB_GETTEXT, 0xFFFF, reinterpret_cast<LPARAM>(buffer)},
            {LB_GETTEXTLEN, 3, 0},
            {LB_DELETESTRING, 3, 0},
            {LB_DELETESTRING, 0xFFFF, 0},
            {LB_SETCURSEL, 3, 0},
            {LB_INSERTSTRING, 4, reinterpret_cast<LPARAM>("x")},
            {LB_GETITEMDATA, 3, 0},
            {LB_SETITEMDATA, 3, 5},
            {LB_SETTOPINDEX, 3, 0},
            {LB_GETSEL, 3, 0},
        };
        for (const Case& c : cases)
            results.push_back(SendMessage(g_list, c.msg, c.index, c.lParam));
        // A buffer that was written to adds a twelfth result, and the comparison with eleven
        // LB_ERR values then fails.
        if (std::string(buffer) != "untouched")
            results.push_back(0);
        sel = SendMessage(g_list, LB_GETCURSEL, 0, 0);
        items = s.listItems(g_list);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(results, std::vector<LRESULT>(11, LB_ERR));
    EXPECT_EQ(sel, 1); // "three" stays selected
    EXPECT_EQ(items, (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(ListBox, SelectionFollowsDeletesAndInsertsAndSetCurSelNeverNotifies) {
    platform::testing::Scenario s;
    std::vector<LRESULT> got;
    s.then([&] {
        for (const char* t : {"a", "b", "c", "d"})
            Add(t);
        got.push_back(SendMessage(g_list, LB_SETCURSEL, 2, 0)); // "c"
        // Deleting in front of the selected item moves the selection down with it, from 2 to 1;
        // adding "0", which sorts first, moves it back to 2.
        SendMessage(g_list, LB_DELETESTRING, 0, 0);
        got.push_back(SendMessage(g_list, LB_GETCURSEL, 0, 0)); // "c" is now 1
        Add("0");
        got.push_back(SendMessage(g_list, LB_GETCURSEL, 0, 0));    // and 2 again
        // This deletes the selected item itself. The result is the number of items left, and no
        // other item takes over the selection.
        got.push_back(SendMessage(g_list, LB_DELETESTRING, 2, 0)); // three left
        got.push_back(SendMessage(g_list, LB_GETCURSEL, 0, 0));
        // The value needs all 32 bits, so item data cut to 16 bits would not come back equal.
        SendMessage(g_list, LB_SETITEMDATA, 1, 0x12345678);
        got.push_back(SendMessage(g_list, LB_GETITEMDATA, 1, 0));
        // The search ignores case, so "D" selects "d" at index 2. The failed search for "q" after
        // it must leave that selection in place.
        got.push_back(SendMessage(g_list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("D")));
        got.push_back(SendMessage(g_list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("q")));
        got.push_back(SendMessage(g_list, LB_GETCURSEL, 0, 0));
        // An index of -1 clears the selection and returns LB_ERR even though it worked, so the
        // result does not tell it from a failure.
        got.push_back(SendMessage(g_list, LB_SETCURSEL, 0xFFFF, 0));
        got.push_back(SendMessage(g_list, LB_GETCURSEL, 0, 0));
        SendMessage(g_list, LB_RESETCONTENT, 0, 0);
        got.push_back(SendMessage(g_list, LB_GETCOUNT, 0, 0));
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(got, (std::vector<LRESULT>{2, 1, 2, 3, LB_ERR, 0x12345678, 2, LB_ERR, 2, LB_ERR,
                                         LB_ERR, 0}));
    // Selecting by message sends no notification; only the user's keys and clicks do.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ListBox, KeysMoveTheSelectionAndNotifyOnlyOnChange) {
    platform::testing::Scenario s;
    LRESULT top = -1;
    s.then([&] {
        for (const char* t :
             {"apple", "banana", "blue", "cherry", "date", "elder", "fig", "grape", "kiwi", "lime"})
            Add(t);
        SetFocus(g_list);
        s.key(VK_DOWN); // nothing selected: the first item
        s.key(VK_UP);   // already at the top: no change
        // Five rows show, so a page is four items and the selection goes from 0 to 4.
        s.key(VK_NEXT); // a page is the rows shown less one
        s.key(VK_END);
        s.key(VK_DOWN); // at the end: no change
        // The search starts after the selected item: from 9 it wraps to "banana" at 1, then goes
        // on to "blue" at 2, and the third time wraps back to 1.
        s.type("b");    // next starting with b, wrapping round
        s.type("B");
        s.type("B");
        s.type("z"); // none: no change
        s.key(VK_HOME);
        s.key(VK_PRIOR);
    });
    s.then([&] {
        // The effect of the keys is read in the next step, not in the one that sends them. Home
        // has brought the top back to 0.
        top = SendMessage(g_list, LB_GETTOPINDEX, 0, 0);
        s.key(VK_END);
    });
    s.then([&] {
        g_log.push_back("top " + std::to_string(SendMessage(g_list, LB_GETTOPINDEX, 0, 0)));
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(top, 0);
    // Eight selections were changed, and the keys that changed nothing left no line. After End the
    // top is 10 - 5 = 5, the last full page.
    EXPECT_EQ(g_log, (std::vector<std::string>{"selchange 0", "selchange 4", "selchange 9",
                                               "selchange 1", "selchange 2", "selchange 1",
                                               "selchange 0", "selchange 9", "top 5"}));
}

TEST_F(ListBox, ClicksSelectFocusAndDoubleClickNotifies) {
    platform::testing::Scenario s;
    HWND focus = 0;
    s.then([&] {
        for (const char* t : {"a", "b", "c"})
            Add(t);
        // The focus is put on the main window first, so that finding it on the list afterwards
        // shows that the click moved it.
        SetFocus(g_main);
        s.click(g_list, 10, 16 + 4); // row 1
    });
    s.then([&] {
        focus = GetFocus();
        // Three items fill 48 pixels, so y = 60 is in the empty fourth row.
        s.click(g_list, 10, 60); // below the last item: nothing
        s.doubleClick(g_list, 10, 2 * 16 + 4);
    });
    s.then([&] { DestroyWindow(g_main); });
    s.run(ListMain);
    EXPECT_EQ(focus, g_list);
    // Only the first and last lines are fixed; how many selection changes a double click reports
    // on the way is left open.
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log.front(), "selchange 1");
    EXPECT_EQ(g_log.back(), "dblclk 2");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "bad wParam/lParam"), 0);
}

TEST_F(ListBox, WithoutNotifyStyleNothingReachesTheParent) {
    platform::testing::Scenario s;
    LRESULT sel = 0;
    s.then([&] {
        g_style = LBS_SORT;
        // The list made by ListMain has LBS_NOTIFY, so it is replaced by one without it. The new
        // handle goes into g_list because Add sends to that.
        DestroyWindow(g_list);
        g_list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 16, 16, 160, 80, g_main,
                              static_cast<HMENU>(77), 0, nullptr);
        Add("a");
        Add("b");
        s.click(g_list, 10, 4);
        s.doubleClick(g_list, 10, 20);
        SetFocus(g_list);
        s.key(VK_UP);
    });
    s.then([&] {
        sel = SendMessage(g_list, LB_GETCURSEL, 0, 0);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    // The click selects 0, the double click 1, and the Up key goes back to 0. The empty log
    // therefore means silence, not input that never arrived.
    EXPECT_EQ(sel, 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ListBox, WheelAndScrollBarMoveTheTopAndTheThumb) {
    platform::testing::Scenario s;
    std::vector<LRESULT> tops;
    int rangeMax = -1;
    POINT down{}, up{};
    s.then([&] {
        for (int i = 0; i < 20; ++i) {
            // Counting from 100 keeps the numbers at three digits, so the sorted order is also the
            // numeric order.
            std::string t = "item" + std::to_string(100 + i);
            Add(t.c_str());
        }
        int lo = 0;
        GetScrollRange(g_list, SB_VERT, &lo, &rangeMax);
        platform::user::Window* w = platform::user::Find(g_list);
        // The scroll bar's rectangle is relative to the window, so the window's screen position is
        // added. Two pixels in from its ends, the points fall on the arrows.
        RECT bar = platform::user::ComputeNonClient(*w).vscroll;
        RECT wr = platform::user::ScreenRect(*w);
        down = POINT{wr.left + bar.left + 2, wr.top + bar.bottom - 2};
        up = POINT{wr.left + bar.left + 2, wr.top + bar.top + 2};
        s.wheel(g_list, -2); // two notches down
    });
    s.then([&] {
        tops.push_back(SendMessage(g_list, LB_GETTOPINDEX, 0, 0));
        s.clickScreen(down);
    });
    s.then([&] {
        tops.push_back(SendMessage(g_list, LB_GETTOPINDEX, 0, 0));
        s.clickScreen(up);
        s.clickScreen(up);
    });
    s.then([&] {
        tops.push_back(SendMessage(g_list, LB_GETTOPINDEX, 0, 0));
        tops.push_back(GetScrollPos(g_list, SB_VERT));
        s.wheel(g_list, 50); // far up: stops at 0
    });
    s.then([&] {
        tops.push_back(SendMessage(g_list, LB_GETTOPINDEX, 0, 0));
        // Index 19 is valid, but with it at the top four rows would be empty, so the top stops at
        // 20 - 5 = 15.
        SendMessage(g_list, LB_SETTOPINDEX, 19, 0); // never past the last full page
        tops.push_back(SendMessage(g_list, LB_GETTOPINDEX, 0, 0));
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(rangeMax, 15); // 20 items, 5 rows
    // Two notches move six lines, three a notch. One click on the lower arrow gives 7, two on the
    // upper give 5, and the thumb's position agrees with the top.
    EXPECT_EQ(tops, (std::vector<LRESULT>{6, 7, 5, 5, 0, 15}));
}

// A list that does not end on a cell boundary: a click on the arrows as the screen shows them
// moves one line, not a page.
TEST_F(ListBox, ClicksOnTheShownArrowsMoveOneLine) {
    platform::testing::Scenario s;
    std::vector<LRESULT> tops;
    HWND tall = 0;
    // The cell a glyph shows in, as a screen point (its top-left pixel), found in the column
    // of the list's scroll bar.
    auto cellOf = [&](const char* glyph) {
        const std::string screen = s.screen();
        RECT bar = platform::user::ComputeNonClient(*platform::user::Find(tall)).vscroll;
        RECT wr = platform::user::ScreenRect(*platform::user::Find(tall));
        // Adding 7 before dividing rounds up to the next whole cell when the bar does not begin on
        // a cell boundary.
        const int col = (wr.left + bar.left + 7) / 8;
        int row = 0;
        for (size_t start = 0; start < screen.size(); ++row) {
            size_t end = screen.find('\n', start);
            std::string line = screen.substr(start, end - start);
            // columns count characters: every glyph here is one cell wide
            int c = 0;
            for (size_t i = 0; i < line.size(); ++c) {
                // The screen text is UTF-8. A first byte of 0xE0 or more begins a three-byte
                // character, as the arrows are, and other bytes are taken as one character each.
                size_t n = (static_cast<unsigned char>(line[i]) >= 0xE0) ? 3 : 1;
                if (c == col && line.compare(i, n, glyph) == 0)
                    return POINT{col * 8, row * 16};
                i += n;
            }
            start = end == std::string::npos ? screen.size() : end + 1;
        }
        // A glyph that is not found gives a point off the screen, so the click misses and the
        // check of the tops fails.
        return POINT{-1, -1};
    };
    s.then([&] {
        // The height of 90 is five rows and 10 pixels, and the list starts at 16, so its lower
        // edge falls in the middle of a screen row.
        tall = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 200, 16, 96, 90,
                            g_main, static_cast<HMENU>(78), 0, nullptr);
        for (int i = 0; i < 30; ++i)
            SendMessage(tall, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    });
    s.then([&] { s.clickScreen(cellOf("▼")); });
    s.then([&] {
        tops.push_back(SendMessage(tall, LB_GETTOPINDEX, 0, 0));
        s.clickScreen(cellOf("▼"));
    });
    s.then([&] {
        tops.push_back(SendMessage(tall, LB_GETTOPINDEX, 0, 0));
        s.clickScreen(cellOf("▲"));
    });
    s.then([&] {
        tops.push_back(SendMessage(tall, LB_GETTOPINDEX, 0, 0));
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(tops, (std::vector<LRESULT>{1, 2, 1}));
}

// The items and the scroll bar a list gains while its redraw is off show when it comes back on.
TEST_F(ListBox, RedrawOffHidesAddedItemsUntilTurnedOn) {
    // Without LBS_SORT the first item added stays at index 0, so it is certain to be in view once
    // the list is drawn.
    g_style = LBS_NOTIFY | WS_VSCROLL;
    platform::testing::Scenario s;
    std::string off, on;
    auto range = [] {
        int lo = 0, hi = 0;
        GetScrollRange(g_list, SB_VERT, &lo, &hi);
        return hi;
    };
    int rangeOff = -1, rangeOn = -1;
    s.then([&] {
        SendMessage(g_list, WM_SETREDRAW, FALSE, 0);
        Add("hidden-item");
        for (int i = 0; i < 7; ++i)
            Add(("more" + std::to_string(i)).c_str());
    });
    s.then([&] {
        off = s.screen();
        rangeOff = range();
        SendMessage(g_list, WM_SETREDRAW, TRUE, 0);
        // The range is read in the same step, straight after the message: the scroll bar is
        // brought up to date by WM_SETREDRAW itself, while the screen is read only in the next
        // step.
        rangeOn = range();
    });
    s.then([&] {
        on = s.screen();
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(off.find("hidden-item"), std::string::npos) << off;
    EXPECT_NE(on.find("hidden-item"), std::string::npos) << on;
    EXPECT_EQ(rangeOff, 0);
    EXPECT_EQ(rangeOn, 3); // 8 items in 5 rows
}

// Only inserts that reach the rows on screen repaint the list; every insert moves the thumb.
TEST_F(ListBox, InsertsRepaintTheRowsTheyReachAndMoveTheThumb) {
    g_style = LBS_NOTIFY | WS_VSCROLL;
    platform::testing::Scenario s;
    std::vector<std::string> screens;
    std::vector<int> ranges;
    auto insert = [](int at, const char* text) {
        SendMessage(g_list, LB_INSERTSTRING, static_cast<WPARAM>(at),
                    reinterpret_cast<LPARAM>(text));
    };
    auto range = [&] {
        int lo = 0, hi = 0;
        GetScrollRange(g_list, SB_VERT, &lo, &hi);
        ranges.push_back(hi);
    };
    s.then([&] {
        for (int i = 0; i < 8; ++i)
            Add(("row" + std::to_string(i)).c_str());
        range();
    });
    s.then([&] {
        // The top is 0, so indexes 0 to 4 show. Index 7 is below them, but the range still has to
        // grow from 3 to 4.
        insert(7, "below-rows"); // after row 4, the last that shows: nothing on screen moves
        range();
    });
    s.then([&] {
        screens.push_back(s.screen());
        // Rows from index 2 on move down by one, so "row4" goes from index 4 to 5 and out of
        // sight.
        insert(2, "within-rows");
        range();
    });
    s.then([&] {
        screens.push_back(s.screen());
        // With the top at 3, indexes 3 to 7 show, "row2" to "row6". The insert at 0 moves
        // "within-rows" from index 2 to 3 while the top stays 3, so it comes into view as the
        // first row.
        SendMessage(g_list, LB_SETTOPINDEX, 3, 0);
        insert(0, "above-top"); // what shows moves down by one
    });
    s.then([&] {
        screens.push_back(s.screen());
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(ranges, (std::vector<int>{3, 4, 5})); // 8, 9, 10 items in 5 rows
    EXPECT_EQ(screens[0].find("below-rows"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("row4"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("within-rows"), std::string::npos) << screens[1];
    EXPECT_EQ(screens[1].find("row4"), std::string::npos) << screens[1]; // pushed down
    // From top 3, row2 ... below-rows showed; the insert above moves them down a row.
    EXPECT_NE(screens[2].find("within-rows"), std::string::npos) << screens[2];
    EXPECT_EQ(screens[2].find("below-rows"), std::string::npos) << screens[2];
}

// A list takes what its 16-bit indices address: the 65,535 first of a hundred
// thousand, sorted; the rest are refused.
TEST_F(ListBox, AHundredThousandItemsStaySortedAndShowTheirTop) {
    platform::testing::Scenario s;
    std::vector<std::string> added;
    std::vector<std::string> read;
    LRESULT count = 0;
    std::string screen;
    s.then([&] {
        // With redraw off the list need not paint for each of the hundred thousand additions.
        SendMessage(g_list, WM_SETREDRAW, FALSE, 0);
        std::mt19937 rng(3);
        for (int i = 0; i < 100000; ++i) {
            char t[16];
            // The numbers are padded to six digits, so order by text is order by number and the
            // plain sort below agrees with the list's own. Equal texts are identical, so their
            // order does not matter.
            wsprintf(t, "N%06d", static_cast<int>(rng() % 1000000));
            added.push_back(t);
            Add(t);
        }
        SendMessage(g_list, WM_SETREDRAW, TRUE, 0);
        SetFocus(g_list);
        s.key(VK_END); // past what a 16-bit index reaches
    });
    s.then([&] {
        count = SendMessage(g_list, LB_GETCOUNT, 0, 0);
        // These are the first two indexes, one past 32,767, where a signed 16-bit index would turn
        // negative, and the last valid one.
        for (WPARAM i : {0, 1, 40000, 65534}) {
            char t[16] = "";
            SendMessage(g_list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(t));
            read.push_back(t);
        }
        screen = s.screen();
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    // Cut before sorting: the list keeps the texts that were added first, not the smallest ones.
    // Sorting first would keep a different set.
    added.resize(65535);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(count, 65535);
    EXPECT_EQ(read, (std::vector<std::string>{added[0], added[1], added[40000], added[65534]}));
    // The last page shows after End, its first row included.
    EXPECT_NE(screen.find(added[65534]), std::string::npos) << screen;
    // The last page is indexes 65530 to 65534, five rows.
    EXPECT_NE(screen.find(added[65530]), std::string::npos) << screen;
}

TEST_F(ListBox, AsksTheDialogForArrowsAndCharacters) {
    platform::testing::Scenario s;
    LRESULT code = 0;
    s.then([&] {
        code = SendMessage(g_list, WM_GETDLGCODE, 0, 0);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    // Exact equality matters: the list asks for nothing more, so keys such as Tab and Enter stay
    // with the dialog.
    EXPECT_EQ(code, DLGC_WANTARROWS | DLGC_WANTCHARS);
}

} // namespace

// The first-character search also finds a directory or drive by the name inside its
// brackets, and a double-byte first character typed as its two halves.
TEST_F(ListBox, FirstCharacterSearchLooksInsideBracketsAndTakesDoubleByteCharacters) {
    platform::testing::Scenario s;
    std::vector<std::string> chosen;
    // With nothing selected, the index passed on is LB_ERR, LB_GETTEXT fails and the result is an
    // empty string.
    auto selected = [] {
        char text[64] = "";
        SendMessage(g_list, LB_GETTEXT, SendMessage(g_list, LB_GETCURSEL, 0, 0),
                    reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    s.then([&] {
         // Two entries begin with the lead byte 0x82, so a match on the first half of a character
         // alone could stop at the wrong one.
         for (const char* t : {"[..]", "[SUB]", "[-C-]", "\x82\xa0\x82\xa2", "\x82\xa9\x82\xab",
                               "cat", "\x83\x4a\x83\x4c"})
             Add(t);
         SetFocus(g_list);
         s.type("s");
     })
        .then([&] {
            chosen.push_back(selected());
            // Typed in upper and then in lower case, the letter must step from one match to the
            // other, so the two steps together reach both "cat" and "[-C-]" whichever sorts first.
            s.type("C"); // "cat" or the drive, whichever comes next
        })
        .then([&] {
            chosen.push_back(selected());
            s.type("c");
        })
        .then([&] {
            chosen.push_back(selected());
            s.type("\x82\xa9"); // か
        })
        .then([&] {
            chosen.push_back(selected());
            s.type("\x83\x4a"); // カ
        })
        .then([&] {
            chosen.push_back(selected());
            s.type(".");
        })
        .then([&] {
            chosen.push_back(selected());
            DestroyWindow(g_main);
        });
    s.run(ListMain);
    // An assertion and not an expectation, because the lines below index the vector and must not
    // run if a step was missed.
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(chosen[0], "[SUB]");
    EXPECT_NE(chosen[1], chosen[2]);
    EXPECT_TRUE((chosen[1] == "cat" && chosen[2] == "[-C-]") ||
                (chosen[1] == "[-C-]" && chosen[2] == "cat"));
    EXPECT_EQ(chosen[3], "\x82\xa9\x82\xab");
    EXPECT_EQ(chosen[4], "\x83\x4a\x83\x4c");
    EXPECT_EQ(chosen[5], "[..]");
}

// LB_GETITEMRECT: an item's row in the list's client area, above or below it when the item
// is not shown; LB_ERR for an index that names no item.
TEST_F(ListBox, ItemRectIsTheItemsRowOrLbErr) {
    g_style = LBS_NOTIFY | WS_VSCROLL;
    platform::testing::Scenario s;
    struct Case {
        WPARAM index;
        LRESULT result;
        RECT rect;
    };
    std::vector<Case> got;
    s.then([&] {
        for (int i = 0; i < 20; ++i)
            Add(("item" + std::to_string(i)).c_str());
        SendMessage(g_list, LB_SETTOPINDEX, 2, 0);
        RECT client;
        GetClientRect(g_list, &client);
        for (WPARAM index :
             {WPARAM(2), WPARAM(4), WPARAM(0), WPARAM(19), WPARAM(20), static_cast<WPARAM>(-1)}) {
            RECT r{-7, -7, -7, -7};
            LRESULT result =
                SendMessage(g_list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
            got.push_back(Case{index, result, r});
        }
        EXPECT_EQ(got[0].rect.right, client.right);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    const int w = got[0].rect.right;
    const std::vector<Case> want{
        {2, 0, {0, 0, w, 16}},          {4, 0, {0, 32, w, 48}},
        {0, 0, {0, -32, w, -16}},       {19, 0, {0, 272, w, 288}},
        {20, LB_ERR, {-7, -7, -7, -7}}, {static_cast<WPARAM>(-1), LB_ERR, {-7, -7, -7, -7}},
    };
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].result, want[i].result) << want[i].index;
        EXPECT_TRUE(EqualRect(&got[i].rect, &want[i].rect))
            << want[i].index << ": " << got[i].rect.left << "," << got[i].rect.top << ","
            << got[i].rect.right << "," << got[i].rect.bottom;
    }
}

// A list longer than a scroll bar's 32,767 positions: the range stays within them, and the
// thumb dragged past the middle brings that part of the list, not the top.
TEST_F(ListBox, AListLongerThanTheBarsRangeIsDraggedByItsThumb) {
    g_style = LBS_NOTIFY | WS_VSCROLL;
    platform::testing::Scenario s;
    int rangeMax = -1;
    LRESULT topAfter = -1;
    int posAfter = -1;
    s.then([&] {
        SendMessage(g_list, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < 70000; ++i) {
            char t[16];
            wsprintf(t, "S%05d", i);
            Add(t);
        }
        SendMessage(g_list, WM_SETREDRAW, TRUE, 0);
        int lo = 0;
        GetScrollRange(g_list, SB_VERT, &lo, &rangeMax);
        platform::user::Window* w = platform::user::Find(g_list);
        RECT bar = platform::user::ComputeNonClient(*w).vscroll;
        RECT wr = platform::user::ScreenRect(*w);
        const int x = wr.left + bar.left + 2;
        // From the thumb at the top to three quarters down the track.
        const int from = wr.top + bar.top + 16 + 2;
        const int to = wr.top + bar.top + 16 + (bar.bottom - bar.top - 48) * 3 / 4;
        s.dragScreen(POINT{x, from}, POINT{x, to});
    });
    s.then([&] {
        topAfter = SendMessage(g_list, LB_GETTOPINDEX, 0, 0);
        posAfter = GetScrollPos(g_list, SB_VERT);
        DestroyWindow(g_main);
    });
    s.run(ListMain);
    EXPECT_EQ(rangeMax, 32767);
    EXPECT_GT(topAfter, 35000) << "the thumb let go past the middle went elsewhere";
    EXPECT_LT(topAfter, 70000);
    EXPECT_GT(posAfter, 16383);
}
