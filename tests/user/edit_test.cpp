// The single-line edit control: CP932 text that is never split inside a
// double-byte character, driven by real keys, typed text, clicks and the clipboard.

#include "test_host.h"
#include "testing/scenario.h"
#include "user/edit_line.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::Scenario;
namespace edit = platform::user::edit;

// "A", "ソ" (83 5C, its trail byte is a backslash), "B".
const std::string kSo = "\x83\x5C";
// Four bytes with character boundaries at 0, 1, 3 and 4. Offset 2 lies inside ソ, which makes it
// the test position for rounding.
const std::string kASoB = "A" + kSo + "B";

// Passed to CreateWindow in the menu argument, which for a child window is its id, and compared
// with wParam when WM_COMMAND arrives.
constexpr WORD kEditId = 3244;

// HostMain has the fixed signature of a Windows main function, so the style and width of the
// control reach it through these globals. RunEdit sets them before every run.
DWORD g_style = 0;
int g_width = 160;
HWND g_host = 0;
HWND g_edit = 0;
// Notification codes from the edit control in order of arrival. Tests clear it in the middle of a
// run to look at just what follows.
std::vector<WORD> g_notes;

// The host's window procedure. It records what the edit control reports, and ends the message loop
// when the window is destroyed.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            // In this 16-bit layout wParam is the control id, while lParam carries the control's
            // handle in its low word and the notification code in its high word.
            if (wParam == kEditId && static_cast<HWND>(LOWORD(lParam)) == g_edit)
                g_notes.push_back(HIWORD(lParam));
            return 0;
        case WM_DESTROY:
            // The last step of RunEdit destroys the host. Without this message the loop would go
            // on and the run would not return.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Creates the host with the edit control as its child and runs the message loop. The negative
// results for a failed setup make the check for 0 in RunEdit fail.
int PASCAL HostMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "edithost", HostProc))
        return -1;
    g_host = CreateWindow("edithost", "host", WS_OVERLAPPED | WS_CAPTION, 0, 0, 480, 160, 0, 0,
                          hInstance, nullptr);
    g_edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | g_style, 16, 32, g_width,
                          24, g_host, static_cast<HMENU>(kEditId), hInstance, nullptr);
    if (!g_host || !g_edit)
        return -2;
    ShowWindow(g_host, nCmdShow);
    UpdateWindow(g_host);
    SetFocus(g_edit);
    // Comes after SetFocus, so that notes sent during the setup, such as EN_SETFOCUS, do not show
    // up in the lists the tests compare.
    g_notes.clear();
    return test_host::MessageLoop();
}

using Step = std::function<void(Scenario&)>;

// Runs the host with an edit control of that style and width; the steps run in
// turn (input queued in one is delivered before the next), then the host ends.
void RunEdit(DWORD style, int width, const std::vector<Step>& steps) {
    // Must be set before run, since HostMain reads both when it creates the control.
    g_style = style;
    g_width = width;
    Scenario s;
    // The step is copied into the closure, while the scenario is captured by reference: it lives
    // in this function until run has returned.
    for (const Step& step : steps)
        s.then([&s, step] { step(s); });
    s.then([] { DestroyWindow(g_host); });
    // A failed ASSERT leaves just this function. The calling test carries on, for instance with
    // its next case.
    ASSERT_EQ(s.run(HostMain), 0);
}

// The control's text as a string, up to 511 bytes. The length comes from the returned count and
// not from a search for the terminator.
std::string Text() {
    char buf[512] = {};
    int n = GetWindowText(g_edit, buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

// EM_GETSEL packs both ends into one value, start in the low word and end in the high word. The
// smaller offset comes first, even when the selection was made from right to left.
std::pair<int, int> Sel() {
    DWORD r = static_cast<DWORD>(SendMessage(g_edit, EM_GETSEL, 0, 0));
    return {LOWORD(r), HIWORD(r)};
}

// The 16-bit form of EM_SETSEL has both offsets in lParam. An end of -1 becomes FFFF there, which
// selects up to the end of the text.
void Select(int start, int end) {
    SendMessage(g_edit, EM_SETSEL, 0, MAKELONG(start, end));
}

// Counts how often a code was noted since g_notes was last cleared; each comparison adds 0 or 1.
int Count(WORD code) {
    int n = 0;
    for (WORD c : g_notes)
        n += c == code;
    return n;
}

// The three flags are shift, ctrl and alt, in that order.
constexpr platform::display::Modifiers kShift{true, false, false};
constexpr platform::display::Modifiers kCtrl{false, true, false};
constexpr platform::display::Modifiers kCtrlShift{true, true, false};
// Words start at bytes 0, 3, 6 and 9. The comma at byte 5 is a stop of its own, whereas the blanks
// at 2 and 8 are skipped over.
const std::string kWords = "ab cd,ef \x83\x5c\x83\x93";

TEST(EditLine, BoundariesNeverSplitADoubleByteCharacter) {
    // A lead byte followed by a byte that cannot trail stands alone.
    const std::string lone = "a\x83 ";
    // An offset inside a character counts as the start of that character. For pos 2 in "AソB" floor
    // is 1 and ceil is 3; next and prev go on from 1, giving 3 and 0. Offsets outside the text are
    // first brought to its ends, so 9 acts like 4 and -5 like 0.
    struct Case {
        std::string text;
        int pos;
        int floor, ceil, next, prev;
    } cases[] = {
        {kASoB, 0, 0, 0, 1, 0},     {kASoB, 1, 1, 1, 3, 0},
        {kASoB, 2, 1, 3, 3, 0},     {kASoB, 3, 3, 3, 4, 1},
        {kASoB, 4, 4, 4, 4, 3},     {kASoB, 9, 4, 4, 4, 3},
        {kASoB, -5, 0, 0, 1, 0},    {lone, 2, 2, 2, 3, 1},
        {kSo + kSo, 3, 2, 4, 4, 0}, {std::string(1, '\x83'), 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The table rows have no names, so a failure is told apart by offset and text length.
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " in " << c.text.size() << " bytes");
        EXPECT_EQ(edit::FloorBoundary(c.text, c.pos), c.floor);
        EXPECT_EQ(edit::CeilBoundary(c.text, c.pos), c.ceil);
        EXPECT_EQ(edit::NextBoundary(c.text, c.pos), c.next);
        EXPECT_EQ(edit::PrevBoundary(c.text, c.pos), c.prev);
    }
    // Width is 8 pixels a byte, whether or not the bytes pair up: four bytes make 32, three make
    // 24.
    EXPECT_EQ(edit::PixelWidth(kASoB), 32);
    EXPECT_EQ(edit::PixelWidth(lone), 24);
    EXPECT_EQ(edit::PixelWidth("\xB1\xB2"), 16); // half-width kana are single bytes
    // A pixel goes to the nearer edge of the character under it. "A" covers 0 to 7, so 3 gives
    // offset 0; ソ covers 8 to 23, so 12 gives its start at 1 and 17 its end at 3. Beyond the text
    // the answer is its end.
    EXPECT_EQ(edit::BoundaryAtPixel(kASoB, 3), 0);
    EXPECT_EQ(edit::BoundaryAtPixel(kASoB, 12), 1);
    EXPECT_EQ(edit::BoundaryAtPixel(kASoB, 17), 3); // past the middle of ソ
    EXPECT_EQ(edit::BoundaryAtPixel(kASoB, 500), 4);
}

TEST(EditLine, InputIsCutToTheFirstLineAndToWholeCharacters) {
    // The cut comes at the first control character, so a tab ends the text just as a line break
    // does.
    EXPECT_EQ(edit::FirstLine("one\r\ntwo"), "one");
    EXPECT_EQ(edit::FirstLine("tab\there"), "tab");
    EXPECT_EQ(edit::FirstLine("ab" + kSo + "\x83"), "ab" + kSo); // a lead byte without trail
    EXPECT_EQ(edit::FirstLine(""), "");
    // Two bytes would take in the lead byte of ソ without its trail byte, so the result is one byte
    // shorter than allowed.
    EXPECT_EQ(edit::FitBytes(kASoB, 2), "A");
    EXPECT_EQ(edit::FitBytes(kASoB, 3), "A" + kSo);
    EXPECT_EQ(edit::FitBytes(kASoB, 0), "");
    EXPECT_EQ(edit::FitBytes(kASoB, 100), kASoB);
}

// One input of a key case: a key with modifiers, or typed text.
struct Input {
    // Left at 0 for typed text; the steps look at typed to tell the two kinds apart.
    WORD vk = 0;
    platform::display::Modifiers mods{};
    std::string typed;
};
Input Key(WORD vk, platform::display::Modifiers mods = {}) {
    return Input{vk, mods, {}};
}
// The text must not be empty, or the step would take this for a key press with code 0.
Input Typed(std::string text) {
    return Input{0, {}, std::move(text)};
}

// Every case runs in a new host in three steps: set text and selection, queue the input, check the
// result. The check needs its own step because queued input is delivered after the step that
// queued it.
TEST(EditControl, KeysMoveEditAndSelectByWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        int selStart, selEnd; // before the keys
        // A lead byte waits for its trail byte and is not in the text until then. Typing 83 and
        // then Backspace after "AB" drops the waiting byte and deletes the B, leaving "A"; 83
        // followed by a blank leaves just the blank.
        std::vector<Input> keys;
        std::string expect;
        // In ascending order whichever end the caret is on: two steps left with shift from offset
        // 4 are expected as 1 and 4.
        int expectStart, expectEnd;
    } cases[] = {
        {"left skips the trail byte", kASoB, 3, 3, {Key(VK_LEFT)}, kASoB, 1, 1},
        {"right skips the trail byte", kASoB, 1, 1, {Key(VK_RIGHT)}, kASoB, 3, 3},
        {"left at the start stays", kASoB, 0, 0, {Key(VK_LEFT)}, kASoB, 0, 0},
        {"right at the end stays", kASoB, 4, 4, {Key(VK_RIGHT)}, kASoB, 4, 4},
        {"backspace removes both bytes", kASoB, 3, 3, {Key(VK_BACK)}, "AB", 1, 1},
        {"delete removes both bytes", kASoB, 1, 1, {Key(VK_DELETE)}, "AB", 1, 1},
        {"backspace at the start does nothing", kASoB, 0, 0, {Key(VK_BACK)}, kASoB, 0, 0},
        {"delete at the end does nothing", kASoB, 4, 4, {Key(VK_DELETE)}, kASoB, 4, 4},
        {"shift right selects the character", kASoB, 1, 1, {Key(VK_RIGHT, kShift)}, kASoB, 1, 3},
        {"shift left twice",
         kASoB,
         4,
         4,
         {Key(VK_LEFT, kShift), Key(VK_LEFT, kShift)},
         kASoB,
         1,
         4},
        {"shift home", kASoB, 3, 3, {Key(VK_HOME, kShift)}, kASoB, 0, 3},
        {"home then shift end", kASoB, 2, 2, {Key(VK_HOME), Key(VK_END, kShift)}, kASoB, 0, 4},
        {"left collapses a selection", kASoB, 1, 4, {Key(VK_LEFT)}, kASoB, 1, 1},
        {"right collapses a selection", kASoB, 0, 3, {Key(VK_RIGHT)}, kASoB, 3, 3},
        {"delete removes the selection", kASoB, 0, 3, {Key(VK_DELETE)}, "B", 0, 0},
        {"typing replaces the selection", kASoB, 1, 3, {Typed("xy")}, "AxyB", 3, 3},
        {"typed lead and trail make one character", "AB", 1, 1, {Typed(kSo)}, kASoB, 3, 3},
        {"a trail that is a letter", "", 0, 0, {Typed("\x83\x41")}, "\x83\x41", 2, 2},
        {"a lead byte then backspace", "AB", 2, 2, {Typed("\x83"), Key(VK_BACK)}, "A", 1, 1},
        {"a lead byte then a byte that cannot trail", "", 0, 0, {Typed("\x83 ")}, " ", 1, 1},
        {"enter, tab and escape are not text",
         "A",
         1,
         1,
         {Key(VK_RETURN), Key(VK_TAB), Key(VK_ESCAPE)},
         "A",
         1,
         1},
        {"letters by key", "", 0, 0, {Key('A'), Key('B', kShift), Key('1')}, "aB1", 3, 3},
        // Words: "ab cd,ef ソン" (ソン is bytes 9 to 13).
        {"ctrl right to the next word", kWords, 0, 0, {Key(VK_RIGHT, kCtrl)}, kWords, 3, 3},
        {"ctrl right stops at a mark", kWords, 3, 3, {Key(VK_RIGHT, kCtrl)}, kWords, 5, 5},
        {"ctrl right to double-byte words", kWords, 6, 6, {Key(VK_RIGHT, kCtrl)}, kWords, 9, 9},
        {"ctrl right to the end", kWords, 9, 9, {Key(VK_RIGHT, kCtrl)}, kWords, 13, 13},
        {"ctrl left to the word start", kWords, 13, 13, {Key(VK_LEFT, kCtrl)}, kWords, 9, 9},
        {"ctrl left over blanks", kWords, 9, 9, {Key(VK_LEFT, kCtrl)}, kWords, 6, 6},
        {"ctrl left to the start", kWords, 2, 2, {Key(VK_LEFT, kCtrl)}, kWords, 0, 0},
        {"ctrl shift right selects words",
         kWords,
         0,
         0,
         {Key(VK_RIGHT, kCtrlShift), Key(VK_RIGHT, kCtrlShift)},
         kWords,
         0,
         5},
        {"ctrl shift left selects a word",
         kWords,
         13,
         13,
         {Key(VK_LEFT, kCtrlShift)},
         kWords,
         9,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEdit(0, 160,
                {[&](Scenario&) {
                     SetWindowText(g_edit, c.text.c_str());
                     Select(c.selStart, c.selEnd);
                 },
                 [&](Scenario& s) {
                     for (const Input& in : c.keys) {
                         // Typed text goes in as a text event and not as key presses, which is how
                         // raw CP932 bytes reach the control.
                         if (in.typed.empty())
                             s.key(in.vk, in.mods);
                         else
                             s.type(in.typed);
                     }
                 },
                 [&](Scenario& s) {
                     EXPECT_EQ(Text(), c.expect);
                     EXPECT_EQ(Sel(), std::make_pair(c.expectStart, c.expectEnd));
                     // Keys with nothing to do, such as Left at offset 0 or Delete at the end,
                     // have to stay silent too.
                     EXPECT_EQ(s.beeps(), 0);
                 }});
    }
}

// A selection grows to whole characters, its start rounded down and its end up, so 0 to 2 becomes
// 0 to 3. An empty one stays empty and moves down, 2 to 2 becoming 1 to 1. Reversed ends are put
// in order first: 2 to 0 also gives 0 to 3.
TEST(EditControl, SetSelTakesWholeCharactersAndClampsTheEnd) {
    struct Case {
        int start, end;
        int expectStart, expectEnd;
    } cases[] = {
        {0, -1, 0, 4}, {0, 100, 0, 4}, {2, 2, 1, 1}, {0, 2, 0, 3},
        {2, 4, 1, 4},  {9, 9, 4, 4},   {3, 0, 0, 3}, {2, 0, 0, 3},
    };
    // One control serves all the cases, since each Select replaces the selection before it.
    RunEdit(0, 160, {[&](Scenario&) {
                SetWindowText(g_edit, kASoB.c_str());
                for (const Case& c : cases) {
                    SCOPED_TRACE(testing::Message() << c.start << "," << c.end);
                    Select(c.start, c.end);
                    EXPECT_EQ(Sel(), std::make_pair(c.expectStart, c.expectEnd));
                }
            }});
}

TEST(EditControl, ADeletionThatJoinsTwoBytesLeavesTheCaretOutsideTheNewCharacter) {
    // FC 7F is no character (7F is no trail byte); deleting the 7F joins FC
    // and 5C into one: the caret must not stay between them.
    RunEdit(0, 160, {[](Scenario&) {
                // K, FC, 7F and 5C are four characters here, at offsets 0 to 3. The caret stands
                // at 3, before the 5C, so Backspace takes away the 7F.
                SetWindowText(g_edit, "K\xFC\x7F\x5C");
                Select(3, 3);
                // Sent straight to the control, so the deletion is done when SendMessage returns
                // and can be checked in the same step.
                SendMessage(g_edit, WM_CHAR, VK_BACK, 1);
                EXPECT_EQ(Text(), "K\xFC\x5C");
                // Taking away one byte would put the caret at 2, but FC 5C now fills bytes 1 and 2
                // as one character, so it moves down to 1.
                EXPECT_EQ(Sel(), std::make_pair(1, 1));
            }});
}

TEST(EditControl, GetTextNeverEndsInsideADoubleByteCharacter) {
    RunEdit(0, 160, {[](Scenario&) {
                SetWindowText(g_edit, kASoB.c_str());
                char buf[9]; // one byte more than the largest case, to see overruns
                struct Case {
                    // The buffer size counts the terminator. Size 3 has room for two bytes of
                    // text, but the second would be half of ソ, so just "A" is copied; size 4 holds
                    // it whole.
                    int size;
                    std::string expect;
                } cases[] = {{1, ""}, {2, "A"}, {3, "A"}, {4, "A" + kSo}, {8, kASoB}};
                for (const Case& c : cases) {
                    // The filler shows afterwards which bytes were written: a changed buf[c.size]
                    // means that the copy ran over its limit. For the largest size, 8, that is the
                    // ninth and last byte.
                    std::memset(buf, 'x', sizeof buf);
                    int n = static_cast<int>(
                        SendMessage(g_edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buf)));
                    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), c.expect) << c.size;
                    EXPECT_EQ(buf[n], '\0');
                    EXPECT_EQ(buf[c.size], 'x') << "wrote past the buffer of " << c.size;
                }
                // With size 0 there is no room even for the terminator, and the answer is 0 bytes.
                EXPECT_EQ(SendMessage(g_edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 0);
                // The length is in bytes, not characters: "AソB" has three characters and four
                // bytes.
                EXPECT_EQ(GetWindowTextLength(g_edit), 4);
            }});
}

TEST(EditControl, WithoutAutoScrollInputThatWouldNotFitIsRefused) {
    // 40 pixels: five single-byte characters.
    RunEdit(0, 40,
            {[](Scenario& s) { s.type("abcd"); },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abcd");
                 // Drops the notes from typing "abcd", so that the counts in the next step belong
                 // to the refused character alone.
                 g_notes.clear();
                 s.type(kSo); // 16 more pixels: too wide
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abcd");
                 EXPECT_EQ(s.beeps(), 1);
                 EXPECT_EQ(Count(EN_CHANGE), 0);
                 EXPECT_EQ(Count(EN_MAXTEXT), 1) << "too wide is as full as too long";
                 // Takes the text from 32 to exactly 40 pixels, which still fits; the "f" after it
                 // is the first single byte to be refused.
                 s.type("e");
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abcde");
                 s.type("f");
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abcde");
                 EXPECT_EQ(s.beeps(), 2);
                 // Replacing a selection frees its width.
                 Select(0, 2);
                 // The two selected letters give back 16 pixels, just what ソ needs, so this
                 // succeeds in a full control and adds no beep.
                 s.type(kSo);
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), kSo + "cde");
                 EXPECT_EQ(s.beeps(), 2);
                 // A paste takes what fits, whole characters only.
                 Select(0, 5);
                 // Everything is selected, so all 40 pixels are free: 8 for x and 16 for each ソ
                 // use them up. The y is dropped with a beep, but the part that fits is kept.
                 s.paste("x" + kSo + kSo + "y");
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "x" + kSo + kSo);
                 EXPECT_EQ(s.beeps(), 3);
             }});
}

TEST(EditControl, WithAutoScrollTheTextScrollsToTheCaret) {
    // The same 40 pixels now hold 96 pixels of text, since ES_AUTOHSCROLL lets the text go past
    // the right edge. What is visible is read from the screen.
    RunEdit(ES_AUTOHSCROLL, 40,
            {[](Scenario& s) { s.type("abcdefghij" + kSo); },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abcdefghij" + kSo);
                 EXPECT_EQ(s.beeps(), 0);
                 std::string screen = s.screen();
                 // Four cells before the caret, the caret's cell after them.
                 EXPECT_NE(screen.find("ijソ"), std::string::npos) << screen;
                 // Together with the check above this fixes the first visible character: i is
                 // shown and h has scrolled out.
                 EXPECT_EQ(screen.find("hij"), std::string::npos) << screen;
                 EXPECT_EQ(screen.find("abc"), std::string::npos) << screen;
                 // Home has to scroll the view back as well as move the caret.
                 s.key(VK_HOME);
             },
             [](Scenario& s) {
                 std::string screen = s.screen();
                 EXPECT_NE(screen.find("abcd"), std::string::npos) << screen;
                 EXPECT_EQ(screen.find("hij"), std::string::npos) << screen;
             }});
}

TEST(EditControl, NotifiesChangesToTheParent) {
    RunEdit(0, 160,
            {[](Scenario& s) {
                 SetWindowText(g_edit, "song");
                 // A change by the program notifies the parent as typing does, but leaves the
                 // modify flag clear.
                 EXPECT_EQ(g_notes, (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
                 EXPECT_FALSE(SendMessage(g_edit, EM_GETMODIFY, 0, 0));
                 g_notes.clear();
                 s.key(VK_END);
                 s.type("ab");
                 // The caret goes between a and b, so the Backspace that follows deletes the a and
                 // "songab" becomes "songb".
                 s.key(VK_LEFT); // moves only
                 s.key(VK_BACK);
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "songb");
                 // One pair for each of the two letters and one for the Backspace. End and Left
                 // add nothing.
                 EXPECT_EQ(g_notes, (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                       EN_UPDATE, EN_CHANGE}));
                 EXPECT_TRUE(SendMessage(g_edit, EM_GETMODIFY, 0, 0));
                 SendMessage(g_edit, EM_SETMODIFY, FALSE, 0);
                 EXPECT_FALSE(SendMessage(g_edit, EM_GETMODIFY, 0, 0));
                 g_notes.clear();
                 s.key(VK_HOME);
                 s.key(VK_BACK); // nothing before the caret
             },
             [](Scenario&) {
                 // Neither a caret move nor a Backspace at the start of the text counts as a
                 // change.
                 EXPECT_TRUE(g_notes.empty());
                 SetWindowText(g_edit, "");
                 EXPECT_EQ(Count(EN_CHANGE), 1);
                 // Focus leaving and coming back.
                 g_notes.clear();
                 SetFocus(g_host);
                 SetFocus(g_edit);
                 EXPECT_EQ(g_notes, (std::vector<WORD>{EN_KILLFOCUS, EN_SETFOCUS}));
                 EXPECT_EQ(SendMessage(g_edit, WM_GETDLGCODE, 0, 0),
                           DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
             }});
}

TEST(EditControl, LimitTextBeepsAndSendsMaxText) {
    RunEdit(ES_AUTOHSCROLL, 160,
            {[](Scenario& s) {
                 // The limit is in bytes, as the double-byte case further down shows.
                 SendMessage(g_edit, EM_LIMITTEXT, 3, 0);
                 s.type("abcd");
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "abc");
                 EXPECT_EQ(s.beeps(), 1);
                 EXPECT_EQ(Count(EN_MAXTEXT), 1);
                 // Each accepted character reports its own change; the refused "d" does not.
                 EXPECT_EQ(Count(EN_CHANGE), 3);
                 // A double-byte character that would pass the limit is refused whole.
                 SetWindowText(g_edit, "ab");
                 // Puts the caret behind "ab". ソ would make four bytes where three are allowed,
                 // and half of it must not get in.
                 Select(2, 2);
                 s.type(kSo);
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "ab");
                 EXPECT_EQ(s.beeps(), 2);
                 // Replacing the selection leaves room.
                 Select(1, 2);
                 // With the b selected one byte stays, and one plus two is exactly the limit of
                 // three.
                 s.type(kSo);
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "a" + kSo);
                 EXPECT_EQ(s.beeps(), 2);
                 // A program's text is not limited.
                 SetWindowText(g_edit, "longer");
                 EXPECT_EQ(Text(), "longer");
             }});
}

// The new text takes the place of the selection, and the caret ends up behind it with nothing
// selected: 1 plus two bytes is 3, then 3 plus two is 5.
TEST(EditControl, ReplaceSelInsertsAtTheSelection) {
    RunEdit(0, 160, {[](Scenario&) {
                SetWindowText(g_edit, "hello");
                Select(1, 3);
                SendMessage(g_edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XY"));
                EXPECT_EQ(Text(), "hXYlo");
                EXPECT_EQ(Sel(), std::make_pair(3, 3));
                SendMessage(g_edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(kSo.c_str()));
                EXPECT_EQ(Text(), "hXY" + kSo + "lo");
                EXPECT_EQ(Sel(), std::make_pair(5, 5));
                SendMessage(g_edit, EM_REPLACESEL, 0, 0); // no text: nothing happens
                EXPECT_EQ(Text(), "hXY" + kSo + "lo");
            }});
}

TEST(EditControl, CutCopyAndPasteByKeys) {
    struct Case {
        const char* name;
        std::vector<Input> keys;
        std::string expect;
        std::string clipboard;
    } cases[] = {
        {"ctrl+x cuts", {Key('X', kCtrl)}, "llo", "he"},
        {"shift+del cuts", {Key(VK_DELETE, kShift)}, "llo", "he"},
        {"ctrl+c copies", {Key('C', kCtrl)}, "hello", "he"},
        {"ctrl+ins copies", {Key(VK_INSERT, kCtrl)}, "hello", "he"},
        {"ctrl+v pastes over the selection", {Key('V', kCtrl)}, kSo + "llo", kSo},
        {"shift+ins pastes over the selection", {Key(VK_INSERT, kShift)}, kSo + "llo", kSo},
        {"copy then paste at the end",
         {Key('C', kCtrl), Key(VK_END), Key('V', kCtrl)},
         "hellohe",
         "he"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEdit(0, 160,
                {[&](Scenario& s) {
                     // Filled again for each case, so that the paste cases have known text and a
                     // cut or copy shows by replacing it with "he".
                     platform::user::SetClipboardText(kSo);
                     SetWindowText(g_edit, "hello");
                     Select(0, 2);
                     for (const Input& in : c.keys)
                         s.key(in.vk, in.mods);
                 },
                 [&](Scenario&) {
                     EXPECT_EQ(Text(), c.expect);
                     // Pasting must leave the clipboard as it was, so the paste cases still expect
                     // ソ here.
                     EXPECT_EQ(platform::user::ClipboardText(), c.clipboard);
                 }});
    }
}

// There is one level of undo, and it swaps the present text with the earlier one. That is why a
// second Ctrl+Z brings "hxllo" back.
TEST(EditControl, UndoPutsBackTheTextBeforeTheLastEdit) {
    constexpr platform::display::Modifiers kAlt{false, false, true};
    struct Case {
        const char* name;
        std::vector<Input> keys;
        std::string expect;
    } cases[] = {
        {"ctrl+z takes back typing", {Key('X'), Key('Z', kCtrl)}, "hello"},
        {"alt+backspace too", {Key('X'), Key(VK_BACK, kAlt)}, "hello"},
        {"undo again redoes", {Key('X'), Key('Z', kCtrl), Key('Z', kCtrl)}, "hxllo"},
        {"a deletion comes back", {Key(VK_DELETE), Key('Z', kCtrl)}, "hello"},
        {"a cut comes back", {Key('X', kCtrl), Key('Z', kCtrl)}, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEdit(0, 160,
                {[&](Scenario& s) {
                     SetWindowText(g_edit, "hello");
                     // Setting the text leaves nothing to undo, so the undo in each case can go
                     // back no further than "hello".
                     EXPECT_FALSE(SendMessage(g_edit, EM_CANUNDO, 0, 0));
                     // Selects the "e", so typing x gives "hxllo" and deleting or cutting gives
                     // "hllo" before the undo.
                     Select(1, 2);
                     for (const Input& in : c.keys)
                         s.key(in.vk, in.mods);
                 },
                 [&](Scenario&) { EXPECT_EQ(Text(), c.expect); }});
    }
    // Text set by the program cannot be undone; EM_UNDO answers whether it undid.
    RunEdit(0, 160,
            {[](Scenario& s) { s.type("ab"); },
             [](Scenario&) {
                 EXPECT_TRUE(SendMessage(g_edit, EM_CANUNDO, 0, 0));
                 SetWindowText(g_edit, "set");
                 EXPECT_FALSE(SendMessage(g_edit, EM_CANUNDO, 0, 0));
                 // With nothing to undo the message answers false and must leave the text alone,
                 // which the next check confirms.
                 EXPECT_FALSE(SendMessage(g_edit, EM_UNDO, 0, 0));
                 EXPECT_EQ(Text(), "set");
             }});
}

TEST(EditControl, HostPasteTakesTheFirstLine) {
    RunEdit(0, 160,
            {[](Scenario& s) {
                 SetWindowText(g_edit, "ab");
                 Select(1, 1);
                 // The caret is between a and b. The text up to the line break goes in there, and
                 // the second line is dropped without a beep.
                 s.paste("x" + kSo + "\r\nsecond line");
             },
             [](Scenario& s) {
                 EXPECT_EQ(Text(), "ax" + kSo + "b");
                 EXPECT_EQ(s.beeps(), 0);
                 // Messages that work without keys.
                 Select(0, 1);
                 SendMessage(g_edit, WM_CUT, 0, 0);
                 EXPECT_EQ(platform::user::ClipboardText(), "a");
                 // The cut left no selection, so this must delete nothing. The text is still x, ソ
                 // and b, and the next selection covers the first two.
                 SendMessage(g_edit, WM_CLEAR, 0, 0); // nothing selected
                 Select(0, 3);
                 SendMessage(g_edit, WM_CLEAR, 0, 0);
                 EXPECT_EQ(Text(), "b");
                 // WM_CLEAR deletes without copying, so the clipboard still has the text of the
                 // earlier cut.
                 EXPECT_EQ(platform::user::ClipboardText(), "a");
             }});
}

TEST(EditControl, ClickPlacesTheCaretAndShiftClickSelects) {
    RunEdit(0, 160,
            {[](Scenario& s) {
                 SetWindowText(g_edit, (kASoB + "cd").c_str());
                 // Takes the focus away first, so that the next step proves that the click brought
                 // it back.
                 SetFocus(g_host);
                 // ソ covers pixels 8 to 23 and its middle is at 16. Pixel 17 therefore puts the
                 // caret behind it, at offset 3.
                 s.click(g_edit, 17, 4); // just past the middle of ソ
             },
             [](Scenario& s) {
                 EXPECT_EQ(GetFocus(), g_edit);
                 EXPECT_EQ(Sel(), std::make_pair(3, 3));
                 s.passTime(1000);       // a click of its own, not a double click
                 s.click(g_edit, 12, 4); // the first half of ソ
             },
             [](Scenario& s) {
                 EXPECT_EQ(Sel(), std::make_pair(1, 1));
                 POINT pt{40, 4}; // between "c" and "d"
                 // Events pushed straight into the display have screen coordinates, so the point
                 // in the control must be converted first.
                 ClientToScreen(g_edit, &pt);
                 using platform::display::MouseEvent;
                 // Pushed by hand to carry the shift state. The selection runs from the last
                 // click's offset 1 to offset 5, where pixel 40 falls after five bytes.
                 s.display().push(MouseEvent{MouseEvent::Action::Down, 0, 0, pt, kShift});
                 s.display().push(MouseEvent{MouseEvent::Action::Up, 0, 0, pt, kShift});
             },
             [](Scenario&) { EXPECT_EQ(Sel(), std::make_pair(1, 5)); }});
}

TEST(EditControl, TheDisplayShowsTheCaretWhileTheControlHasTheFocus) {
    RunEdit(0, 160,
            {[](Scenario& s) {
                 SetWindowText(g_edit, kASoB.c_str());
                 s.key(VK_END);
                 s.key(VK_LEFT);
             },
             [](Scenario& s) {
                 POINT origin{0, 0};
                 // The display reports the caret in screen pixels, so the checks add the screen
                 // position of the control's client corner.
                 ClientToScreen(g_edit, &origin);
                 EXPECT_TRUE(s.display().caretVisible());
                 // Before "B": one single-byte and one double-byte character in.
                 EXPECT_EQ(s.display().caretPos().x, origin.x + 24);
                 // The control is 24 pixels high and a line of text 16, which leaves 4 pixels
                 // above it.
                 EXPECT_EQ(s.display().caretPos().y, origin.y + 4);
                 SetFocus(g_host);
             },
             // The display hears of the caret when the screen is next brought out.
             [](Scenario& s) {
                 EXPECT_FALSE(s.display().caretVisible());
                 // The caret has to come back at the same place, so losing the focus must not move
                 // it.
                 SetFocus(g_edit);
             },
             [](Scenario& s) {
                 POINT origin{0, 0};
                 ClientToScreen(g_edit, &origin);
                 EXPECT_TRUE(s.display().caretVisible());
                 EXPECT_EQ(s.display().caretPos().x, origin.x + 24);
             }});
}

} // namespace

TEST(EditControl, ADoubleClickSelectsTheWord) {
    RunEdit(0, 160,
            {[](Scenario& s) {
                 SetWindowText(g_edit, kWords.c_str());
                 // Column 4 is the "d"; the 2 pixels more put the click inside the cell and not on
                 // its edge.
                 s.doubleClick(g_edit, 4 * 8 + 2, 4); // on "d"
             },
             [](Scenario& s) {
                 // The word is "cd": the blank at 2 and the comma at 5 stay outside.
                 EXPECT_EQ(Sel(), std::make_pair(3, 5));
                 // Byte 10 is the trail byte of ソ. The click must still find the whole word ソン,
                 // from byte 9 to the end at 13.
                 s.doubleClick(g_edit, 10 * 8 + 2, 4); // on ソ's second half
             },
             [](Scenario&) { EXPECT_EQ(Sel(), std::make_pair(9, 13)); }});
}
