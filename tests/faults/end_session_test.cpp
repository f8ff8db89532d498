// A request to end (SIGTERM) is honoured also while the question it raised
// is still unanswered: the second ends the program as a hang-up does, with
// nothing saved and no file changed.

#include "faults.h"

#include "document.h"
#include "dorvu.h"

using faults::ListHost;
using faults::Shows;
using platform::testing::Scenario;

TEST(EndSession, ASecondRequestWhileTheQuestionIsUpEndsWithoutSaving) {
    Scenario s;
    const std::string song = faults::SongImage("MYSONG");
    const std::string table = faults::TableImage(1);
    s.writeFile("SONG1.SNG", song);
    s.writeFile("A.TBL", table);
    bool stillRunning = false;
    s.then([&] {
         s.key(VK_END);
         s.type("Z");
     })
        .then([&] { s.endSession(); })
        .then([&] {
            EXPECT_TRUE(Shows(s, u8"クローズする前にファイルを保管しますか")) << s.screen();
            s.endSession();
        })
        .then([&] {
            stillRunning = true; // a second question, most likely: end without saving
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_FALSE(stillRunning) << "the second request to end was not honoured";
    EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
    EXPECT_TRUE(s.readFile("A.TBL") == table);
    EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "SONG1.SNG"}));
}

// A request to end the session inside each kind of modal loop asks once, above everything;
// Cancel leaves every window as it was (focus, activation, enabled state) and the next key
// goes to the box or dialog that was up, never to the hidden document; No ends the program
// with nothing written.

namespace {

struct Nesting {
    const char* name;
    void (*open)(Scenario&);   // raises the lower modal level from a changed document
    void (*inside)(Scenario&); // then, one turn later, a level inside it (or nullptr)
    const char8_t* shows;      // text of the lower level, "" for none (a menu closes first)
    bool keyToEditor;          // after Cancel, typing goes to the document's editor
};

void OpenOverwriteQuestion(Scenario& s) {
    s.alt('F');
    s.type("S");
}

void OpenSaveAs(Scenario& s) {
    s.alt('F');
    s.type("A");
}

void OpenFileMenu(Scenario& s) {
    s.alt('F');
}

void TypeWildcardName(Scenario& s) {
    s.type("*.SNG");
    s.key(VK_RETURN);
}

const Nesting kNestings[] = {
    {"OverAMessageBox", OpenOverwriteQuestion, nullptr, u8"オーバーライトしてよろしいですか",
     false},
    {"OverADialog", OpenSaveAs, nullptr, u8"新規保管", false},
    {"OverAMenu", OpenFileMenu, nullptr, u8"", true},
    {"OverAMessageBoxInADialog", OpenSaveAs, TypeWildcardName, u8"ワイルドカードは使えません",
     false},
};

struct WindowsState {
    HWND active = 0;
    HWND focus = 0;
    std::vector<std::pair<HWND, bool>> enabled; // every window that exists, and whether enabled
};

void CollectEnabled(HWND parent, std::vector<std::pair<HWND, bool>>& out) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        out.emplace_back(h, IsWindowEnabled(h) != FALSE);
        CollectEnabled(h, out);
    }
}

WindowsState Capture() {
    WindowsState st{GetActiveWindow(), GetFocus(), {}};
    CollectEnabled(GetDesktopWindow(), st.enabled);
    return st;
}

enum class Answer { Cancel, No };
enum class Screen { Cells, Pixels };

// The active window is a dialog or message box: the one from the program (by its caption)
// or another. The cell screen also shows the given text.
bool BoxUp(const Scenario& s, Screen screen, const char8_t* utf8, bool fromProgram) {
    char cls[16] = "";
    char caption[64] = "";
    HWND active = GetActiveWindow();
    GetClassName(active, cls, sizeof cls);
    GetWindowText(active, caption, sizeof caption);
    if (std::string(cls) != "#32770" || (std::string(caption) == "Dorvuｱﾌﾟﾘｹｰｼｮﾝ") != fromProgram)
        return false;
    return screen == Screen::Pixels || Shows(s, utf8);
}

constexpr const char8_t* kQuestion = u8"クローズする前";

class EndSessionNesting : public ::testing::TestWithParam<std::tuple<Nesting, Answer, Screen>> {};

TEST_P(EndSessionNesting, AsksOnceAndLeavesTheLowerLevelAsItWas) {
    const auto& [nesting, answer, screen] = GetParam();
    std::unique_ptr<Scenario> owned =
        screen == Screen::Cells ? std::make_unique<Scenario>()
                                : std::make_unique<Scenario>(platform::testing::PixelScreen{});
    Scenario& s = *owned;
    const std::string song = faults::SongImage("MYSONG");
    s.writeFile("SONG1.SNG", song);
    HWND editor = 0;
    WindowsState before;
    bool ended = true;
    s.then([&] {
         editor = GetFocus();
         s.key(VK_END);
         s.type("Z");
     })
        .then([&] { nesting.open(s); })
        .then([&] {
            if (nesting.inside)
                nesting.inside(s);
        })
        .then([&] {
            if (*nesting.shows) {
                ASSERT_TRUE(BoxUp(s, screen, nesting.shows, false)) << s.screen();
            }
            // A menu closes before the question: the state to come back to is the one
            // from before it opened.
            if (!*nesting.shows)
                before = WindowsState{GetActiveWindow(), editor, {}};
            else
                before = Capture();
            s.endSession();
        })
        .then([&] {
            ASSERT_TRUE(BoxUp(s, screen, kQuestion, true)) << s.screen();
            if (answer == Answer::No) {
                s.type("n");
                return;
            }
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(BoxUp(s, screen, kQuestion, true)) << s.screen();
            if (screen == Screen::Cells) {
                EXPECT_FALSE(Shows(s, kQuestion)) << s.screen();
            }
            WindowsState after = Capture();
            EXPECT_EQ(after.active, before.active);
            EXPECT_EQ(after.focus, before.focus);
            if (!before.enabled.empty()) {
                EXPECT_EQ(after.enabled, before.enabled);
            }
            s.type("n");
        })
        .then([&] {
            EXPECT_EQ(s.text(editor), nesting.keyToEditor ? "MYSONGZn" : "MYSONGZ") << s.screen();
            ended = false;
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_EQ(ended, answer == Answer::No);
    EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
}

std::string NestingName(const ::testing::TestParamInfo<std::tuple<Nesting, Answer, Screen>>& info) {
    const auto& [nesting, answer, screen] = info.param;
    return std::string(nesting.name) + (answer == Answer::Cancel ? "_Cancel" : "_No") +
           (screen == Screen::Cells ? "_Cells" : "_Pixels");
}

INSTANTIATE_TEST_SUITE_P(Table, EndSessionNesting,
                         ::testing::Combine(::testing::ValuesIn(kNestings),
                                            ::testing::Values(Answer::Cancel, Answer::No),
                                            ::testing::Values(Screen::Cells, Screen::Pixels)),
                         NestingName);

} // namespace

// After the question over the save-as dialog is cancelled, Alt+F and Alt+F4 belong to the
// dialog: the frame's menu does not open and Alt+F4 closes the dialog, not Dorvu.
TEST(EndSession, AfterCancelTheFramesKeysStayUnderTheDialog) {
    Scenario s;
    const std::string song = faults::SongImage("MYSONG");
    s.writeFile("SONG1.SNG", song);
    bool running = false;
    s.then([&] {
         s.key(VK_END);
         s.type("Z");
     })
        .then([&] {
            s.alt('F');
            s.type("A");
        })
        .then([&] { s.endSession(); })
        .then([&] {
            ASSERT_TRUE(Shows(s, u8"クローズする前")) << s.screen();
            s.key(VK_ESCAPE);
        })
        .then([&] { s.alt('F'); })
        .then([&] {
            EXPECT_FALSE(Shows(s, u8"新規保管(A)")) << "the frame's menu opened under the dialog";
            EXPECT_TRUE(s.find("#32770", "新規保管"));
            s.key(VK_F4, platform::display::Modifiers{false, false, true});
        })
        .then([&] {
            EXPECT_FALSE(s.find("#32770", "新規保管")) << "Alt+F4 did not close the dialog";
            EXPECT_FALSE(Shows(s, u8"クローズする前")) << "Alt+F4 reached the frame";
            running = true;
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_TRUE(running);
    EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
}
