// The program's screen as a user sees it in the terminal: every piece drawn where it
// belongs, nothing stale left behind.

#include "app_test_support.h"

#include "dorvu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <utility>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;

std::string U8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

std::string Row(const std::string& screen, int row) {
    size_t at = 0;
    for (int r = 0; r < row && at != std::string::npos; ++r)
        at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

void CloseProgram(Scenario& s) {
    s.key(VK_F4, app_test::kAlt);
}

} // namespace

// At 40 x 12 the document is narrower than its editor: the editor stays inside the
// document's client area, its scroll bar and bottom border are whole.
TEST(Screen, AChildIsClippedToItsParentsClientArea) {
    Scenario s(40, 12);
    s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
    // (Kept out of the test macros, whose texts are narrow literals.)
    const std::string scrollBar = U8(u8"║◄█░░░░░░░░░░░░░░░░░░░░░░► ║");
    const std::string border = U8(u8"╚══════════════════════════╝");
    s.then([&] {
         const std::string screen = s.screen();
         // (The workspace shows no bars of its own while the document lies inside it.)
         EXPECT_NE(Row(screen, 7).find(scrollBar), std::string::npos) << screen;
         EXPECT_NE(Row(screen, 8).find(border), std::string::npos) << screen;
     }).then([&] { CloseProgram(s); });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}

// A maximised document's boxes take room in the menu bar: the bar takes another line
// rather than lose its last menu.
TEST(Screen, TheMenuBarOfAMaximisedDocumentWrapsRatherThanLosesAMenu) {
    Scenario s(45, 14);
    s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
    s.then([&] {
         EXPECT_TRUE(app_test::Shows(s, u8"ヘルプ(H)"));
         SendMessage(g_hwndClient, WM_MDIMAXIMIZE, g_hwndActiveDoc, 0);
     }).then([&] {
        EXPECT_TRUE(app_test::Shows(s, u8"ヘルプ(H)")) << s.screen();
        CloseProgram(s);
    });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}

// Walking from menu to menu leaves nothing of the menus left behind: the Window menu
// reached from File by Right, Right, Left looks as when opened directly.
TEST(Screen, AMenuReachedByWalkingLooksAsOpenedDirectly) {
    std::string walked, direct;
    for (bool walk : {true, false}) {
        Scenario s(60, 16);
        s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
        s.then([&] {
             if (walk) {
                 s.alt('F');
             } else {
                 s.alt('W');
             }
         })
            .then([&] {
                if (walk) {
                    s.key(VK_RIGHT);
                    s.key(VK_RIGHT);
                    s.key(VK_LEFT);
                }
            })
            .then([&] {
                (walk ? walked : direct) = s.screen();
                s.key(VK_ESCAPE);
                s.key(VK_ESCAPE);
            })
            .then([&] { CloseProgram(s); });
        EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
    }
    EXPECT_EQ(walked, direct);
}

// A message box over the save-as dialog leaves nothing behind when it closes: the screen
// is as it was before it opened, at any size of the screen.
TEST(Screen, AMessageBoxLeavesNoPieceBehind) {
    const std::pair<int, int> sizes[] = {{40, 12}, {50, 16}, {60, 20}, {80, 25}, {120, 36}};
    for (auto [cols, rows] : sizes) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        Scenario s(cols, rows);
        s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
        std::string before;
        s.then([&] {
             s.alt('f');
             s.type("a");
         })
            .then([&] {
                s.key(VK_END);
                s.key(VK_HOME, app_test::kShift);
                s.type("*.SNG");
            })
            .then([&] {
                before = s.screen();
                s.key(VK_RETURN); // wildcards are refused in a message box
            })
            .then([&] {
                EXPECT_NE(s.screen(), before) << "no message box";
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_EQ(s.screen(), before);
                s.key(VK_ESCAPE);
            })
            .then([&] { CloseProgram(s); });
        EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
    }
}

// A minimised frame leaves the desktop painted, nothing of the frame behind.
TEST(Screen, MinimisingTheFramePaintsTheDesktop) {
    Scenario s(40, 12);
    s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
    const std::string edge = U8(u8"║");
    s.then([&] { SendMessage(g_hwndFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0); })
        .then([&] {
            EXPECT_TRUE(IsIconic(g_hwndFrame));
            EXPECT_EQ(s.screen().find(edge), std::string::npos) << s.screen();
            const auto& cells = s.display().cells();
            for (int row : {0, 5})
                for (int col : {0, 20, 39})
                    EXPECT_EQ(cells.at(col, row).bg, platform::display::Color::DarkCyan)
                        << col << "," << row;
            SendMessage(g_hwndFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
        })
        .then([&] { CloseProgram(s); });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}

// The screen follows the terminal's size: shrunk, the workspace keeps its scroll bars in
// front of the document; grown by a column, no old frame edge stays beside the new.
TEST(Screen, AResizedScreenKeepsItsScrollBarsAndLeavesNoOldEdge) {
    Scenario s(60, 16);
    s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
    const std::string up = U8(u8"▲║"), down = U8(u8"▼║"), left = U8(u8"║◄█░");
    const std::string twoEdges = U8(u8"║║");
    s.then([&] { s.resize(40 * 8, 12 * 16); })
        .then([&] {
            const std::string screen = s.screen();
            EXPECT_EQ(Row(screen, 3).substr(Row(screen, 3).size() - up.size()), up) << screen;
            EXPECT_EQ(Row(screen, 9).substr(Row(screen, 9).size() - down.size()), down) << screen;
            EXPECT_EQ(Row(screen, 10).substr(0, left.size()), left) << screen;
            s.resize(41 * 8, 12 * 16);
        })
        .then([&] {
            const std::string screen = s.screen();
            for (int row = 3; row < 11; ++row) {
                const std::string line = Row(screen, row);
                EXPECT_NE(line.substr(line.size() - twoEdges.size()), twoEdges) << screen;
            }
            CloseProgram(s);
        });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}

// Maximising a document from its system menu leaves nothing of the menu behind: the
// maximised document's scroll bars are drawn where the menu was.
TEST(Screen, MaximisingFromTheSystemMenuLeavesNothingOfTheMenu) {
    Scenario s(50, 14);
    s.writeFile("SONG1.SNG", app_test::Song("MYSONG"));
    const std::string corner = U8(u8"└"), bar = U8(u8"║◄█░░░░░░░░░░");
    s.then([&] { s.key(0xBD, app_test::kAlt); }) // Alt+-
        .then([&] { s.type("x"); })
        .then([&] {
            EXPECT_TRUE(IsZoomed(g_hwndActiveDoc));
            const std::string screen = s.screen();
            EXPECT_EQ(screen.find(corner), std::string::npos) << screen;
            EXPECT_EQ(Row(screen, 12).substr(0, bar.size()), bar) << screen;
            CloseProgram(s);
        });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}

namespace {

// The cells of a window's rectangle on the screen whose colour is not `ground`.
int CellsNotOf(const Scenario& s, HWND hwnd, platform::display::Color ground) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const auto& cells = s.display().cells();
    int count = 0;
    for (int row = r.top / 16; row < (r.bottom + 15) / 16; ++row)
        for (int col = r.left / 8; col < (r.right + 7) / 8; ++col)
            if (cells.at(col, row).shownBg() != ground)
                ++count;
    return count;
}

} // namespace

// The About box in the terminal: its icon shows (in more than one cell, on no line of
// text), and each line stands in the middle of the box, as many cells from either side.
TEST(Screen, TheAboutBoxShowsItsIconAndCentresItsLines) {
    Scenario s(80, 24);
    s.then([&] {
         s.alt('h');
         s.type("a");
     })
        .then([&] {
            HWND about = s.find("#32770", "Dorvuについて");
            ASSERT_TRUE(about);
            RECT box;
            GetWindowRect(about, &box);
            const int left = box.left / 8;
            const int right = box.right / 8 - 1; // the frame's columns
            int lines = 0;
            for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                const LONG kind = GetWindowLong(c, GWL_STYLE) & 0x0F;
                if (kind == SS_ICON) {
                    EXPECT_GT(CellsNotOf(s, c, platform::display::Color::White), 1) << s.screen();
                    continue;
                }
                char cls[16];
                GetClassName(c, cls, sizeof cls);
                if (lstrcmpi(cls, "static") != 0 || kind != SS_CENTER)
                    continue;
                std::string text = s.text(c);
                RECT r;
                GetWindowRect(c, &r);
                std::string row = Row(s.screen(), (r.top + 15) / 16); // text starts on a whole cell
                size_t at = row.find(text);
                ASSERT_NE(at, std::string::npos) << text << "\n" << s.screen();
                // columns: the row's cells before the text (all one cell wide up to it)
                int col = 0;
                for (size_t i = 0; i < at; ++i)
                    col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
                int before = col - left - 1;
                int after = right - (col + static_cast<int>(text.size()));
                EXPECT_LE(std::abs(before - after), 1) << text << "\n" << s.screen();
                ++lines;
            }
            EXPECT_EQ(lines, 4);
            s.key(VK_RETURN);
        })
        .then([&] { CloseProgram(s); });
    EXPECT_EQ(s.run(WinMain), 0);
}

// Minimised documents in the terminal: each icon shows in more than one cell, and after
// Arrange Icons no title lies over another, whichever icon is active.
TEST(Screen, IconsShowAndTheirTitlesNeverOverlap) {
    Scenario s(80, 24);
    const std::vector<std::string> names = {"S08.SNG", "09.SNG", "S10.SNG", "LONGNAME.SNG"};
    for (const std::string& n : names)
        s.writeFile(n, app_test::Song("X"));
    auto documents = [] {
        std::vector<HWND> docs;
        for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (!GetWindow(w, GW_OWNER))
                docs.push_back(w);
        return docs;
    };
    for (size_t i = 1; i < names.size(); ++i) {
        s.then([&s] {
             s.alt('f');
             s.type("o");
         }).then([&s, &names, i] {
            s.alt('n');
            app_test::Retype(s, names[i]);
            s.key(VK_RETURN);
        });
    }
    s.then([&] {
         std::vector<HWND> docs = documents();
         ASSERT_EQ(docs.size(), names.size());
         for (HWND d : docs)
             SendMessage(d, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         s.alt('w');
         s.type("i");
     }).then([&] {
        std::vector<HWND> docs = documents();
        for (HWND active : docs) {
            SendMessage(g_hwndClient, WM_MDIACTIVATE, active, 0);
            std::vector<RECT> titles;
            for (HWND d : docs) {
                ASSERT_TRUE(IsIconic(d));
                EXPECT_GT(CellsNotOf(s, d, platform::display::Color::White), 1) << s.screen();
                for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                    if (GetWindow(w, GW_OWNER) == d && IsWindowVisible(w)) {
                        RECT r;
                        GetWindowRect(w, &r);
                        titles.push_back(r);
                    }
            }
            ASSERT_EQ(titles.size(), docs.size());
            for (size_t a = 0; a < titles.size(); ++a)
                for (size_t b = a + 1; b < titles.size(); ++b) {
                    RECT both;
                    EXPECT_FALSE(IntersectRect(&both, &titles[a], &titles[b]))
                        << s.text(active) << "\n"
                        << s.screen();
                }
        }
        CloseProgram(s);
    });
    EXPECT_EQ(s.run(WinMain, "S08.SNG"), 0);
}
