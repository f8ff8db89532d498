// Message boxes through the scenario harness: answers by key for every type,
// the default caption, the owner disabled while a box is up, the stop sign in pixels.

#include "test_host.h"
#include "testing/scenario.h"

#include "display/color.h"
#include "kernel/resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test sets the globals below, queues steps on a Scenario and runs BoxMain, a small program
// whose owner window opens one message box. The owner's procedure makes the MessageBox call on
// WM_USER and keeps its return value in g_answer, so the first steps run while that call is still
// waiting. They find the box by its class, "#32770", look at it and press keys. The last step
// destroys the owner, which ends the message loop and lets run return; answers are checked after
// that.
HWND g_owner = 0;
UINT g_type = MB_OK;
const char* g_caption = nullptr;
std::string g_text = "Save the song?";
// Not a value MessageBox returns, so a box that never answered cannot match an expected ID.
int g_answer = -99;

// MessageBox returns only when the box closes, so g_answer changes then and not before. Destroying
// the owner posts the quit message that ends BoxMain's loop.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_USER:
            g_answer = MessageBox(hwnd, g_text.c_str(), g_caption, g_type);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL BoxMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "boxowner", OwnerProc))
        return -1;
    g_owner = CreateWindow("boxowner", "Owner", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                           CW_USEDEFAULT, 0, 0, 0, hInstance, nullptr);
    ShowWindow(g_owner, nCmdShow);
    // Posted, not sent: the box then opens from inside MessageLoop. A sent message would hold
    // BoxMain at this line until the box was answered.
    PostMessage(g_owner, WM_USER, 0, 0);
    return test_host::MessageLoop();
}

class MessageBoxes : public ::testing::Test {
protected:
    // The globals outlive a test, so each one starts from the same values. The table test also
    // calls this itself, once for each case.
    void SetUp() override {
        g_owner = 0;
        g_type = MB_OK;
        g_caption = nullptr;
        g_text = "Save the song?";
        g_answer = -99;
    }
};

using Press = std::function<void(platform::testing::Scenario&)>;

// Nothing is pressed yet: the key goes in when a step calls the returned function with its
// scenario.
Press Key(WORD vk) {
    return [vk](platform::testing::Scenario& s) { s.key(vk); };
}
Press Type(const char* text) {
    // Only the pointer is captured, so the text must live until the step runs; the string literals
    // in the table do.
    return [text](platform::testing::Scenario& s) { s.type(text); };
}
Press Alt(char letter) {
    return [letter](platform::testing::Scenario& s) { s.alt(letter); };
}

TEST_F(MessageBoxes, EveryTypeAnswersByKey) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<Press> keys; // all but the last leave the box up
        int expect;
    };
    // Where a case has two keys, the first must leave the box up: Escape on a box without a Cancel
    // button, or Tab, which moves from Yes to No so that Enter then answers IDNO. Upper and lower
    // case letters, typed plainly or with Alt, pick a button whatever the default is.
    const std::vector<Case> cases{
        {"ok enter", MB_OK, {Key(VK_RETURN)}, IDOK},
        {"ok esc does nothing", MB_OK, {Key(VK_ESCAPE), Key(VK_RETURN)}, IDOK},
        {"okcancel enter", MB_OKCANCEL, {Key(VK_RETURN)}, IDOK},
        {"okcancel esc", MB_OKCANCEL, {Key(VK_ESCAPE)}, IDCANCEL},
        {"okcancel default 2", MB_OKCANCEL | MB_DEFBUTTON2, {Key(VK_RETURN)}, IDCANCEL},
        {"yesno y", MB_YESNO, {Type("y")}, IDYES},
        {"yesno N", MB_YESNO, {Type("N")}, IDNO},
        {"yesno alt+y", MB_YESNO | MB_ICONQUESTION, {Alt('y')}, IDYES},
        {"yesno esc does nothing", MB_YESNO, {Key(VK_ESCAPE), Type("n")}, IDNO},
        {"yesnocancel esc", MB_YESNOCANCEL, {Key(VK_ESCAPE)}, IDCANCEL},
        {"yesnocancel default 3", MB_YESNOCANCEL | MB_DEFBUTTON3, {Key(VK_RETURN)}, IDCANCEL},
        {"yesnocancel tab enter", MB_YESNOCANCEL, {Key(VK_TAB), Key(VK_RETURN)}, IDNO},
        {"abortretryignore enter", MB_ABORTRETRYIGNORE | MB_ICONHAND, {Key(VK_RETURN)}, IDABORT},
        {"abortretryignore default 2",
         MB_ABORTRETRYIGNORE | MB_DEFBUTTON2,
         {Key(VK_RETURN)},
         IDRETRY},
        {"abortretryignore a", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {Type("a")}, IDABORT},
        {"abortretryignore R", MB_ABORTRETRYIGNORE, {Type("R")}, IDRETRY},
        {"abortretryignore alt+i", MB_ABORTRETRYIGNORE, {Alt('i')}, IDIGNORE},
        {"abortretryignore kana mu", MB_ABORTRETRYIGNORE, {Type("\xD1")}, IDIGNORE},
        {"abortretryignore kana sa", MB_ABORTRETRYIGNORE, {Type("\xBB")}, IDRETRY},
        {"retrycancel esc", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {Key(VK_ESCAPE)}, IDCANCEL},
        {"retrycancel r", MB_RETRYCANCEL, {Type("r")}, IDRETRY},
        {"system modal", MB_OK | MB_SYSTEMMODAL | MB_ICONASTERISK, {Key(VK_RETURN)}, IDOK},
    };
    for (const Case& c : cases) {
        // Puts g_answer back to -99, so that a case cannot pass on the answer left by the one
        // before it.
        SetUp();
        g_type = c.type;
        platform::testing::Scenario s;
        std::vector<bool> stillUp;
        for (size_t i = 0; i < c.keys.size(); ++i)
            s.then([&, i] {
                // Looked up before the key is pressed, so entry i tells whether the box survived
                // the i keys before it.
                stillUp.push_back(s.find("#32770") != 0);
                c.keys[i](s);
            });
        s.then([&] {
            stillUp.push_back(s.find("#32770") != 0);
            DestroyWindow(g_owner);
        });
        s.run(BoxMain);
        EXPECT_EQ(g_answer, c.expect) << c.name;
        // One true for each key and a final false. Escape then Enter on an MB_OK box gives true,
        // true, false: up at first, still up after Escape, gone after Enter.
        std::vector<bool> want(c.keys.size(), true);
        want.push_back(false);
        EXPECT_EQ(stillUp, want) << c.name;
    }
}

TEST_F(MessageBoxes, DefaultCaptionButtonsAndADisabledOwner) {
    platform::testing::Scenario s;
    g_type = MB_YESNO;
    std::string caption;
    std::string screen;
    // Both flags start as the opposite of what is expected, so a step that never ran fails the
    // test.
    bool ownerEnabledInside = true;
    bool ownerEnabledAfter = false;
    HWND activeAfter = 0;
    s.then([&] {
         HWND box = s.find("#32770");
         caption = s.text(box);
         screen = s.screen();
         // Read while the box is up; the next step reads it again once "y" has closed the box.
         ownerEnabledInside = IsWindowEnabled(g_owner) != FALSE;
         s.type("y");
     }).then([&] {
        ownerEnabledAfter = IsWindowEnabled(g_owner) != FALSE;
        activeAfter = GetActiveWindow();
        DestroyWindow(g_owner);
    });
    s.run(BoxMain);
    EXPECT_EQ(caption, "\x83\x47\x83\x89\x81\x5B"); // エラー
    EXPECT_NE(screen.find("はい(Y)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("いいえ(N)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Save the song?"), std::string::npos) << screen;
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(ownerEnabledAfter);
    // Only handle values are compared: the window is destroyed by now, but g_owner still holds its
    // handle.
    EXPECT_EQ(activeAfter, g_owner);
    EXPECT_EQ(g_answer, IDYES);
}

TEST_F(MessageBoxes, LongTextWrapsWithinTwoThirdsOfTheScreen) {
    platform::testing::Scenario s;
    g_caption = "Note";
    g_text.clear();
    // Ten words of 6 characters and twenty of 7, spaces included, make 200 characters. At 8 pixels
    // each that is 1600 pixels, far wider than the screen, so the text has to wrap.
    for (int i = 0; i < 30; ++i)
        g_text += "word" + std::to_string(i) + " ";
    RECT box{};
    std::string screen;
    s.then([&] {
         GetWindowRect(s.find("#32770"), &box);
         screen = s.screen();
         s.key(VK_RETURN);
     }).then([&] { DestroyWindow(g_owner); });
    s.run(BoxMain);
    int screenW = 80 * 8;
    // 640 * 2 / 3 is 426 in whole numbers, and four cells for the borders and margins bring the
    // limit to 458 pixels.
    EXPECT_LE(box.right - box.left, screenW * 2 / 3 + 4 * 8);
    EXPECT_GE(box.bottom - box.top, 5 * 16) << "several lines of text";
    // The first and the last word must both show, so the text is cut at neither end.
    EXPECT_NE(screen.find("word0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("word29"), std::string::npos) << screen;
    // Centred on the screen.
    EXPECT_LE(std::abs((box.left + box.right) / 2 - screenW / 2), 8);
}

// Where on the screen the box shows the icon's picture: the top left of the one place in
// the rectangle where every opaque pixel of the picture is on the screen; nullopt when
// there is none.
std::optional<POINT> FindPicture(const platform::display::PixelSurface& screen, const RECT& in,
                                 const platform::resources::IconImage& icon) {
    // Tries positions row by row and returns the first that fits. The <= lets the picture touch
    // the right and bottom edges of the rectangle, which are exclusive.
    for (int y = in.top; y + icon.height <= in.bottom; ++y)
        for (int x = in.left; x + icon.width <= in.right; ++x) {
            bool all = true;
            // Stops at the first pixel that differs. Pixels are stored row by row: with a width of
            // 32, i = 33 is column 1 of row 1.
            for (int i = 0; all && i < icon.width * icon.height; ++i) {
                auto at = static_cast<std::size_t>(i);
                // A transparent pixel matches whatever is on the screen, since the box's
                // background shows through there.
                all = icon.transparent[at] ||
                      screen.at(x + i % icon.width, y + i / icon.width) ==
                          static_cast<platform::display::Color>(icon.pixels[at]);
            }
            if (all)
                return POINT{x, y};
        }
    return std::nullopt;
}

// On the pixel display MB_ICONSTOP shows Windows 3.0's stop sign, the system's icon
// resource: a red octagon with a white edge inside its black outline.
TEST_F(MessageBoxes, TheStopIconIsTheStopSignInPixels) {
    using platform::display::Color;
    // The expected picture comes from the icon resource itself. IDI_HAND is the icon that
    // MB_ICONSTOP, another name for MB_ICONHAND, asks for.
    const platform::resources::IconImage* stop =
        platform::resources::FindIcon(LoadIcon(0, IDI_HAND));
    ASSERT_NE(stop, nullptr);
    g_type = MB_OK | MB_ICONSTOP;
    platform::testing::Scenario s(platform::testing::PixelScreen{640, 480});
    s.then([&] {
        HWND box = s.find("#32770");
        ASSERT_NE(box, 0);
        RECT r;
        GetWindowRect(box, &r);
        const auto& screen = s.pixelDisplay().pixels();
        std::optional<POINT> at = FindPicture(screen, r, *stop);
        // Must hold before at is dereferenced below.
        ASSERT_TRUE(at);
        // Offsets count from the picture's top left corner as found on the screen, so the checks
        // do not depend on where the box puts its icon.
        auto pixel = [&](int x, int y) { return screen.at(at->x + x, at->y + y); };
        EXPECT_EQ(pixel(15, 6), Color::Red);
        EXPECT_EQ(pixel(25, 25), Color::Red);
        EXPECT_EQ(pixel(15, 1), Color::White); // the edge, top and left
        EXPECT_EQ(pixel(1, 15), Color::White);
        EXPECT_EQ(pixel(15, 0), Color::Black);
        EXPECT_EQ(pixel(5, 12), Color::White); // "STOP"
        s.key(VK_RETURN);
    });
    s.then([&] { DestroyWindow(g_owner); });
    s.run(BoxMain);
    EXPECT_EQ(g_answer, IDOK);
}

} // namespace
