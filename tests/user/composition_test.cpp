// What an input method composes, in the window: drawn at the caret in the edit that has the
// focus, underlined, with the caret at the input method's cursor, clipped to the edit, and
// never part of the text until it is typed.
#include "test_host.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <string>

using platform::display::Color;
using platform::testing::PixelScreen;
using platform::testing::Scenario;

namespace {

const std::string kKyou = "\x8d\xa1\x93\xfa"; // 今日, two double-byte characters

struct Field {
    RECT r; // the edit on the screen
    int ink(const Scenario& s, int x0, int x1) const {
        int n = 0;
        const auto& px = s.pixelDisplay().pixels();
        for (int y = r.top; y < r.top + 15; ++y)
            for (int x = x0; x < x1; ++x)
                n += px.at(x, y) == Color::Black;
        return n;
    }
    bool underlined(const Scenario& s, int x0, int x1) const {
        const auto& px = s.pixelDisplay().pixels();
        for (int x = x0; x < x1; ++x)
            if (px.at(x, r.top + 15) != Color::Black)
                return false;
        return true;
    }
    // The column where the shown screen differs from what was drawn: the caret.
    int caretX(const Scenario& s) const {
        for (int x = r.left; x < r.right + 1; ++x)
            if (s.pixelDisplay().shownAt(x, r.top + 8) !=
                s.pixelDisplay().pixels().at(x, r.top + 8))
                return x;
        return -1;
    }
};

std::string Text(HWND edit) {
    char buf[64] = {};
    GetWindowText(edit, buf, sizeof buf);
    return buf;
}

} // namespace

TEST(Composition, DrawnAtTheCaretUnderlinedWithItsOwnCaret) {
    Scenario s(PixelScreen{640, 400});
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 400, 200}};
    HWND edit = 0;
    Field f{};
    int left = 0; // where the composition starts: after "ab"
    s.then([&] {
         edit = CreateWindow("edit", "ab", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 16, 32, 96, 16,
                             test_host::g_main, 0, 0, nullptr);
         SetFocus(edit);
         SendMessage(edit, EM_SETSEL, 0, MAKELONG(2, 2));
     })
        .then([&] {
            GetWindowRect(edit, &f.r);
            left = f.r.left + 16;
            EXPECT_EQ(f.ink(s, left, left + 32), 0);
            EXPECT_EQ(f.caretX(s), left);
            s.compose(kKyou, 2); // the input method's cursor after 今
        })
        .then([&] {
            EXPECT_GT(f.ink(s, left, left + 16), 20) << "今";
            EXPECT_GT(f.ink(s, left + 16, left + 32), 20) << "日";
            EXPECT_TRUE(f.underlined(s, left, left + 32));
            EXPECT_FALSE(f.underlined(s, f.r.left, left)) << "the text is not underlined";
            EXPECT_EQ(f.caretX(s), left + 16);
            EXPECT_EQ(Text(edit), "ab") << "composed is not typed";
            // A composition longer than the field stays inside it.
            std::string many;
            for (int i = 0; i < 20; ++i)
                many += "\x82\xa0"; // あ
            s.compose(many, 0);
        })
        .then([&] {
            EXPECT_EQ(f.ink(s, f.r.right, f.r.right + 64), 0);
            EXPECT_EQ(f.caretX(s), left);
            // Typed: the composition ends, its text comes as typed text.
            s.compose("", 0);
            s.type(kKyou);
        })
        .then([&] {
            EXPECT_EQ(Text(edit), "ab" + kKyou);
            EXPECT_FALSE(f.underlined(s, left, left + 32));
            EXPECT_EQ(f.caretX(s), left + 32);
            // An edit that loses the focus shows the composition no more.
            s.compose(kKyou, 4);
        })
        .then([&] {
            EXPECT_TRUE(f.underlined(s, left + 32, left + 64));
            SetFocus(test_host::g_main);
        })
        .then([&] {
            EXPECT_FALSE(f.underlined(s, left + 32, left + 64));
            DestroyWindow(test_host::g_main);
        });
    s.run(test_host::Run);
}
