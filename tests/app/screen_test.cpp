// The program's screen as a user sees it in the terminal: every piece drawn where it
// belongs, nothing stale left behind.

#include "app_test_support.h"

#include "dorvu.h"

#include <gtest/gtest.h>

#include <string>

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
    const std::string scrollBar = U8(u8"║◄█░░░░░░░░░░░░░░░░░░░░░► ║");
    const std::string border = U8(u8"╚═════════════════════════╝");
    s.then([&] {
         const std::string screen = s.screen();
         EXPECT_NE(Row(screen, 6).find(scrollBar), std::string::npos) << screen;
         EXPECT_NE(Row(screen, 7).find(border), std::string::npos) << screen;
     }).then([&] { CloseProgram(s); });
    EXPECT_EQ(s.run(WinMain, "SONG1.SNG"), 0);
}
