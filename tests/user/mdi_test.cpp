// MDI through the scenario harness: activation messages, the window menu,
// minimised children and their icon titles, maximising, arranging.

#include "test_host.h"
#include "testing/scenario.h"
#include "user/menu_bar.h"

#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Children get their ids from here upward in order of creation, so with A and B open the ids are
// 4100 and 4101. The same ids are the commands of their entries in the window menu, so the
// program's own command, 4001, has to stay clear of them.
constexpr UINT kFirstChild = 4100;

// ChildProc adds one entry per WM_MDIACTIVATE: the receiver's title, "+" when it is being
// activated or "-" when not, then the titles of the window coming up and the one going down. "A-
// B,A" reads: A was told that B takes over from A.
std::vector<std::string> g_log;
HWND g_frame = 0;
HWND g_client = 0;
// MdiMain fills this in before it creates the frame, because FrameProc hands it to the client
// while the frame's CreateWindow is still running. The client appends its list of children to this
// menu.
HMENU g_windowMenu = 0;
// Read once, when FrameProc creates the client. A test that wants other styles must set this
// before it calls run; SetUp puts the default back for the next test.
DWORD g_clientStyle = WS_CHILD | WS_CLIPCHILDREN;

std::string Title(HWND hwnd) {
    char buf[80] = {};
    GetWindowText(hwnd, buf, sizeof(buf));
    return buf;
}

// A handle of 0 becomes "0", so the log can tell "no window" from a window with an empty title.
std::string Name(HWND hwnd) {
    return hwnd ? Title(hwnd) : "0";
}

// WM_MDIACTIVATE is recorded and ends here. Everything else must reach DefMDIChildProc, which does
// the child's share of the MDI work, such as telling the client and the frame about a maximised
// state or a new title.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MDIACTIVATE) {
        // Both handles are packed into lParam, the window being activated in the low word and the
        // one being deactivated in the high word. wParam is nonzero for the window that comes up.
        g_log.push_back(Title(hwnd) + (wParam ? "+" : "-") + " " +
                        Name(static_cast<HWND>(LOWORD(lParam))) + "," +
                        Name(static_cast<HWND>(HIWORD(lParam))));
        return 0;
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT ccs;
            ccs.hWindowMenu = g_windowMenu;
            ccs.idFirstChild = kFirstChild;
            // The client starts with no size at all; DefFrameProc fits it to the frame's client
            // area when the frame gets WM_SIZE. For that g_client must be set by the time the
            // frame is shown.
            g_client = CreateWindow("mdiclient", nullptr, g_clientStyle, 0, 0, 0, 0, hwnd,
                                    static_cast<HMENU>(3244), 1, &ccs);
            ShowWindow(g_client, SW_SHOW);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            // The default frame procedure needs the client's handle with each message. WM_COMMAND
            // also comes this way, so a test can choose a child in the window menu by sending the
            // child's id to the frame. Until WM_CREATE has made the client, the handle passed on
            // is 0.
            return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
    }
}

// The program each scenario runs. The order matters: classes first, then the menus, then the
// frame, whose WM_CREATE already uses g_windowMenu. If a class cannot be registered it returns -1
// before any menu or window exists.
int PASCAL MdiMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    if (!test_host::RegisterTestClass(hInstance, "frame", FrameProc) ||
        !test_host::RegisterTestClass(hInstance, "doc", ChildProc, LoadIcon(0, IDI_APPLICATION)))
        return -1;
    HMENU bar = CreateMenu();
    g_windowMenu = CreateMenu();
    AppendMenu(g_windowMenu, MF_STRING, 4001, "Tile");
    AppendMenu(bar, MF_POPUP, g_windowMenu, "Window");
    g_frame = CreateWindow("frame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 400,
                           0, bar, hInstance, nullptr);
    ShowWindow(g_frame, SW_SHOW);
    // g_client is read only here, after the frame's CreateWindow has returned, so the message loop
    // gets the real client handle and not the 0 left by SetUp.
    test_host::MessageLoop(test_host::Translators{g_client});
    return 0;
}

// Asks the client for a child of class "doc" and returns its handle. SendMessage returns only when
// the child has been made, so the structure can live on the stack, and the activation messages are
// already in g_log afterwards.
HWND NewDoc(const char* title) {
    MDICREATESTRUCT mcs{};
    mcs.szClass = "doc";
    mcs.szTitle = title;
    mcs.hOwner = 1;
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    return static_cast<HWND>(
        SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// The reply carries two values: the active child in the low word, taken here, and in the high word
// whether it is maximised, which the maximising test reads for itself.
HWND Active() {
    return static_cast<HWND>(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
}

// The window menu after its own entries: separator as "-", then the labels, "*" marks a check.
std::vector<std::string> WindowMenu() {
    std::vector<std::string> out;
    // Item 0 is the program's own "Tile", so the walk starts at 1. Without children the result is
    // empty; with A and an active B it is "-", "&1 A", "&2 B*".
    for (int i = 1; i < GetMenuItemCount(g_windowMenu); ++i) {
        char buf[80] = {};
        GetMenuString(g_windowMenu, static_cast<UINT>(i), buf, sizeof(buf), MF_BYPOSITION);
        UINT state = GetMenuState(g_windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
        // The flag decides, not the text: a separator is listed as "-" whatever GetMenuString left
        // in the buffer.
        std::string label = (state & MF_SEPARATOR) ? "-" : buf;
        if (state & MF_CHECKED)
            label += "*";
        out.push_back(label);
    }
    return out;
}

// Children of the client that have an owner: the icon titles.
std::vector<HWND> IconTitles() {
    // Documents have a parent but no owner, which is what separates them from the titles here. The
    // result is in z-order, and activation changes that order, so callers find a title by its
    // owner unless there is just one.
    std::vector<HWND> out;
    for (HWND w = GetWindow(g_client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER))
            out.push_back(w);
    return out;
}

class Mdi : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a test and each test runs MdiMain anew, so old log entries and
        // handles must go first. g_windowMenu needs no reset, since MdiMain assigns it before it
        // is used.
        g_log.clear();
        g_frame = g_client = 0;
        g_clientStyle = WS_CHILD | WS_CLIPCHILDREN;
    }
};

// Creates and destroys two children and checks the handover of activation and focus at each step.
// The log is compared after run has returned, so a stray message sent while the frame goes down
// would show up too.
TEST_F(Mdi, ActivationReachesBothSidesAndEndsWithZeroes) {
    platform::testing::Scenario s;
    HWND a = 0, b = 0;
    s.then([&] {
         a = NewDoc("A");
         ASSERT_NE(a, 0);
         EXPECT_EQ(Active(), a);
         b = NewDoc("B");
         EXPECT_EQ(Active(), b);
         EXPECT_EQ(GetFocus(), b);
         EXPECT_EQ(GetWindowWord(a, GWW_ID), static_cast<int>(kFirstChild));
         EXPECT_EQ(GetWindowWord(b, GWW_ID), static_cast<int>(kFirstChild + 1));
         // B is active when it is destroyed, so activation and focus have to pass to A, the only
         // child left. The client is asked to do it, since it must pick the successor and renumber
         // the ids.
         SendMessage(g_client, WM_MDIDESTROY, b, 0);
         EXPECT_EQ(Active(), a);
         EXPECT_EQ(GetFocus(), a);
         SendMessage(g_client, WM_MDIDESTROY, a, 0);
         EXPECT_EQ(Active(), 0);
         EXPECT_FALSE(IsWindow(a));
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
    // Creating A gives the first entry. Creating B gives two, the loser told before the winner.
    // Destroying B gives the same pair the other way round. Destroying A, the last one, leaves a
    // single "-" with both handles 0.
    std::vector<std::string> want{"A+ A,0", "A- B,A", "B+ B,A", "B- A,B", "A+ A,B", "A- 0,0"};
    EXPECT_EQ(g_log, want);
}

TEST_F(Mdi, ClicksCtrlF6AndCtrlF4) {
    platform::testing::Scenario s;
    HWND a = 0, b = 0, c = 0;
    s.then([&] {
         a = NewDoc("A");
         b = NewDoc("B");
         c = NewDoc("C");
         SendMessage(g_client, WM_MDITILE, 0, 0); // every one of them can be clicked
         s.click(a);
     })
        .then([&] {
            EXPECT_EQ(Active(), a);
            s.key(VK_F6, {.ctrl = true});
        })
        .then([&] {
            EXPECT_EQ(Active(), c); // next below a in z-order
            s.key(VK_F6, {.ctrl = true});
        })
        .then([&] {
            // Clicking A leaves the order A, C, B. Had the first Ctrl+F6 merely raised C, A would
            // be next below it and come up now. Reaching B shows that the window being left goes
            // to the bottom.
            EXPECT_EQ(Active(), b);
            s.key(VK_F6, {.ctrl = true});
        })
        .then([&] {
            EXPECT_EQ(Active(), a); // the walk went round all three
            s.key(VK_F4, {.ctrl = true});
        })
        .then([&] {
            EXPECT_FALSE(IsWindow(a));
            // Which of B and C takes over is left open here; what matters is that one of them does
            // and that the closed window is not still reported as active.
            EXPECT_NE(Active(), 0);
            EXPECT_NE(Active(), a);
            DestroyWindow(g_frame);
        });
    s.run(MdiMain);
}

// Covers the list of children at the end of the window menu: numbering, the check mark, renaming,
// closing the gap after a destroyed child, and choosing an entry through WM_COMMAND.
TEST_F(Mdi, WindowMenuListsChildrenDenselyAndAChoiceActivates) {
    platform::testing::Scenario s;
    HWND a = 0, b = 0, c = 0;
    s.then([&] {
         EXPECT_TRUE(WindowMenu().empty());
         a = NewDoc("A");
         b = NewDoc("B");
         c = NewDoc("C");
         // The last child created is the active one and has the check. Numbers follow the order of
         // creation, so activating A below moves only the check and not the entries.
         EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"-", "&1 A", "&2 B", "&3 C*"}));
         SendMessage(g_frame, WM_COMMAND, kFirstChild, 0);
         EXPECT_EQ(Active(), a);
         EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"-", "&1 A*", "&2 B", "&3 C"}));
         // Taking out the middle child closes the gap in the labels and the ids alike: C goes from
         // 4102 to 4101 and from "&3" to "&2". An id is therefore no lasting name for a child.
         SendMessage(g_client, WM_MDIDESTROY, b, 0);
         EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"-", "&1 A*", "&2 C"}));
         EXPECT_EQ(GetWindowWord(c, GWW_ID), static_cast<int>(kFirstChild + 1));
         SetWindowText(c, "Renamed");
         EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"-", "&1 A*", "&2 Renamed"}));
         SendMessage(g_frame, WM_COMMAND, kFirstChild + 1, 0);
         EXPECT_EQ(Active(), c);
         // An id past the last child is not a child.
         SendMessage(g_frame, WM_COMMAND, kFirstChild + 2, 0);
         EXPECT_EQ(Active(), c);
         SendMessage(g_client, WM_MDIDESTROY, a, 0);
         SendMessage(g_client, WM_MDIDESTROY, c, 0);
         EXPECT_EQ(GetMenuItemCount(g_windowMenu), 1); // the separator goes with the last
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}

// Follows an icon title from minimising to its end by both ways it can go: the child is restored,
// or the child is destroyed while still an icon.
TEST_F(Mdi, MinimisedChildHasAnOwnedIconTitle) {
    platform::testing::Scenario s;
    HWND a = 0, b = 0;
    s.then([&] {
         a = NewDoc("A");
         b = NewDoc("B");
         SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         EXPECT_TRUE(IsIconic(a));
         std::vector<HWND> titles = IconTitles();
         // ASSERT rather than EXPECT, because titles[0] is read next and an empty vector has no
         // such element. It leaves only the enclosing lambda.
         ASSERT_EQ(titles.size(), 1u);
         EXPECT_EQ(GetWindow(titles[0], GW_OWNER), a);
         // The title has the client as parent and the icon as owner. The parent makes it a sibling
         // of the documents; the owner ties it to its icon.
         EXPECT_EQ(GetParent(titles[0]), g_client);
         RECT icon, title;
         GetWindowRect(a, &icon);
         GetWindowRect(titles[0], &title);
         EXPECT_EQ(title.top, icon.bottom); // shown below the icon
         SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         EXPECT_EQ(IconTitles().size(), 2u);
         RECT other;
         GetWindowRect(b, &other);
         EXPECT_NE(other.left, icon.left); // a slot of its own
         SendMessage(a, WM_SYSCOMMAND, SC_RESTORE, 0);
         EXPECT_FALSE(IsIconic(a));
         ASSERT_EQ(IconTitles().size(), 1u);
         EXPECT_EQ(GetWindow(IconTitles()[0], GW_OWNER), b);
         // The handle is kept before the child is destroyed; afterwards the title can no longer be
         // found through its owner.
         HWND bTitle = IconTitles()[0];
         SendMessage(g_client, WM_MDIDESTROY, b, 0);
         EXPECT_FALSE(IsWindow(bTitle)); // destroyed with its child
         EXPECT_TRUE(IconTitles().empty());
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}

// A maximised child shows in three places besides its own size: the frame's title, the menu bar
// and the high word of WM_MDIGETACTIVE. The test checks that they change together when the child
// is switched, renamed, restored or destroyed.
TEST_F(Mdi, MaximisedChildJoinsTheFrameTitleAndMenuBar) {
    platform::testing::Scenario s;
    HWND a = 0, b = 0;
    s.then([&] {
         a = NewDoc("A");
         b = NewDoc("B");
         SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
         EXPECT_EQ(Title(g_frame), "Frame - [B]");
         EXPECT_EQ(HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), 1);
         EXPECT_EQ(platform::user::MenuBarChild(g_frame), b);
         RECT client, inner;
         GetClientRect(g_client, &client);
         // Client areas are compared, not window rectangles, so the check does not depend on what
         // becomes of the child's caption and borders while it is maximised.
         GetClientRect(b, &inner);
         EXPECT_EQ(inner.right, client.right);
         EXPECT_EQ(inner.bottom, client.bottom);
         // Activating another child passes the maximised state to it.
         SendMessage(g_client, WM_MDIACTIVATE, a, 0);
         EXPECT_TRUE(IsZoomed(a));
         EXPECT_FALSE(IsZoomed(b));
         EXPECT_EQ(Title(g_frame), "Frame - [A]");
         SetWindowText(a, "A2");
         EXPECT_EQ(Title(g_frame), "Frame - [A2]");
         SendMessage(g_client, WM_MDIRESTORE, a, 0);
         EXPECT_EQ(Title(g_frame), "Frame");
         EXPECT_EQ(platform::user::MenuBarChild(g_frame), 0);
         EXPECT_EQ(HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), 0);
         // Destroying a maximised last child gives the frame its title back.
         SendMessage(g_client, WM_MDIDESTROY, b, 0);
         SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
         SendMessage(g_client, WM_MDIDESTROY, a, 0);
         EXPECT_EQ(Title(g_frame), "Frame");
         EXPECT_EQ(platform::user::MenuBarChild(g_frame), 0);
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}

// The window's rectangle in the coordinates of the MDI client, the ones MoveWindow takes for a
// child. ScreenToClient converts a single point, hence the two corners.
RECT RectIn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(g_client, &tl);
    ScreenToClient(g_client, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

TEST_F(Mdi, TileAndCascadePositions) {
    platform::testing::Scenario s;
    s.then([&] {
         RECT area;
         GetClientRect(g_client, &area);
         HWND a = NewDoc("A");
         HWND b = NewDoc("B");
         HWND icon = NewDoc("I");
         SendMessage(icon, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         // Makes B active whatever minimising the third child did to the activation. The cascade
         // below relies on it, since the active window must end up in front.
         SendMessage(g_client, WM_MDIACTIVATE, b, 0);
         RECT iconRect = RectIn(icon);
         SendMessage(g_client, WM_MDITILE, 0, 0);
         RECT ra = RectIn(a), rb = RectIn(b);
         // Two windows side by side, over the whole width, above the icons.
         EXPECT_EQ(std::min(ra.left, rb.left), 0);
         EXPECT_EQ(std::max(ra.right, rb.right), area.right);
         // Either window may be the left one. A shared edge is no overlap, as right is the first
         // column outside the rectangle.
         EXPECT_TRUE(ra.right <= rb.left || rb.right <= ra.left);
         EXPECT_EQ(ra.top, 0);
         EXPECT_LE(ra.bottom, iconRect.top);
         EXPECT_EQ(RectIn(icon).left, iconRect.left); // icons stay where they are
         SendMessage(g_client, WM_MDICASCADE, 0, 0);
         ra = RectIn(a);
         rb = RectIn(b);
         // The active window (b) in front, one step down and right of the other.
         EXPECT_EQ(ra.left, 0);
         EXPECT_EQ(ra.top, 0);
         EXPECT_GT(rb.left, ra.left);
         EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
         // The client's children also include the icon's title, which can stand anywhere in the
         // z-order. Windows with an owner are skipped so that the first document is found.
         HWND front = GetWindow(g_client, GW_CHILD);
         while (front && GetWindow(front, GW_OWNER))
             front = GetWindow(front, GW_HWNDNEXT);
         EXPECT_EQ(front, b);
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}

TEST_F(Mdi, IconArrangeLinesUpTheIcons) {
    platform::testing::Scenario s;
    s.then([&] {
         HWND a = NewDoc("A");
         HWND b = NewDoc("B");
         SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         RECT first = RectIn(a);
         // Puts A well away from its slot at the same size. Arranging must bring it back to
         // exactly where it was and leave B further right in the same row.
         MoveWindow(a, 200, 40, first.right - first.left, first.bottom - first.top, TRUE);
         SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
         EXPECT_EQ(RectIn(a).left, first.left);
         EXPECT_EQ(RectIn(a).top, first.top);
         EXPECT_EQ(RectIn(b).top, first.top);
         EXPECT_GT(RectIn(b).left, first.left);
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}

} // namespace

// Icon titles: a long one never runs into its neighbour, a double-byte one keeps its first
// character, the active icon's title shows whole and highlighted.
TEST_F(Mdi, IconTitlesStayApartAndTheActiveOneShowsWhole) {
    platform::testing::Scenario s;
    // Window text goes through the API in code page 932, while the screen is searched for UTF-8
    // literals. The title is 8 characters in 16 bytes, so a cut at an odd byte would split a
    // character.
    const std::string kana = platform::codepage::Utf8ToCp932("ソングの題名です").value();
    HWND a = 0, b = 0, c = 0;
    auto titleRow = [&](HWND icon) {
        RECT r;
        GetWindowRect(icon, &r);
        std::string screen = s.screen();
        size_t at = 0;
        // A title begins at its icon's bottom edge and a cell is 16 pixels high, so bottom / 16 is
        // the title's row. An icon ending at 368 has its title in row 23, and 23 line ends are
        // passed to get there.
        for (int row = 0; row < r.bottom / 16; ++row)
            at = screen.find('\n', at) + 1;
        return screen.substr(at, screen.find('\n', at) - at);
    };
    s.then([&] {
         a = NewDoc("SONG1.SNG");
         b = NewDoc("LOWER.SNG");
         c = NewDoc(kana.c_str());
         SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         SendMessage(g_client, WM_MDIACTIVATE, c, 0);
     })
        .then([&] {
            std::string row = titleRow(a);
            // This text would appear if A's title, cut to eight characters, ran straight into B's
            // with no gap between them.
            EXPECT_EQ(row.find("SONG1.SNLOWER"), std::string::npos) << row;
            EXPECT_NE(row.find("ソングの題名です"), std::string::npos) << row; // active: whole
            SendMessage(g_client, WM_MDIACTIVATE, a, 0);
        })
        .then([&] {
            // active between the edge and its neighbour: as much as the room beside it holds,
            // never over the neighbour's title
            std::string row = titleRow(a);
            EXPECT_NE(row.find("SONG1.SN"), std::string::npos) << row;
            EXPECT_NE(row.find("LOWER.S"), std::string::npos) << row;
            EXPECT_NE(row.find("ソング"), std::string::npos) << row; // cut, first one kept
            RECT t;
            GetWindowRect(a, &t);
            // The active title is highlighted: "SONG1.SNG" stands on the caption colour.
            const std::string before = row.substr(0, row.find("SONG1"));
            // Turns a byte offset into a column by counting the bytes that begin a character.
            // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a three-byte
            // kana counts once.
            const int col =
                static_cast<int>(std::count_if(before.begin(), before.end(), [](char ch) {
                    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
                }));
            EXPECT_EQ(s.display().cells().at(col, t.bottom / 16).bg,
                      platform::display::Color::DarkBlue);
            DestroyWindow(g_frame);
        });
    s.run(MdiMain);
}

// On both displays: icon titles never overlap, the active one's neither; where nothing
// stands beside it, the active one is as wide as its text.
TEST_F(Mdi, IconTitlesKeepApartOnBothDisplays) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "cells");
        std::unique_ptr<platform::testing::Scenario> s =
            pixels ? std::make_unique<platform::testing::Scenario>(
                         platform::testing::PixelScreen{640, 480})
                   : std::make_unique<platform::testing::Scenario>();
        // Finds the title by its owner, because the order of IconTitles changes with each
        // activation. An icon without a title gives 0.
        auto titleOf = [](HWND icon) {
            for (HWND t : IconTitles())
                if (GetWindow(t, GW_OWNER) == icon)
                    return t;
            return HWND(0);
        };
        s->then([&] {
             HWND a = NewDoc("A LONG TITLE.SNG");
             HWND b = NewDoc("ANOTHER LONG ONE.SNG");
             HWND c = NewDoc("C.SNG");
             for (HWND h : {a, b, c})
                 SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             SendMessage(g_client, WM_MDIACTIVATE, c, 0);
             RECT ta, tb;
             GetWindowRect(titleOf(a), &ta);
             GetWindowRect(titleOf(b), &tb);
             RECT both;
             // With C active both titles are in their inactive form. IntersectRect returns FALSE
             // when there is no common area, so titles that just touch would pass.
             EXPECT_FALSE(IntersectRect(&both, &ta, &tb));
             SendMessage(g_client, WM_MDIACTIVATE, a, 0);
             GetWindowRect(titleOf(a), &ta);
             GetWindowRect(titleOf(b), &tb);
             EXPECT_FALSE(IntersectRect(&both, &ta, &tb));
             // Restoring B and C empties the slots beside A but also activates them. A is
             // therefore made active again before its title is measured.
             SendMessage(g_client, WM_MDIRESTORE, b, 0);
             SendMessage(g_client, WM_MDIRESTORE, c, 0);
             SendMessage(g_client, WM_MDIACTIVATE, a, 0);
             GetWindowRect(titleOf(a), &ta);
             // The text has 16 characters, and at 8 pixels each the title must be at least 128
             // pixels wide.
             EXPECT_GE(ta.right - ta.left, 16 * 8); // "A LONG TITLE.SNG" whole
         }).then([&] { DestroyWindow(g_frame); });
        s->run(MdiMain);
    }
}

// While a child is maximised its system menu is item 0 of the frame's menu and a restore item
// ends it: two items more, the program's popups one place on, graying by command unchanged;
// a restored child takes them away again, and the bar's box still opens the child's menu.
TEST_F(Mdi, AMaximisedChildsSystemMenuIsItemZeroOfTheFramesMenu) {
    platform::testing::Scenario s;
    HWND a = 0;
    s.then([&] {
         HMENU bar = GetMenu(g_frame);
         ASSERT_EQ(GetMenuItemCount(bar), 1);
         a = NewDoc("A");
         SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
         // The program's one popup plus the child's system menu in front and the restore item
         // behind makes three, which moves g_windowMenu from position 0 to 1.
         EXPECT_EQ(GetMenuItemCount(bar), 3);
         EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
         EXPECT_EQ(GetSubMenu(bar, 1), g_windowMenu);
         EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(SC_RESTORE));
         EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_POPUP);
         // The program grays its own command as before.
         EnableMenuItem(bar, 4001, MF_BYCOMMAND | MF_GRAYED);
         EXPECT_TRUE(GetMenuState(g_windowMenu, 0, MF_BYPOSITION) & MF_GRAYED);
         // Alt+- opens the child's system menu from the box at the bar's left.
         s.key(0xBD, {false, false, true}); // Alt+-
     })
        .then([&] {
            EXPECT_NE(s.screen().find("元のサイズに戻す"), std::string::npos) << s.screen();
            s.key(VK_ESCAPE);
        })
        .then([&] {
            // The Escape before closed the popup; this one leaves the bar, so that the restore
            // does not happen inside the menu loop.
            s.key(VK_ESCAPE);
            SendMessage(g_client, WM_MDIRESTORE, a, 0);
            HMENU bar = GetMenu(g_frame);
            EXPECT_EQ(GetMenuItemCount(bar), 1);
            EXPECT_EQ(GetSubMenu(bar, 0), g_windowMenu);
            // Destroying the frame's menu leaves the child's system menu whole.
            SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
            HMENU sys = GetSystemMenu(a, FALSE);
            HMENU other = CreateMenu();
            AppendMenu(other, MF_STRING, 4002, "Other");
            // The child is maximised at this point, so its two items have to move over: the old
            // bar falls from 3 to 1 and the new one grows from 1 to 3.
            SetMenu(g_frame, other);
            EXPECT_EQ(GetMenuItemCount(bar), 1) << "the old menu kept the child's items";
            EXPECT_EQ(GetMenuItemCount(other), 3);
            // DestroyMenu takes the popups of a menu with it. Had the child's system menu still
            // been item 0 of the old bar, it would be gone and the count below would be -1.
            DestroyMenu(bar);
            EXPECT_GT(GetMenuItemCount(sys), 0);
            DestroyWindow(g_frame);
        });
    s.run(MdiMain);
}

// A workspace with WS_HSCROLL and WS_VSCROLL shows a bar only while a document lies outside it;
// the bar's range reaches the farthest document, 0 being what shows, and scrolling moves the
// documents; once all lie inside, the bar goes.
TEST_F(Mdi, TheWorkspaceScrollsOverDocumentsOutsideIt) {
    // Must come before run, since FrameProc uses the style while creating the client.
    g_clientStyle = WS_CHILD | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
    platform::testing::Scenario s;
    HWND a = 0;
    // Puts range and position into one string for comparing: "0..80@0" is a range of 0 to 80 with
    // the thumb at 0.
    auto range = [](int bar) {
        int lo = 0, hi = 0;
        GetScrollRange(g_client, bar, &lo, &hi);
        return std::to_string(lo) + ".." + std::to_string(hi) + "@" +
               std::to_string(GetScrollPos(g_client, bar));
    };
    auto clientSize = [] {
        RECT r;
        GetClientRect(g_client, &r);
        return r;
    };
    s.then([&] {
         RECT frame;
         GetClientRect(g_frame, &frame);
         a = NewDoc("A");
         MoveWindow(a, 16, 16, 160, 96, TRUE);
         EXPECT_EQ(clientSize().right, frame.right) << "a bar shows with nothing outside";
         EXPECT_EQ(clientSize().bottom, frame.bottom);
         const RECT area = clientSize();
         // The left edge is 80 pixels inside and the width is 160, so 80 pixels lie outside and
         // the range becomes 0..80. The vertical extent still fits, so the height shrinks by one
         // bar and the width stays.
         MoveWindow(a, area.right - 80, 16, 160, 96, TRUE); // half outside on the right
         EXPECT_EQ(clientSize().right, frame.right) << "only the horizontal bar is needed";
         EXPECT_LT(clientSize().bottom, frame.bottom);
         EXPECT_EQ(range(SB_HORZ), "0..80@0");
         // One line moves the documents 8 pixels left, from right - 80 to right - 88. The range is
         // measured afresh from the new view, so 72 remain and the position is 0 again.
         SendMessage(g_client, WM_HSCROLL, SB_LINEDOWN, 0);
         EXPECT_EQ(RectIn(a).left, area.right - 88);
         EXPECT_EQ(range(SB_HORZ), "0..72@0");
         SendMessage(g_client, WM_HSCROLL, SB_BOTTOM, 0); // the far end: all inside
         EXPECT_EQ(RectIn(a).right, clientSize().right);
         EXPECT_EQ(clientSize().bottom, frame.bottom) << "the bar stayed";
         // A document beyond the top left makes the lower ends negative. Its right edge, -40 + 160
         // = 120, is inside the workspace, so the upper end stays 0.
         MoveWindow(a, -40, -32, 160, 96, TRUE); // beyond the top left
         EXPECT_EQ(range(SB_HORZ), "-40..0@0");
         EXPECT_EQ(range(SB_VERT), "-32..0@0");
         SendMessage(g_client, WM_VSCROLL, SB_TOP, 0);
         EXPECT_EQ(RectIn(a).top, 0);
         // A maximised document needs no bars of the workspace.
         SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
         // A still lay 40 pixels beyond the left edge before it was maximised, so the horizontal
         // bar has to go here although nothing was scrolled back.
         EXPECT_EQ(clientSize().right, frame.right);
         EXPECT_EQ(clientSize().bottom, frame.bottom);
     }).then([&] { DestroyWindow(g_frame); });
    s.run(MdiMain);
}
