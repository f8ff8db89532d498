// The program's screen as a user sees it in the terminal: every piece drawn where it
// belongs, nothing stale left behind.

#include "app_test_support.h"

#include "dorvu.h"

#include <gtest/gtest.h>

#include <string>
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
