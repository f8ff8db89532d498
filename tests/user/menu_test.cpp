// Menus: the API on menu objects, and the menu loop driven by real input.

#include "test_host.h"
#include "testing/scenario.h"
#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "user/nonclient.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::Scenario;

// ---- the menu API ----------------------------------------------------------

std::vector<UINT> Ids(HMENU m) {
    // A popup shows up as the largest UINT and a separator as 0. For a destroyed menu the count is
    // -1, so the loop does not run and the list is empty.
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        ids.push_back(GetMenuItemID(m, i));
    return ids;
}

// Each case gets a new bar with one popup holding 1, 2 and 3, so no case depends on another.
// Editing through the bar tests the search into popups; editing through the popup tests it
// directly.
TEST(MenuApi, EditingCallsChangeTheRightItems) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which is what lets them be stored as plain function
        // pointers. Each one gets both menus and uses the one its case is about.
        BOOL (*edit)(HMENU bar, HMENU file);
        BOOL result;
        std::vector<UINT> file; // ids of the popup afterwards
    };
    // By position, the new item takes that place: 7 at 1 turns 1, 2, 3 into 1, 7, 2, 3. By command
    // it goes before the item found. A refused edit must leave all three ids as they were.
    const Case cases[] = {
        {"insert by position",
         [](HMENU, HMENU f) { return InsertMenu(f, 1, MF_BYPOSITION, 7, "x"); },
         TRUE,
         {1, 7, 2, 3}},
        {"insert past the end appends",
         [](HMENU, HMENU f) { return InsertMenu(f, 99, MF_BYPOSITION, 7, "x"); },
         TRUE,
         {1, 2, 3, 7}},
        {"insert by command, found through the bar",
         [](HMENU b, HMENU) { return InsertMenu(b, 3, MF_BYCOMMAND, 7, "x"); },
         TRUE,
         {1, 2, 7, 3}},
        {"insert before a missing command",
         [](HMENU b, HMENU) { return InsertMenu(b, 42, MF_BYCOMMAND, 7, "x"); },
         FALSE,
         {1, 2, 3}},
        {"delete by command through the bar",
         [](HMENU b, HMENU) { return DeleteMenu(b, 2, MF_BYCOMMAND); },
         TRUE,
         {1, 3}},
        {"delete a bad position",
         [](HMENU, HMENU f) { return DeleteMenu(f, 3, MF_BYPOSITION); },
         FALSE,
         {1, 2, 3}},
        {"modify keeps the place",
         [](HMENU, HMENU f) { return ModifyMenu(f, 2, MF_BYCOMMAND | MF_STRING, 9, "y"); },
         TRUE,
         {1, 9, 3}},
        {"modify into a separator",
         [](HMENU, HMENU f) { return ModifyMenu(f, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr); },
         TRUE,
         {0, 2, 3}},
        {"a popup may not hold its own menu",
         [](HMENU b, HMENU f) { return AppendMenu(f, MF_POPUP, b, "loop"); },
         FALSE,
         {1, 2, 3}},
        {"a popup handle must be a menu",
         [](HMENU, HMENU f) { return AppendMenu(f, MF_POPUP, 0x1234, "bad"); },
         FALSE,
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 1, "&New");
        AppendMenu(file, MF_STRING, 2, "&Open");
        AppendMenu(file, MF_STRING, 3, "E&xit");
        // From here on the bar owns the popup, so destroying the bar is enough to clean up both.
        // If this failed, the checks on the bar below would mean nothing, hence the ASSERT.
        ASSERT_TRUE(AppendMenu(bar, MF_POPUP, file, "&File"));
        EXPECT_EQ(c.edit(bar, file), c.result);
        EXPECT_EQ(Ids(file), c.file);
        EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)); // a popup has no id
        EXPECT_TRUE(DestroyMenu(bar));
        EXPECT_EQ(GetMenuItemCount(file), -1) << "the popup goes with its menu";
    }
}

TEST(MenuApi, StateChangesReturnThePreviousState) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING | MF_GRAYED, 1, "&New");
    AppendMenu(file, MF_STRING | MF_CHECKED, 2, "&Open");
    AppendMenu(bar, MF_POPUP, file, "&File");
    struct Case {
        const char* name;
        int got;
        int want;
    };
    // The calls are made while this array is being filled, from top to bottom, and each depends on
    // the state left by those before. Moving a row changes the expected values; the loop
    // afterwards only compares.
    const Case cases[] = {
        {"enable a grayed item", EnableMenuItem(bar, 1, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED},
        {"gray it again", EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED},
        {"enable a missing item", EnableMenuItem(bar, 77, MF_BYCOMMAND), -1},
        {"uncheck a checked item", CheckMenuItem(bar, 2, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED},
        {"uncheck it again", CheckMenuItem(file, 1, MF_BYPOSITION | MF_UNCHECKED), MF_UNCHECKED},
        {"check a bad position", CheckMenuItem(file, 5, MF_BYPOSITION | MF_CHECKED), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    // The rows above left New grayed again. Masking keeps just the two flags in question.
    EXPECT_EQ(GetMenuState(file, 1, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED));
    // For an item that opens a popup, the high byte of the state holds the number of items in that
    // popup, here New and Open.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 2u) << "a popup reports its item count";
    EXPECT_EQ(GetMenuState(bar, 9, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Four bytes hold three characters and the terminating zero, so "&Open" comes back as "&Op"
    // with a length of 3. A missing item gives length 0 and an empty string, not the text from
    // before.
    char small[4];
    EXPECT_EQ(GetMenuString(file, 2, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Op");
    EXPECT_EQ(GetMenuString(file, 9, small, sizeof small, MF_BYCOMMAND), 0);
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(DestroyMenu(bar));
    // The handle died with the first call, so a second one must be refused.
    EXPECT_FALSE(DestroyMenu(bar));
}

// ---- the menu loop ---------------------------------------------------------

std::vector<std::string> g_log;
HWND g_main = 0;
// MenuProc looks at this on each WM_INITMENU, so a test sets it after Fresh() and before it opens
// the menu.
bool g_grayOpen = false;
UINT g_selected = 0; // the item of the last WM_MENUSELECT
// One WM_MENUSELECT taken apart: flags come from the low word of lParam and the menu from the high
// word. item is a command id for a plain item and the popup's handle for a title. The defaulted
// comparison lets whole vectors be compared.
struct Selected {
    WPARAM item;
    UINT flags;
    HMENU menu;
    bool operator==(const Selected&) const = default;
};
// Fresh() does not empty this list; a test that reads it has to clear it first.
std::vector<Selected> g_selects; // every WM_MENUSELECT

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITMENU:
            g_log.push_back("initmenu");
            // WM_INITMENU arrives before anything is shown, which makes it the place to set
            // states. The item is set either way, and it is found by command although wParam is
            // the bar and the item sits in a popup.
            EnableMenuItem(static_cast<HMENU>(wParam), 102,
                           MF_BYCOMMAND | (g_grayOpen ? MF_GRAYED : MF_ENABLED));
            return 0;
        case WM_MENUSELECT:
            g_selected = wParam;
            g_selects.push_back(
                Selected{wParam, LOWORD(lParam), static_cast<HMENU>(HIWORD(lParam))});
            return 0;
        case WM_INITMENUPOPUP:
            // The first number is the popup's position and the second is 1 for the system menu: "1
            // 0" is Edit, "0 1" the system menu.
            g_log.push_back("initpopup " + std::to_string(LOWORD(lParam)) + " " +
                            std::to_string(HIWORD(lParam)));
            return 0;
        case WM_COMMAND:
            g_log.push_back("command " + std::to_string(wParam));
            return 0;
        case WM_CLOSE:
            g_log.push_back("close");
            // Closing destroys the window, and WM_DESTROY then ends the message loop. Tests that
            // close through the menu therefore need no DestroyWindow of their own.
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The tests rely on these ids, positions and mnemonics: File at 0 with 101 to 103 and a separator
// before Exit, Edit at 1 with 201 and 202. The window gets the bar and destroys it along with the
// popups.
HMENU BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&New");
    AppendMenu(file, MF_STRING, 102, "&Open...\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 103, "E&xit");
    AppendMenu(bar, MF_POPUP, file, "&File");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 201, "&Copy");
    AppendMenu(edit, MF_STRING, 202, "&Paste");
    AppendMenu(bar, MF_POPUP, edit, "&Edit");
    return bar;
}

int PASCAL MenuMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "menutest", MenuProc))
        return -1;
    g_main = CreateWindow("menutest", "Menus", WS_OVERLAPPEDWINDOW, 0, 0, 480, 240, 0, BuildMenu(),
                          hInstance, nullptr);
    ShowWindow(g_main, nCmdShow);
    return test_host::MessageLoop();
}

// The globals outlive a test, so each menu loop test calls this before it sets its own flags or
// runs the program; a later call would wipe them.
void Fresh() {
    g_log.clear();
    g_main = 0;
    g_grayOpen = false;
    g_selected = 0;
}

// Centre of the first place on the screen showing `text` (one cell per character).
POINT OnScreen(const Scenario& s, const std::string& text) {
    std::string screen = s.screen();
    int row = 0;
    std::size_t start = 0;
    while (start <= screen.size()) {
        std::size_t end = screen.find('\n', start);
        // On the last line there is no line end; passing npos as the length then takes the rest of
        // the string.
        std::string line = screen.substr(start, end == std::string::npos ? end : end - start);
        std::size_t at = line.find(text);
        if (at != std::string::npos) {
            int col = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes add nothing, so Japanese text
            // to the left does not push the column too far.
            for (std::size_t i = 0; i < at; ++i)
                col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
            // A cell is 8 by 16 pixels, and the point is the middle of the first character: column
            // 3, row 2 gives (28, 40).
            return POINT{col * 8 + 4, row * 16 + 8};
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
        ++row;
    }
    // Marks the test as failed but lets it go on, so the caller still gets a point and the
    // scenario can reach its end.
    ADD_FAILURE() << text << " is not on the screen";
    return POINT{0, 0};
}

// Looks through the whole screen, caption and bar included, so the text should occur only in the
// popup in question. The "&" of a mnemonic is not drawn: "E&xit" is found as "Exit".
bool Shows(const Scenario& s, const std::string& text) {
    return s.screen().find(text) != std::string::npos;
}

using Log = std::vector<std::string>;

TEST(MenuLoop, KeyboardWalksTheBarAndChooses) {
    Fresh();
    Scenario s;
    s.then([&] { s.key(VK_F10); })
        .then([&] {
            // The whole log is compared here: entering the loop sends WM_INITMENU once, and
            // selecting the bar sends no WM_INITMENUPOPUP.
            EXPECT_EQ(g_log, Log{"initmenu"});
            EXPECT_FALSE(Shows(s, "New")) << "F10 selects the bar, no popup yet";
            s.key(VK_DOWN);
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 0 0");
            EXPECT_TRUE(Shows(s, "New"));
            EXPECT_TRUE(Shows(s, "Ctrl+O"));
            s.key(VK_RIGHT); // the neighbour opens too
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 1 0");
            EXPECT_TRUE(Shows(s, "Paste"));
            EXPECT_FALSE(Shows(s, "Exit"));
            s.key(VK_UP); // wraps to the last item
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 202");
            EXPECT_FALSE(Shows(s, "Paste")) << "the popup is gone";
            s.alt('f');
            s.key(VK_UP); // from New up over the separator: Exit
            s.key(VK_UP); // then Open
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 102");
            DestroyWindow(g_main);
        });
    s.run(MenuMain);
}

// A title of the bar selected sends WM_MENUSELECT with its popup's handle and MF_POPUP (the
// bar in lParam's high word); the system menu's place says MF_SYSMENU with its own handle.
TEST(MenuLoop, SelectingATitleSendsMenuSelectWithItsPopup) {
    Fresh();
    g_selects.clear();
    Scenario s;
    HMENU bar = 0, file = 0, edit = 0, sys = 0;
    // The menus exist only once the program has created its window, so the handles are fetched in
    // the first step and kept outside it for the next one.
    s.then([&] {
         bar = GetMenu(g_main);
         file = GetSubMenu(bar, 0);
         edit = GetSubMenu(bar, 1);
         sys = GetSystemMenu(g_main, FALSE);
         s.key(VK_F10);
         s.key(VK_RIGHT);
         s.key(VK_RIGHT); // round to the system menu's place
     }).then([&] {
        s.key(VK_ESCAPE);
        std::vector<Selected> titles;
        // Keeps the messages about titles. The one sent when the menu closes has a menu handle of
        // 0 and is left out by this test.
        for (const Selected& sel : g_selects)
            if (sel.menu == bar || sel.menu == sys)
                titles.push_back(sel);
        EXPECT_EQ(titles, (std::vector<Selected>{{file, MF_POPUP, bar},
                                                 {edit, MF_POPUP, bar},
                                                 {sys, MF_POPUP | MF_SYSMENU, sys}}));
        DestroyWindow(g_main);
    });
    s.run(MenuMain);
}

TEST(MenuLoop, GrayedItemsCannotBeChosen) {
    Fresh();
    // Has to follow Fresh(), which sets it back to false.
    g_grayOpen = true;
    Scenario s;
    s.then([&] { s.alt('f'); })
        .then([&] {
            EXPECT_EQ(g_log, (Log{"initmenu", "initpopup 0 0"}));
            s.type("o");      // grayed by WM_INITMENU: only highlighted
            s.key(VK_RETURN); // still not chosen
        })
        .then([&] {
            // Neither the letter nor Return may add a "command 102", so the log still has just the
            // two entries from opening the popup.
            EXPECT_EQ(g_log.size(), 2u) << g_log.back();
            EXPECT_TRUE(Shows(s, "Open")) << "the popup stays open";
            s.key(VK_ESCAPE); // closes the popup, the bar stays
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "Open"));
            s.key(VK_DOWN); // reopens it: still in the loop
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 0 0");
            s.key(VK_ESCAPE);
            // With the popup closed by the Escape before, this one ends the loop, and the next
            // Alt+F starts a new one. The capital X then matches the "x" marked in "E&xit", as
            // case does not count.
            s.key(VK_ESCAPE); // leaves the bar
            s.alt('f');
            s.type("X");
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 103");
            DestroyWindow(g_main);
        });
    s.run(MenuMain);
}

TEST(MenuLoop, MouseOpensChoosesAndClicksOutsideLeave) {
    Fresh();
    Scenario s;
    // A click on Edit opens it directly: position 1 is the first popup in the log, and File is not
    // opened on the way.
    s.then([&] { s.clickScreen(OnScreen(s, "Edit")); })
        .then([&] {
            EXPECT_EQ(g_log, (Log{"initmenu", "initpopup 1 0"}));
            s.clickScreen(OnScreen(s, "Paste"));
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 202");
            s.clickScreen(OnScreen(s, "File"));
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, "New"));
            s.click(g_main, 400, 150); // outside any menu
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "New"));
            // The last entry is still the opening of File, so the click outside closed the popup
            // without choosing anything.
            EXPECT_EQ(g_log.back(), "initpopup 0 0") << "no command";
            s.alt('e');
            s.type("c");
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 201");
            DestroyWindow(g_main);
        });
    s.run(MenuMain);
}

TEST(MenuLoop, SystemMenuCloseSendsClose) {
    Fresh();
    Scenario s;
    s.then([&] {
         s.key(VK_SPACE, {false, false, true});
     }).then([&] {
        EXPECT_EQ(g_log.back(), "initpopup 0 1");
        EXPECT_TRUE(Shows(s, "クローズ(C)"));
        EXPECT_TRUE(Shows(s, "Alt+F4"));
        HMENU sys = GetSystemMenu(g_main, FALSE);
        // The window is neither maximised nor minimised, so there is nothing to restore while
        // maximising is still possible.
        EXPECT_TRUE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
        // The letter chooses Close, which DefWindowProc turns into WM_CLOSE. MenuProc then
        // destroys the window, and that ends the run.
        s.type("c");
    });
    s.run(MenuMain);
    EXPECT_EQ(g_log.back(), "close");
}

// Press on a title, drag over the bar and down the popup, release on an item: the
// highlight follows and the item is chosen. A click on the open title, a release outside
// every menu and a click outside close it; over an open popup the highlight follows the
// pointer with no button down. A double click on the system-menu box closes the window.
TEST(MenuLoop, MouseDragsChoosesAndTheHighlightFollows) {
    Fresh();
    Scenario s;
    // The places are looked up once, while only the bar is showing, and used in later steps, when
    // an open popup might change what the search finds.
    POINT file{}, edit{}, outside{};
    s.then([&] {
         file = OnScreen(s, "File");
         edit = OnScreen(s, "Edit");
         outside = POINT{400, 200};
         s.pressScreen(file);
     })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 0 0");
            s.moveScreen(edit);
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 1 0") << "the bar did not follow the drag";
            EXPECT_FALSE(Shows(s, "New"));
            s.moveScreen(OnScreen(s, "Copy"));
        })
        .then([&] {
            // The drag sends no command on its way; only WM_MENUSELECT, kept in g_selected, shows
            // which item is highlighted.
            EXPECT_EQ(g_selected, 201u);
            s.moveScreen(OnScreen(s, "Paste"));
        })
        .then([&] {
            EXPECT_EQ(g_selected, 202u);
            s.releaseScreen(OnScreen(s, "Paste"));
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 202");
            s.clickScreen(file);
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, "New"));
            s.moveScreen(OnScreen(s, "Exit")); // no button down
        })
        .then([&] {
            EXPECT_EQ(g_selected, 103u);
            s.clickScreen(file); // the open title again
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "New")) << "a click on the open title left it open";
            EXPECT_EQ(g_log.back(), "initpopup 0 0");
            // Press, move and release in one step open File and leave it again. "initpopup 0 0"
            // being last in the log shows that nothing was chosen.
            s.pressScreen(file);
            s.moveScreen(outside);
            s.releaseScreen(outside);
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "New")) << "a release outside every menu left it open";
            EXPECT_EQ(g_log.back(), "initpopup 0 0") << "no command";
            s.doubleClick(g_main, -1, -1); // inside the client: no menu
        })
        .then([&] {
            // The system-menu box: the top-left corner of the caption.
            RECT r;
            GetWindowRect(g_main, &r);
            POINT box{r.left + 12, r.top + 8};
            // Both clicks belong to one step so that they count as a double click. A single one
            // would only open the system menu.
            s.clickScreen(box);
            s.clickScreen(box);
        });
    s.run(MenuMain);
    EXPECT_EQ(g_log.back(), "close");
}

// An icon: one click opens its system menu, a double click restores the window (it does
// not maximise it).
TEST(MenuLoop, AnIconOpensItsSystemMenuOnAClickAndADoubleClickRestoresIt) {
    Fresh();
    Scenario s;
    POINT icon{};
    s.then([&] { ShowWindow(g_main, SW_MINIMIZE); })
        .then([&] {
            ASSERT_TRUE(IsIconic(g_main));
            RECT r;
            GetWindowRect(g_main, &r);
            icon = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            s.clickScreen(icon);
        })
        .then([&] {
            // The 1 marks the system menu, opened here from the icon and not from a caption box.
            EXPECT_EQ(g_log.back(), "initpopup 0 1");
            EXPECT_TRUE(Shows(s, "クローズ(C)"));
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(Shows(s, "クローズ(C)"));
            s.clickScreen(icon);
            s.clickScreen(icon);
        })
        .then([&] {
            EXPECT_FALSE(IsIconic(g_main));
            // On a window of normal size a double click on the caption maximises; from an icon it
            // must only bring back the normal size.
            EXPECT_FALSE(IsZoomed(g_main));
            EXPECT_FALSE(Shows(s, "クローズ(C)"));
            DestroyWindow(g_main);
        });
    s.run(MenuMain);
}

// The same drag on the pixel display, found by the menus' own layout: press on File, over
// to Edit, down to Paste and release there.
POINT BarEntryCentre(HWND hwnd, int item) {
    using namespace platform::user;
    Window* w = Find(hwnd);
    RECT bar = ComputeNonClient(*w).menuBar;
    // The layout is relative to the window's top left corner, while the mouse needs screen
    // coordinates, so the origin is added to the centre of the entry.
    POINT o = WindowOrigin(*w);
    for (const BarEntry& e : LayoutMenuBar(hwnd, GetMenu(hwnd), bar))
        if (e.kind == BarEntry::Item && e.item == item)
            return POINT{o.x + (e.rect.left + e.rect.right) / 2,
                         o.y + (e.rect.top + e.rect.bottom) / 2};
    ADD_FAILURE() << "no bar entry " << item;
    return POINT{};
}

POINT PopupRowCentre(HMENU menu, int row) {
    HWND popup = 0;
    // Popups are top-level windows of the system class "#32768", so they are found among the
    // children of the desktop. The walk does not stop at the first match: with several open, the
    // lowest in z-order is used.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassName(h, cls, sizeof cls);
        if (std::string(cls) == "#32768" && IsWindowVisible(h))
            popup = h;
    }
    if (!popup) {
        ADD_FAILURE() << "no popup open";
        return POINT{};
    }
    RECT r;
    GetWindowRect(popup, &r);
    // The rows are laid out from the menu but placed by the window found above, so menu must be
    // the one that is open. The row index counts from 0 and is not checked.
    const RECT rc = platform::user::LayoutPopup(menu).rows[static_cast<std::size_t>(row)];
    return POINT{r.left + (rc.left + rc.right) / 2, r.top + (rc.top + rc.bottom) / 2};
}

TEST(MenuLoop, OnPixelsAMouseDragChoosesToo) {
    Fresh();
    Scenario s(platform::testing::PixelScreen{});
    s.then([&] { s.pressScreen(BarEntryCentre(g_main, 0)); })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 0 0");
            s.moveScreen(BarEntryCentre(g_main, 1));
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "initpopup 1 0");
            // Can only be worked out once the popup is open, hence in the step after the drag
            // reached Edit. Row 1 there is Paste, id 202.
            s.moveScreen(PopupRowCentre(GetSubMenu(GetMenu(g_main), 1), 1));
        })
        .then([&] {
            EXPECT_EQ(g_selected, 202u);
            s.releaseScreen(PopupRowCentre(GetSubMenu(GetMenu(g_main), 1), 1));
        })
        .then([&] {
            EXPECT_EQ(g_log.back(), "command 202");
            DestroyWindow(g_main);
        });
    s.run(MenuMain);
}

} // namespace
