// Start-up, the frame and the end of the program: the command line, closing
// the frame over changed documents and the host ending the session.

#include "testing/scenario.h"
#include "app_test_support.h"
#include "fixtures/songs.h"

#include "document.h"
#include "dorvu.h"
#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program's entry point is handed to Scenario::run, so the program runs inside the test and
// the steps can read its globals, such as g_hwndFrame, directly.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;

constexpr platform::display::Modifiers kShift{true, false, false};
constexpr platform::display::Modifiers kAlt{false, false, true};

std::string Song(const std::string& name) {
    return fixtures::SongImage(name, 150);
}

using app_test::Box;
using app_test::OnScreen;
using app_test::Utf8;

// The document windows in z-order, the front one first. Children of the client window with another
// class are passed over.
std::vector<HWND> Documents() {
    std::vector<HWND> docs;
    for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        // GetClassName cuts a longer name to 15 characters, which still cannot be taken for the 7
        // of mpchild.
        char cls[16];
        GetClassName(w, cls, sizeof cls);
        if (lstrcmpi(cls, "mpchild") == 0)
            docs.push_back(w);
    }
    return docs;
}

// Works on whatever control has the focus: Home and Shift+End select its line and the typed text
// replaces it. The tests use it both for a document's song name and for the file name in the Open
// dialog.
void Retype(Scenario& s, const std::string& cp932) {
    s.key(VK_HOME);
    s.key(VK_END, kShift);
    s.type(cp932);
}

void CloseProgram(Scenario& s) {
    s.key(VK_F4, kAlt);
}

} // namespace

TEST(Startup, WithoutACommandLineTheFrameHasItsMenuAndNoDocument) {
    Scenario s(120, 36);
    // The checks run inside a step, and steps run only while the program does. If it ended first
    // they would be skipped without a failure, so done records that the step reached its end.
    bool done = false;
    s.then([&] {
        ASSERT_NE(g_hwndFrame, (HWND)0);
        EXPECT_EQ(s.find("mpframe"), g_hwndFrame);
        EXPECT_EQ(s.text(g_hwndFrame), "Dorvuｱﾌﾟﾘｹｰｼｮﾝ");
        ASSERT_NE(g_hwndClient, (HWND)0);
        EXPECT_EQ(GetParent(g_hwndClient), g_hwndFrame);
        EXPECT_EQ(GetDlgItem(g_hwndFrame, ID_CLIENT), g_hwndClient);
        EXPECT_TRUE(IsWindowVisible(g_hwndClient));
        EXPECT_NE(GetMenu(g_hwndFrame), (HMENU)0);
        EXPECT_TRUE(OnScreen(s, "ファイル(F)"));
        EXPECT_TRUE(OnScreen(s, "ウィンドウ(W)"));
        EXPECT_TRUE(Documents().empty());
        EXPECT_EQ(Box(s), (HWND)0);
        EXPECT_EQ(g_hwndActiveDoc, (HWND)0);
        done = true;
        CloseProgram(s);
    });
    EXPECT_EQ(s.run(WinMain, ""), 0);
    EXPECT_TRUE(done) << "the program ended before its last step";
}

TEST(Startup, TheCommandLineOpensOneSong) {
    const std::string name63 = std::string(59, 'a') + ".sng";
    const std::string name64 = std::string(60, 'b') + ".sng";
    const std::string name300(300, 'c');
    struct Case {
        std::string cmdLine;
        std::string file;  // written before start, when not empty
        std::string title; // the document's title, or empty for none
        std::string message;
    };
    auto upper = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        return t;
    };
    const std::string upper64 = upper(name64);
    const std::string upper300 = upper(name300);
    const std::vector<Case> cases = {
        {"song1.sng", "SONG1.SNG", "SONG1.SNG", ""},
        {"Song1.Sng", "song1.sng", "SONG1.SNG", ""},
        {name63, name63, upper(name63), ""},
        // one file name, not split at blanks
        {"   ", "", "", "ファイル '   ' はオープンできません．"},
        {"song1.sng x", "SONG1.SNG", "", "ファイル 'SONG1.SNG X' はオープンできません．"},
        {"missing.sng", "", "", "ファイル 'MISSING.SNG' はオープンできません．"},
        // too long for a title: refused whole, as too long, even though the file exists
        {name64, name64, "", "ファイル名 '" + upper64 + "' は長すぎます．"},
        // the name is shortened in its middle (see the names tests), and not used
        {name300, "", "", std::string("'").append(upper300, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        Scenario s(200, 40);
        bool done = false;
        if (!c.file.empty())
            s.writeFile(c.file, Song("MY SONG"));
        bool asked = false;
        s.then([&] {
             if (c.message.empty())
                 return;
             asked = Box(s) != 0;
             EXPECT_TRUE(OnScreen(s, c.message)) << s.screen();
             EXPECT_EQ(s.text(Box(s)), "Dorvuｱﾌﾟﾘｹｰｼｮﾝ");
             s.key(VK_RETURN);
         }).then([&] {
            EXPECT_EQ(Box(s), (HWND)0);
            std::vector<HWND> docs = Documents();
            if (c.title.empty()) {
                EXPECT_TRUE(docs.empty());
            } else {
                ASSERT_EQ(docs.size(), 1u);
                EXPECT_EQ(s.text(docs[0]), c.title);
                EXPECT_EQ(s.text(GetDlgItem(docs[0], ID_EDITOR)), "MY SONG");
                EXPECT_EQ(GetWindowWord(docs[0], WW_CHANGED), 0);
            }
            done = true;
            CloseProgram(s);
        });
        EXPECT_EQ(s.run(WinMain, c.cmdLine), 0);
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_EQ(asked, !c.message.empty());
    }
}

// Closing the frame asks the documents one by one; Cancel on the first stops
// the close before the second is asked.
TEST(Startup, CancelOnTheFirstChangedDocumentStopsTheFramesClose) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.writeFile("SONG2.SNG", Song("SECOND"));
    int questions = 0;
    // Makes a step that expects the question about one document and answers it. key and title are
    // captured by value because this call has returned long before the step runs; s and questions
    // outlive the run.
    auto answer = [&](WORD key, const char* title) {
        return [&s, &questions, key, title] {
            ASSERT_NE(Box(s), (HWND)0);
            EXPECT_TRUE(OnScreen(s, std::string(title) + " は変更されました．"));
            ++questions;
            s.key(key);
        };
    };
    // The edit marks SONG1.SNG as changed before the menu is used to open a second song.
    s.then([&] {
         Retype(s, "ONE");
         s.alt('f');
         s.key('O');
     })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0);
            // The box is now the Open dialog, and the typing goes to its file name.
            Retype(s, "song2.sng");
            s.key(VK_RETURN);
        })
        .then([&] {
            ASSERT_EQ(Documents().size(), 2u);
            // The song just opened is the active document, so this edit lands in SONG2.SNG.
            Retype(s, "TWO");
            CloseProgram(s);
        })
        .then(answer(VK_ESCAPE, "SONG2.SNG")) // the active document comes first
        .then([&] {
            EXPECT_EQ(Box(s), (HWND)0); // the second was not asked
            EXPECT_EQ(questions, 1);
            EXPECT_TRUE(IsWindow(g_hwndFrame));
            EXPECT_EQ(Documents().size(), 2u);
            // The refused close leaves no answer behind: this one asks about SONG2.SNG again
            // before it comes to SONG1.SNG.
            CloseProgram(s);
        })
        .then(answer('N', "SONG2.SNG"))
        .then(answer('N', "SONG1.SNG"));
    EXPECT_EQ(s.run(WinMain, "song1.sng"), 0);
    // One question in the refused close and two in the close that went through.
    EXPECT_EQ(questions, 3);
    // No throws the edits ONE and TWO away, so both files keep their first bytes.
    EXPECT_EQ(s.readFile("SONG1.SNG"), Song("FIRST"));
    EXPECT_EQ(s.readFile("SONG2.SNG"), Song("SECOND"));
}

// The host ending the session asks the same question; a refusal keeps Dorvu
// running.
TEST(Startup, TheEndOfTheSessionAsksChangedDocuments) {
    struct Case {
        const char* what;
        bool edit;
        WORD answer; // 0: no question expected
        // When true, the program is gone before the last two steps; when false, they check that it
        // still runs and then close it.
        bool ends;
    };
    const Case cases[] = {
        {"clean", false, 0, true},
        {"changed, No", true, 'N', true},
        {"changed, Cancel", true, VK_ESCAPE, false},
        {"changed, Yes", true, 'Y', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("MY SONG"));
        bool asked = false;
        bool done = false;
        s.then([&] {
             if (c.edit)
                 Retype(s, "EDITED");
             s.endSession();
         })
            .then([&] {
                asked = Box(s) != 0 && OnScreen(s, "SONG1.SNG は変更されました．");
                if (c.answer)
                    s.key(c.answer);
            })
            .then([&] {
                if (c.answer == 'Y') { // the save's overwrite question
                    ASSERT_NE(Box(s), (HWND)0);
                    s.key('Y');
                }
            })
            .then([&] {
                // still running: close it without saving
                EXPECT_FALSE(c.ends);
                EXPECT_EQ(Box(s), (HWND)0);
                EXPECT_EQ(Documents().size(), 1u);
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
                CloseProgram(s);
            })
            .then([&] {
                // Reached only after a refusal, since the steps stop with the program. That is why
                // done must be the opposite of ends.
                done = true;
                s.key('N');
            });
        EXPECT_EQ(s.run(WinMain, "song1.sng"), 0);
        EXPECT_EQ(done, !c.ends) << "the program did not end when it should, or ended too early";
        EXPECT_EQ(asked, c.answer != 0);
        std::string expected = Song("MY SONG");
        // The save is expected to write over the old bytes in place: the 8 bytes "MY SONG" and CR
        // give way to the 8 bytes "EDITED" CR LF, so the old LF stays after them and the length
        // does not change.
        if (c.answer == 'Y')
            expected.replace(25, 8, "EDITED\r\n");
        EXPECT_EQ(s.readFile("SONG1.SNG"), expected);
    }
}
