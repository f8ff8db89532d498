/*
 * Runs the program once on a song named in lower case on the command line and prints the screen
 * before and after Alt+F; nothing is asserted about what the screens show.
 */
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

TEST(AppSmoke, OpensTheCommandLineSong) {
    platform::testing::Scenario s(100, 30);
    std::string image(25, 'h');
    image += "MY SONG\r\n";
    image += std::string(200, 'x');
    s.writeFile("SONG1.SNG", image);
    s.then([&] { std::printf("%s\n", s.screen().c_str()); })
        .then([&] { s.alt('f'); })
        .then([&] { std::printf("%s\n", s.screen().c_str()); s.key(VK_ESCAPE); s.key(VK_ESCAPE); })
        .then([&] { s.key(VK_F4, {false, false, true}); });
    s.run(WinMain, "song1.sng");
}
