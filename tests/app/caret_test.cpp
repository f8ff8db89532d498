// The caret: one, in the window that has the focus, hidden while a menu is open and on an
// icon, never outside its window; in the window display it blinks.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::PixelScreen;
using platform::testing::Scenario;
using namespace app_test;

class Caret : public ::testing::TestWithParam<bool> {};

const platform::display::MemoryDisplay& Shown(const Scenario& s, bool pixels) {
    if (pixels)
        return s.pixelDisplay();
    return s.display();
}

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

TEST_P(Caret, ShowsOnlyWhereTheFocusIsAndIsSeen) {
    const bool pixels = GetParam();
    std::unique_ptr<Scenario> owned =
        pixels ? std::make_unique<Scenario>(PixelScreen{}) : std::make_unique<Scenario>();
    Scenario& s = *owned;
    s.writeFile("SONG1.SNG", Song("FIRST"));
    HWND doc = 0;
    s.then([&] {
         doc = GetParent(GetFocus());
         EXPECT_TRUE(Shown(s, pixels).caretVisible());
         s.alt('f');
     })
        .then([&] {
            EXPECT_FALSE(Shown(s, pixels).caretVisible()) << "the caret shows over a menu";
            s.key(VK_ESCAPE);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_TRUE(Shown(s, pixels).caretVisible());
            if (pixels) {
                s.passTime(GetCaretBlinkTime());
            }
        })
        .then([&] {
            // It blinks in the window; the terminal's own cursor blinks by itself.
            EXPECT_EQ(Shown(s, pixels).caretVisible(), !pixels);
            if (pixels) {
                s.passTime(GetCaretBlinkTime());
            }
        })
        .then([&] {
            EXPECT_TRUE(Shown(s, pixels).caretVisible());
            // A narrow document: the caret never shows outside it.
            MoveWindow(doc, 0, 0, 96, 96, TRUE);
            s.key(VK_END);
        })
        .then([&] {
            RECT client;
            GetClientRect(doc, &client);
            POINT o{0, 0};
            ClientToScreen(doc, &o);
            OffsetRect(&client, o.x, o.y);
            if (Shown(s, pixels).caretVisible()) {
                EXPECT_TRUE(Inside(client, Shown(s, pixels).caretPos())) << s.screen();
            }
            ShowWindow(doc, SW_MINIMIZE);
        })
        .then([&] {
            EXPECT_FALSE(Shown(s, pixels).caretVisible()) << "the caret shows on an icon";
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
}

INSTANTIATE_TEST_SUITE_P(Displays, Caret, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pixels" : "Cells"; });

} // namespace
