// Documents through the whole program: loading a song into its window, the
// window's layout and activation, saving (the overwrite question, the name
// rewrite, the table record) and closing a changed document.

#include "app_test_support.h"
#include "fixtures/songs.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "kernel/codepage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Runs the whole program, from WinMain to its exit, under a scripted user and checks what its
// windows and files show. A test writes its files into the scenario's own directory, queues steps
// with then, and starts the program with run and a command line naming the song to load. Keys sent
// in one step show their effect in the next, so a step ends once a box or a new window is
// expected. The steps read the program's globals for the active document; the files are mostly
// checked after run has returned. The done flag is set only in the last step, so a run that ends
// early cannot pass.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
namespace fs = std::filesystem;

// The fields are positional, in the order shift, control, alt, as these three constants show; a
// changed order in Modifiers would silently swap the keys.
constexpr platform::display::Modifiers kShift{true, false, false};
constexpr platform::display::Modifiers kCtrl{false, true, false};
constexpr platform::display::Modifiers kAlt{false, false, true};

// The 25 bytes before the name, for images made by hand.
const std::string kHead = "0123456789abcdefghijklmno";

using fixtures::SongImage;

using app_test::Box;
using app_test::OnScreen;
using app_test::Utf8;

// Walks the child windows of g_hwndClient and counts those of class "mpchild", ignoring case;
// other children are passed over. The buffer holds 15 characters and a terminator, so a longer
// class name is cut, but it still cannot equal the 7 characters compared. The count comes from the
// program's globals, so it only means something inside a step.
int Documents(const Scenario& s) {
    int n = 0;
    for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(w, cls, sizeof cls);
        if (lstrcmpi(cls, "mpchild") == 0)
            ++n;
    }
    (void)s;
    return n;
}

// Looks the control up by its id inside the given document, so a test can compare it with
// g_hwndActiveEdit instead of trusting that global.
HWND Editor(HWND doc) {
    return GetDlgItem(doc, ID_EDITOR);
}

// Replaces the text of the focused edit control by typing.
void Retype(Scenario& s, const std::string& cp932) {
    // Home and then Shift+End select the whole line, and the first typed character replaces the
    // selection. The keys go to whatever has the focus, so the same helper serves the song name in
    // a document and the file name in a dialog.
    s.key(VK_HOME);
    s.key(VK_END, kShift);
    s.type(cp932);
}

// Goes through the menu as a user would. When the file already exists the overwrite question is
// still open on return, and the next step has to answer it.
void Save(Scenario& s) {
    s.alt('f');
    s.key('S');
}

// Alt+F4 closes the frame, not one document. With an unsaved edit it raises the close question, so
// such a test needs one more step to answer it; otherwise the program ends here.
void CloseProgram(Scenario& s) {
    s.key(VK_F4, kAlt);
}

// Looks at the top directory only, not below it. The host's file names may be case-sensitive, so
// both the upper and the lower case extension count.
bool HasTable(const Scenario& s) {
    for (const auto& e : fs::directory_iterator(s.dir()))
        if (e.path().extension() == ".TBL" || e.path().extension() == ".tbl")
            return true;
    return false;
}

// Table(0) is a table with no records yet, the starting point for checking that a save adds
// exactly one.
std::string Table(int records) {
    return fixtures::TableImage(fixtures::NumberedRecords(records));
}

// Limits the size of any file this process writes, for the failed-write case.
class FileSizeLimit {
public:
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. Ignoring the
    // signal first turns the oversized write into an ordinary error the program can report. Only
    // the soft limit is lowered; the hard limit stays, so the destructor is allowed to raise it
    // again. The limit holds for the whole process, including the test's own writes, so keep the
    // object's life short.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Undoes the constructor in reverse: the limit goes back up before the signal regains its old
    // handler, so no moment exists with both the low limit and the deadly default.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Holds both the soft and the hard limit as they were before the change.
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// What a loaded document shows in its editor, and that loading leaves it
// clean and named.
TEST(Documents, LoadingShowsTheNameAndLeavesTheDocumentClean) {
    struct Case {
        std::string image;
        std::string shown;
    };
    const std::string forty(40, 'N');
    // The name starts at offset 25 and is shown up to its CR, the end of the image or 34 bytes,
    // whichever comes first. The 60 Q's fill offsets 25 to 84, of which 25 to 58 are shown;
    // "ABCDE" stops at offset 29 with the image.
    const std::vector<Case> cases = {
        {SongImage("MY SONG"), "MY SONG"},
        {SongImage("ソング一番"), "ソング一番"},
        {SongImage(forty), forty.substr(0, 34)},              // longer names show 34 bytes
        {kHead + std::string(60, 'Q'), std::string(34, 'Q')}, // no CR in the first 34
        {SongImage(""), ""},
        {kHead + "ABCDE", "ABCDE"}, // the name runs to the end of a short image
        {"SHORT", ""},              // an image that ends before the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Scenario s(120, 36);
        bool done = false;
        s.writeFile("SONG1.SNG", c.image);
        s.then([&] {
             // An ASSERT inside a lambda returns from that step only, not from the test, so the
             // done flag is still needed to catch a broken run.
             ASSERT_EQ(Documents(s), 1);
             HWND doc = g_hwndActiveDoc;
             // The command line gives the name in lower case, while the title carries it in upper
             // case.
             EXPECT_EQ(s.text(doc), "SONG1.SNG");
             EXPECT_EQ(s.text(Editor(doc)), c.shown);
             // Filling an edit control changes its text too, so this checks that loading is not
             // mistaken for an edit.
             EXPECT_EQ(GetWindowWord(doc, WW_CHANGED), 0);
             EXPECT_EQ(GetWindowWord(doc, WW_UNTITLED), 0);
             EXPECT_TRUE(OnScreen(s, "ソングネーム"));
         }).then([&] {
            done = true;
            CloseProgram(s);
        });
        EXPECT_EQ(s.run(WinMain, "song1.sng"), 0);
        EXPECT_TRUE(done) << "the program ended before its last step";
    }
}

// The two cases fail at different points: an empty file opens but yields nothing to load, while a
// missing one already fails to open, and each has its own message. After the box is dismissed both
// must end the same way, with no document and both globals at 0.
TEST(Documents, AFileThatCannotBeLoadedLeavesNoWindow) {
    struct Case {
        const char* what;
        bool create; // write an empty file
        const char* message;
    };
    const Case cases[] = {
        {"empty", true, "読み込みに失敗しました。"},
        {"missing", false, "ファイル 'SONG1.SNG' はオープンできません．"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        bool done = false;
        if (c.create)
            s.writeFile("SONG1.SNG", "");
        bool asked = false;
        s.then([&] {
             asked = Box(s) != 0 && OnScreen(s, c.message);
             s.key(VK_RETURN);
         }).then([&] {
            EXPECT_EQ(Box(s), (HWND)0);
            EXPECT_EQ(Documents(s), 0);
            EXPECT_EQ(g_hwndActiveDoc, (HWND)0);
            EXPECT_EQ(g_hwndActiveEdit, (HWND)0);
            done = true;
            CloseProgram(s);
        });
        EXPECT_EQ(s.run(WinMain, "song1.sng"), 0);
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_TRUE(asked);
        // Only the empty case has a file to read back; it must still be empty, not replaced by the
        // failed load.
        if (c.create) {
            EXPECT_EQ(s.readFile("SONG1.SNG"), "");
        }
    }
}

TEST(Documents, TheEditorIsLaidOutByTheClientWidthAndTheLineHeight) {
    Scenario s(120, 36);
    bool done = false;
    s.writeFile("SONG1.SNG", SongImage("MY SONG"));
    s.then([&] {
         HWND doc = g_hwndActiveDoc;
         ASSERT_NE(doc, (HWND)0);
         // The expected numbers below rest on a line height of 16, so a different font stops the
         // step here instead of giving puzzling mismatches.
         ASSERT_EQ(g_textMetrics.tmHeight + g_textMetrics.tmExternalLeading, 16);
         RECT w, c;
         GetWindowRect(doc, &w);
         GetClientRect(doc, &c);
         // MoveWindow takes the outer size, so the frame's share is measured first and added to
         // get a client area of 400 by 240. A client rectangle starts at 0,0, so its right and
         // bottom are its width and height.
         int frameW = (w.right - w.left) - c.right;
         int frameH = (w.bottom - w.top) - c.bottom;
         MoveWindow(doc, 0, 0, 400 + frameW, 240 + frameH, TRUE);
         GetClientRect(doc, &c);
         ASSERT_EQ(c.right, 400);

         RECT e;
         GetWindowRect(Editor(doc), &e);
         POINT topLeft{e.left, e.top};
         // GetWindowRect answers in screen coordinates; the corner is converted so that it no
         // longer depends on where the document stands.
         ScreenToClient(doc, &topLeft);
         // With a client width of 400, the left edge 50 is one eighth and the width 300 is three
         // quarters. With a line height of 16, the top 32 is two lines and the height 24 is one
         // and a half. The client height of 240 plays no part in these numbers.
         EXPECT_EQ(topLeft.x, 50);
         EXPECT_EQ(topLeft.y, 32);
         EXPECT_EQ(e.right - e.left, 300);
         EXPECT_EQ(e.bottom - e.top, 24);
     }).then([&] {
        done = true;
        CloseProgram(s);
    });
    s.run(WinMain, "song1.sng");
    EXPECT_TRUE(done) << "the program ended before its last step";
}

// The active-document globals follow activation and go to 0 with the last
// document.
TEST(Documents, ActivationSetsTheGlobals) {
    Scenario s(120, 36);
    bool done = false;
    s.writeFile("SONG1.SNG", SongImage("FIRST"));
    s.writeFile("SONG2.SNG", SongImage("SECOND"));
    // Declared outside the steps because the handles are set in one step and compared in later
    // ones; the lambdas capture them by reference.
    HWND first = 0, second = 0;
    s.then([&] {
         first = g_hwndActiveDoc;
         ASSERT_NE(first, (HWND)0);
         EXPECT_EQ(g_hwndActiveEdit, Editor(first));
         s.alt('f');
         s.key('O');
     })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0); // the chooser
            Retype(s, "song2.sng");
            s.key(VK_RETURN);
        })
        .then([&] {
            ASSERT_EQ(Documents(s), 2);
            // Found by class and title rather than through the globals, so the comparison that
            // follows is independent of them.
            second = s.find("mpchild", "SONG2.SNG");
            EXPECT_EQ(g_hwndActiveDoc, second);
            EXPECT_EQ(g_hwndActiveEdit, Editor(second));
            EXPECT_EQ(s.text(g_hwndActiveEdit), "SECOND");
            // Ctrl+F6 moves to the next document window; with two open, that is the first one
            // again.
            s.key(VK_F6, kCtrl);
        })
        .then([&] {
            EXPECT_EQ(g_hwndActiveDoc, first);
            EXPECT_EQ(g_hwndActiveEdit, Editor(first));
            s.key(VK_F4, kCtrl); // clean: closes without a question
        })
        .then([&] {
            EXPECT_EQ(Box(s), (HWND)0);
            EXPECT_EQ(Documents(s), 1);
            // Closing the active document must hand the globals to the remaining one, not leave
            // them on a destroyed window.
            EXPECT_EQ(g_hwndActiveDoc, second);
            EXPECT_EQ(g_hwndActiveEdit, Editor(second));
            s.key(VK_F4, kCtrl);
        })
        .then([&] {
            EXPECT_EQ(Documents(s), 0);
            EXPECT_EQ(g_hwndActiveDoc, (HWND)0);
            EXPECT_EQ(g_hwndActiveEdit, (HWND)0);
            done = true;
            CloseProgram(s);
        });
    s.run(WinMain, "song1.sng");
    EXPECT_TRUE(done) << "the program ended before its last step";
}

// Saving a loaded document: its file exists, so the overwrite question comes
// first; an unedited save writes the image unchanged.
TEST(Documents, SavingAnOpenedSongAsksToOverwrite) {
    struct Case {
        const char* what;
        std::string image;
    };
    // The second image ends before offset 25. Saved without an edit it must stay at 5 bytes,
    // whereas an edited name makes the same image grow, as the test of the name line shows.
    const Case cases[] = {
        {"a song", SongImage("MY SONG", 5000)},
        {"an image too short for a name line", "SHORT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        bool done = false;
        s.writeFile("SONG1.SNG", c.image);
        s.then([&] { Save(s); })
            .then([&] {
                HWND box = Box(s);
                ASSERT_NE(box, (HWND)0);
                EXPECT_EQ(s.text(box), "ファイルの保管");
                EXPECT_TRUE(OnScreen(s, "オーバーライトしてよろしいですか？"));
                s.key('Y');
            })
            .then([&] {
                EXPECT_EQ(Box(s), (HWND)0);
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
                done = true;
                CloseProgram(s);
            });
        s.run(WinMain, "song1.sng");
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_EQ(s.readFile("SONG1.SNG"), c.image);
    }
}

// The edited name goes in at offset 25 with CR LF after it; at most 31 bytes,
// never half a double-byte character; the bytes after the new line end stay.
TEST(Documents, SavingRewritesTheNameLine) {
    struct Case {
        const char* what;
        std::string oldImage;
        std::string typed;
        std::string expected;
    };
    const std::string old = SongImage("ABCDEFGH");
    // Sixteen double-byte characters make 32 bytes. A plain cut at 31 would keep the lead byte of
    // the sixteenth, so the expected name is the first 15 characters, 30 bytes.
    std::string thirtyTwoBytes;
    for (int i = 0; i < 16; ++i)
        thirtyTwoBytes += "あ";
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    // In the last case "SHORT" is 5 bytes long, so 20 zero bytes fill it up to offset 25, where
    // "AB" and its line end follow.
    const Case cases[] = {
        {"eight bytes to three", old, "XYZ", fixtures::WithSongName(old, "XYZ")},
        {"forty bytes cut to 31", old, forty, fixtures::WithSongName(old, forty.substr(0, 31))},
        {"a cut that would split a character", old, thirtyTwoBytes,
         fixtures::WithSongName(old, thirtyTwoBytes.substr(0, 30))},
        {"a short image grows to hold the line", "SHORT", "AB",
         "SHORT" + std::string(20, '\0') + "AB\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        bool done = false;
        s.writeFile("SONG1.SNG", c.oldImage);
        s.then([&] {
             Retype(s, c.typed);
             Save(s);
         })
            .then([&] {
                ASSERT_NE(Box(s), (HWND)0);
                s.key('Y');
            })
            .then([&] {
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
                done = true;
                CloseProgram(s);
            });
        s.run(WinMain, "song1.sng");
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_EQ(s.readFile("SONG1.SNG"), c.expected);
    }
    // "XYZ" CR LF at 25..29; from 30 on, the rest of the old name line
    EXPECT_EQ(fixtures::WithSongName(old, "XYZ").substr(30, 5), "FGH\r\n");
}

// A title without an extension saves with ".SNG"; a new file needs no
// question, and the directory's table gets one record for it, once.
TEST(Documents, ANewFileGetsTheDefaultExtensionAndOneTableRecord) {
    struct Case {
        const char* file;
        const char* cmdLine;
        const char* savedAs;
        bool asks;
        bool table;
    };
    // A file opened without an extension is saved under another name, which is new, so no question
    // comes and a table gets a record. "SONG2.DAT" keeps its extension and is saved over itself: a
    // question, but no record.
    const Case cases[] = {
        {"SONG2", "song2", "SONG2.SNG", false, true},
        {"SONG2", "song2", "SONG2.SNG", false, false},
        {"SONG2.DAT", "song2.dat", "SONG2.DAT", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.table ? " with a table" : " without a table"));
        Scenario s(120, 36);
        bool done = false;
        const std::string image = SongImage("OLD NAME");
        s.writeFile(c.file, image);
        if (c.table)
            s.writeFile("CAT.TBL", Table(0));
        bool asked = false;
        s.then([&] {
             Retype(s, "NEW");
             Save(s);
         })
            .then([&] {
                // Recorded here and compared after the run, so a box is answered whether or not it
                // was expected and the script does not get stuck.
                asked = Box(s) != 0;
                if (asked)
                    s.key('Y');
            })
            .then([&] {
                EXPECT_EQ(Box(s), (HWND)0);
                // Read during the run because the second save below overwrites this file.
                EXPECT_EQ(s.readFile(c.savedAs), fixtures::WithSongName(image, "NEW"));
                Retype(s, "AGAIN");
                Save(s); // the file exists now
            })
            .then([&] {
                ASSERT_NE(Box(s), (HWND)0);
                s.key('Y');
            })
            .then([&] {
                done = true;
                CloseProgram(s);
            });
        s.run(WinMain, c.cmdLine);
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_EQ(asked, c.asks);
        // When the extension was added, the file that was opened is a different one and must be
        // left untouched.
        if (std::string(c.file) != c.savedAs) {
            EXPECT_EQ(s.readFile(c.file), image);
        }
        // A save must not create a table where the directory has none.
        if (!c.table) {
            EXPECT_FALSE(HasTable(s));
            continue;
        }
        std::string table = s.readFile("CAT.TBL");
        if (c.asks) {
            EXPECT_EQ(table, Table(0)); // an existing file gets no record
            continue;
        }
        // one record, renamed by the second save
        ASSERT_EQ(table.size(), 67u);
        // The 67 bytes are a 16-byte head, one 50-byte record and a final zero byte. Within the
        // record the song name starts at 0 and the file name, without its extension, at 31, each
        // ended by a zero; hence the offsets 16 and 47. The head must be the same as in a table
        // without records.
        EXPECT_EQ(table.substr(0, 16), Table(0).substr(0, 16));
        EXPECT_EQ(std::string(table.c_str() + 16), "AGAIN");
        EXPECT_EQ(std::string(table.c_str() + 16 + 31), "SONG2");
        EXPECT_EQ(table[16 + 48], '\0');
        EXPECT_EQ(table[66], '\0');
    }
}

// The close question of a changed document, answered each way.
TEST(Documents, TheCloseQuestion) {
    struct Case {
        const char* what;
        WORD answer;
        bool stays;
        bool written;
    };
    // The three answers differ in two results: whether the document stays open, and whether the
    // edit reaches the file. Only Yes leads to a save, and with it to a second question.
    const Case cases[] = {
        {"Cancel", VK_ESCAPE, true, false},
        {"No", 'N', false, false},
        {"Yes", 'Y', false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        bool done = false;
        const std::string image = SongImage("MY SONG");
        s.writeFile("SONG1.SNG", image);
        s.then([&] {
             Retype(s, "EDITED");
             s.key(VK_F4, kCtrl);
         })
            .then([&] {
                HWND box = Box(s);
                ASSERT_NE(box, (HWND)0);
                EXPECT_EQ(s.text(box), "Dorvuｱﾌﾟﾘｹｰｼｮﾝ");
                EXPECT_TRUE(OnScreen(s, "SONG1.SNG は変更されました．"));
                s.key(c.answer);
            })
            .then([&] {
                // For Cancel and No this step does nothing; it keeps the later steps at the same
                // position for all three answers.
                if (c.written) { // the overwrite question of the save
                    ASSERT_NE(Box(s), (HWND)0);
                    s.key('Y');
                }
            })
            .then([&] {
                EXPECT_EQ(Box(s), (HWND)0);
                EXPECT_EQ(Documents(s), c.stays ? 1 : 0);
                // After Cancel the document is still open and changed, so it is closed again here
                // and the next step answers No. Without that, closing the program would stop at
                // the question.
                if (c.stays) {
                    EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
                    EXPECT_EQ(s.text(g_hwndActiveEdit), "EDITED");
                    s.key(VK_F4, kCtrl);
                }
            })
            .then([&] {
                if (c.stays) // close it after all, without saving
                    s.key('N');
            })
            .then([&] {
                done = true;
                CloseProgram(s);
            });
        s.run(WinMain, "song1.sng");
        EXPECT_TRUE(done) << "the program ended before its last step";
        std::string expected = image;
        // The new line is written over the old bytes without shortening the image. "EDITED" with
        // CR LF is 8 bytes and covers offsets 25 to 32; the old line "MY SONG" with CR LF was 9
        // bytes, so its LF remains at offset 33.
        if (c.written)
            expected.replace(25, 8, "EDITED\r\n");
        EXPECT_EQ(s.readFile("SONG1.SNG"), expected);
    }
}

// A save that did not write leaves the document changed, so the edit is
// asked about again before it can be lost.
TEST(Documents, ASaveThatDoesNotWriteLeavesTheDocumentChanged) {
    struct Case {
        const char* what;
        const char* message;
    };
    const Case cases[] = {
        {"overwrite declined", "オーバーライトしてよろしいですか？"},
        {"cannot create", "ファイル 'SUB\\SONG1.SNG' は作成できません．"},
        {"write fails", "書き込みに失敗しました。"},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        SCOPED_TRACE(what);
        Scenario s(120, 36);
        bool done = false;
        // The song lies in a subdirectory so that a case can remove the directory after loading
        // and make creating the file fail.
        fs::create_directory(s.dir() + "/SUB");
        const std::string image = SongImage("MY SONG", 6000);
        s.writeFile("SUB/SONG1.SNG", image);
        // Held outside the steps because the limit is set in one step and lifted in the next. The
        // song must be larger than the 1000 bytes allowed, or the write would succeed.
        std::unique_ptr<FileSizeLimit> limit;
        bool shown = false;
        s.then([&] {
             Retype(s, "EDITED");
             // With the directory gone no file exists to overwrite, so the save goes straight to
             // its error box. The next step leaves that box alone and the one after it checks the
             // message.
             if (what == "cannot create")
                 fs::remove_all(s.dir() + "/SUB");
             Save(s);
         })
            .then([&] {
                if (what != "cannot create") { // the overwrite question first
                    ASSERT_NE(Box(s), (HWND)0);
                    if (what == "overwrite declined") {
                        shown = OnScreen(s, c.message);
                        s.key('N');
                        return;
                    }
                    // Set only just before the answer that starts the write, so that writing the
                    // song file beforehand is not affected.
                    limit = std::make_unique<FileSizeLimit>(1000);
                    s.key('Y');
                }
            })
            .then([&] {
                if (what != "overwrite declined") {
                    // Lifted before anything is checked, since a failing ASSERT would leave the
                    // step with the limit still in force. In the "cannot create" case the pointer
                    // is empty and reset does nothing.
                    limit.reset();
                    ASSERT_NE(Box(s), (HWND)0);
                    shown = OnScreen(s, c.message);
                    s.key(VK_RETURN);
                }
            })
            .then([&] {
                EXPECT_EQ(Box(s), (HWND)0);
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
                CloseProgram(s);
            })
            .then([&] {
                // the edit is not lost without a question
                ASSERT_NE(Box(s), (HWND)0);
                EXPECT_TRUE(OnScreen(s, "は変更されました．"));
                done = true;
                s.key('N');
            });
        s.run(WinMain, "sub\\song1.sng");
        EXPECT_TRUE(done) << "the program ended before its last step";
        EXPECT_TRUE(shown);
        // In the "cannot create" case the directory was removed by the test itself, so there is
        // nothing to compare.
        if (what != "cannot create") {
            // the old file stays whole, and no temporary is left beside it
            EXPECT_EQ(s.readFile("SUB/SONG1.SNG"), image);
            EXPECT_EQ(
                std::distance(fs::directory_iterator(s.dir() + "/SUB"), fs::directory_iterator()),
                1);
        }
    }
}

// Yes in the close question with a save that fails keeps the document, and
// the frame with it.
TEST(Documents, AFailedSaveInTheCloseQuestionKeepsTheDocumentAndTheFrame) {
    Scenario s(120, 36);
    bool done = false;
    fs::create_directory(s.dir() + "/SUB");
    s.writeFile("SUB/SONG1.SNG", SongImage("MY SONG"));
    s.then([&] {
         Retype(s, "EDITED");
         // Removed after loading and before the close, so the save started by answering Yes cannot
         // create its file.
         fs::remove_all(s.dir() + "/SUB");
         CloseProgram(s);
     })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0);
            EXPECT_TRUE(OnScreen(s, "は変更されました．"));
            s.key('Y');
        })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0);
            EXPECT_TRUE(OnScreen(s, "は作成できません．"));
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(Box(s), (HWND)0);
            // The failed save must stop the whole shutdown: the frame, the document and its
            // changed mark all survive, and closing again asks again.
            EXPECT_TRUE(IsWindow(g_hwndFrame));
            EXPECT_EQ(Documents(s), 1);
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
            CloseProgram(s);
        })
        .then([&] {
            done = true;
            s.key('N');
        });
    EXPECT_EQ(s.run(WinMain, "sub\\song1.sng"), 0);
    EXPECT_TRUE(done) << "the program ended before its last step";
}

// Browsing to another directory in the chooser after a document was opened
// does not move where it saves, nor which table gets its record.
TEST(Documents, ADocumentSavesWhereItWasOpened) {
    Scenario s(120, 36);
    bool done = false;
    fs::create_directory(s.dir() + "/SUB");
    const std::string image = SongImage("MY SONG");
    s.writeFile("SONG1", image);
    // The tables start with different record counts, one here and none in SUB, so the checks at
    // the end can tell which of them got the new record.
    s.writeFile("CAT.TBL", Table(1));
    s.writeFile("SUB/OTHER.TBL", Table(0));
    s.then([&] {
         s.alt('f');
         s.key('O');
     })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0);
            // A path with a wildcard makes the chooser change directory instead of opening a file.
            // The Escape in the next step closes the chooser, but the new current directory stays.
            Retype(s, "sub\\*.sng");
            s.key(VK_RETURN);
        })
        .then([&] { s.key(VK_ESCAPE); })
        .then([&] {
            // OF_PARSE only fills in the full path and opens nothing, so "X" need not exist. The
            // path shows the current directory; without this check the test could pass although
            // nothing had moved.
            OFSTRUCT of;
            ASSERT_NE(OpenFile("X", &of, OF_PARSE), HFILE_ERROR);
            ASSERT_NE(std::string(of.szPathName).find("\\SUB\\X"), std::string::npos)
                << "the chooser did not change the directory";
            EXPECT_EQ(Box(s), (HWND)0);
            Retype(s, "NEW");
            Save(s);
        })
        .then([&] {
            EXPECT_EQ(Box(s), (HWND)0); // SONG1.SNG is new where it is saved
            done = true;
            CloseProgram(s);
        });
    s.run(WinMain, "song1");
    EXPECT_TRUE(done) << "the program ended before its last step";
    EXPECT_EQ(s.readFile("SONG1.SNG"), fixtures::WithSongName(image, "NEW"));
    EXPECT_FALSE(fs::exists(s.dir() + "/SUB/SONG1.SNG"));
    EXPECT_EQ(s.readFile("SUB/OTHER.TBL"), Table(0));
    std::string table = s.readFile("CAT.TBL");
    ASSERT_EQ(table.size(), 117u);
    // The file of 117 bytes is the 16-byte head, two records of 50 and the final zero byte. The
    // existing record fills offsets 16 to 65, so the new one starts at 66 and its file name at 97.
    EXPECT_EQ(std::string(table.c_str() + 66), "NEW");
    EXPECT_EQ(std::string(table.c_str() + 66 + 31), "SONG1");
}

// A name too long for the title is refused whole; a document renamed in the
// save-as dialog keeps saving to the file that name meant then, wherever the
// chooser browses afterwards.
TEST(Documents, ARenamedDocumentSavesWhereItWasRenamedTo) {
    Scenario s(120, 36);
    fs::create_directory(s.dir() + "/SUB");
    const std::string image = SongImage("MY SONG");
    s.writeFile("SONG1.SNG", image);
    // Comes to 70 characters with the extension. It must be refused, not cut to a shorter name and
    // saved under that.
    const std::string tooLong = std::string(66, 'l') + ".sng";
    bool done = false;
    s.then([&] {
         s.alt('f');
         s.key('A');
     })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0);
            EXPECT_EQ(s.text(Box(s)), "新規保管");
            Retype(s, tooLong);
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_TRUE(OnScreen(s, "は作成できません．"));
            s.key(VK_RETURN);
        })
        .then([&] {
            // The refusal leaves the title as it was and the save-as dialog open, so the next name
            // can be typed straight into it.
            EXPECT_EQ(s.text(g_hwndActiveDoc), "SONG1.SNG");
            Retype(s, "new.sng");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(Box(s), (HWND)0); // a new file: no question
            EXPECT_EQ(s.text(g_hwndActiveDoc), "NEW.SNG");
            // Nothing was edited yet, so the new file is an exact copy of the opened one.
            EXPECT_EQ(s.readFile("NEW.SNG"), image);
            s.alt('f');
            s.key('O');
        })
        .then([&] {
            Retype(s, "sub\\*.sng");
            s.key(VK_RETURN);
        })
        .then([&] { s.key(VK_ESCAPE); })
        .then([&] {
            OFSTRUCT of;
            ASSERT_NE(OpenFile("X", &of, OF_PARSE), HFILE_ERROR);
            ASSERT_NE(std::string(of.szPathName).find("\\SUB\\X"), std::string::npos);
            Retype(s, "EDITED");
            Save(s);
        })
        .then([&] {
            ASSERT_NE(Box(s), (HWND)0); // NEW.SNG exists where it saves
            EXPECT_TRUE(OnScreen(s, "オーバーライトしてよろしいですか？"));
            s.key('Y');
        })
        .then([&] {
            done = true;
            CloseProgram(s);
        });
    s.run(WinMain, "song1.sng");
    EXPECT_TRUE(done) << "the program ended before its last step";
    EXPECT_EQ(s.readFile("NEW.SNG"), fixtures::WithSongName(image, "EDITED"));
    // From the rename on, saves go to NEW.SNG only; the song first opened keeps its contents.
    EXPECT_EQ(s.readFile("SONG1.SNG"), image);
    // Lists the whole tree to show that no stray file was left, neither in SUB nor under a
    // shortened form of the long name. Directory order is unspecified, so the names are sorted
    // before comparing.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(s.dir()))
        names.push_back(fs::relative(e.path(), s.dir()).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NEW.SNG", "SONG1.SNG", "SUB"}));
}
