// The frame's commands driven by real input: Open and Delete, the menu's
// graying, F1, the notices, Save As, Exit, the window menu and the About box.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Starts the program through WinMain and drives the frame's commands with keys and clicks, then
// checks windows, message boxes, song files and the table. A step sends the input and a following
// step looks at the result, so the order of the `then` calls is the order of the user's actions.
// The program's globals for the frame, the client and the active document are read directly, and
// they have meaning only while `run` is going on. Each case builds a new Scenario with its own
// files, and its steps must close the program, by Quit or by the Exit command, for `run` to
// return.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
using namespace app_test;

// Alt with the popup's letter opens it, and the typed letter picks the entry. Both are only sent
// here; what the command does can be checked from the next step on.
void Menu(Scenario& s, char popup, const char* entry) {
    s.alt(popup);
    s.type(entry);
}

// Alt+F4 closes the frame. A document with unsaved changes would raise the save question, so tests
// call this when nothing is left unsaved.
void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

// Collects the client's direct children from the top of the Z order down, so the order changes
// when another document is activated. Owned children are skipped, since the title under a
// minimized document is one and is no document itself.
std::vector<HWND> Documents() {
    std::vector<HWND> docs;
    for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (!GetWindow(w, GW_OWNER))
            docs.push_back(w);
    return docs;
}

// Types a name into the chooser and accepts it.
void Choose(Scenario& s, const std::string& name) {
    // Needs the focus in the chooser's edit box. A pattern such as SUB\*.SNG makes the chooser
    // move and list again instead of closing, so another Choose can follow.
    Retype(s, name);
    s.key(VK_RETURN);
}

} // namespace

TEST(Commands, OpeningAnOpenSongActivatesItsWindow) {
    // A pair of names and whether they mean one file. An empty `first` stands for the full path,
    // which is known only once the scenario has its directory.
    struct Case {
        std::string first; // opened from the command line
        const char* typed; // then chosen in Open
        bool same;
    };
    // The first two cases differ at most in upper and lower case; the next two are a name and its
    // beginning, tried both ways round, so that a comparison which stops at the shorter name
    // fails.
    const std::vector<Case> cases = {
        {"song1.sng", "SONG1.SNG", true},
        {"song1.sng", "song1.sng", true},
        {"SONG1.SN", "SONG1.SNG", false}, // only equal names match
        {"SONG1.SNG", "SONG1.SN", false},
        {"", "song1.sng", true}, // opened by its full path: the same file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("FIRST"));
        s.writeFile("SONG1.SN", Song("SHORTER"));
        s.writeFile("OTHER.SNG", Song("OTHER"));
        std::string first = c.first.empty() ? s.dosDir() + "\\SONG1.SNG" : c.first;
        HWND firstDoc = 0;
        s.then([&] {
             // Kept by reference for the later steps, where it is compared with the active
             // document.
             firstDoc = g_hwndActiveDoc;
             ASSERT_TRUE(firstDoc);
             Menu(s, 'f', "o");
         })
            .then([&] { Choose(s, "OTHER.SNG"); })
            .then([&] {
                ASSERT_EQ(Documents().size(), 2u);
                // OTHER.SNG has to be in front first; otherwise the active window would already be
                // the expected one and the last check would pass without any activation.
                ASSERT_NE(g_hwndActiveDoc, firstDoc);
                Menu(s, 'f', "o");
            })
            .then([&] { Choose(s, c.typed); })
            .then([&] {
                if (c.same) {
                    // Two windows, the first and OTHER.SNG, mean that the open one was reused; a
                    // third would be a second copy of the same song.
                    EXPECT_EQ(Documents().size(), 2u);
                    EXPECT_EQ(g_hwndActiveDoc, firstDoc);
                } else {
                    EXPECT_EQ(Documents().size(), 3u);
                    EXPECT_NE(g_hwndActiveDoc, firstDoc);
                }
                Quit(s);
            });
        s.run(WinMain, first);
    }
}

TEST(Commands, TwoFilesSharingARelativeNameAreNotConfused) {
    Scenario s(120, 36);
    std::filesystem::create_directory(s.dir() + "/SUB");
    s.writeFile("X.SNG", Song("TOP"));
    s.writeFile("SUB/X.SNG", Song("INNER"));
    // The window of the outer X.SNG, opened from the command line as x.sng; the one opened later
    // must differ from it.
    HWND top = 0;
    s.then([&] {
         top = g_hwndActiveDoc;
         Menu(s, 'f', "o");
     })
        .then([&] { Choose(s, "SUB\\*.SNG"); }) // moves into SUB
        .then([&] { Choose(s, "X.SNG"); })
        .then([&] {
            ASSERT_EQ(Documents().size(), 2u);
            EXPECT_NE(g_hwndActiveDoc, top);
            // The title is the bare name in both windows, so it cannot tell them apart; the song
            // name INNER proves that the file in SUB was read.
            EXPECT_EQ(s.text(g_hwndActiveDoc), "X.SNG");
            EXPECT_EQ(s.text(g_hwndActiveEdit), "INNER");
            Quit(s);
        });
    s.run(WinMain, "x.sng");
}

TEST(Commands, DeleteRemovesTheFileAndItsRecord) {
    // `catalogued` says whether a table is written, and `yes` how the question is answered.
    struct Case {
        bool catalogued;
        bool yes;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.catalogued ? "table" : "no table") + (c.yes ? " yes" : " no"));
        Scenario s(120, 36);
        // Kept as a string so that the file can be compared with it byte by byte after a No.
        const std::string table = Table({{"ALPHA", "A"}, {"BRAVO", "B"}});
        if (c.catalogued)
            s.writeFile("SONGS.TBL", table);
        s.writeFile("A.SNG", Song("ALPHA"));
        s.writeFile("B.SNG", Song("BRAVO"));
        s.then([&] { Menu(s, 'f', "d"); })
            .then([&] {
                HWND chooser = s.find("#32770", "ファイルの削除");
                ASSERT_TRUE(chooser);
                // The first row, ALPHA; selecting it puts A.SNG in the edit box, and Return in the
                // next step accepts that name.
                s.click(GetDlgItem(chooser, IDC_SONGS), 8, 8);
            })
            .then([&] { s.key(VK_RETURN); })
            .then([&] {
                // The question has the same class and caption as the chooser, so the text and the
                // Yes and No buttons are what show that it is the question.
                HWND box = s.find("#32770", "ファイルの削除");
                ASSERT_TRUE(box);
                EXPECT_TRUE(Shows(s, u8"A.SNG を削除します。よろしいですか？"));
                s.click(GetDlgItem(box, c.yes ? IDYES : IDNO));
            })
            .then([&] {
                // The file must be gone after Yes and still there after No.
                EXPECT_EQ(std::filesystem::exists(s.dir() + "/A.SNG"), !c.yes);
                EXPECT_EQ(s.readFile("B.SNG"), Song("BRAVO"));
                // After Yes the table must equal one written with BRAVO alone, header included;
                // after No it must not change by a byte. Without a table, deleting must not create
                // one.
                if (c.catalogued)
                    EXPECT_EQ(s.readFile("SONGS.TBL"), c.yes ? Table({{"BRAVO", "B"}}) : table);
                else
                    EXPECT_FALSE(std::filesystem::exists(s.dir() + "/SONGS.TBL"));
                // Opens the chooser again to show that the new listing agrees with the disk, read
                // from the table in two cases and from the song files in the third.
                Menu(s, 'f', "d");
            })
            .then([&] {
                HWND chooser = s.find("#32770", "ファイルの削除");
                ASSERT_TRUE(chooser);
                std::vector<std::string> left = {"BRAVO"};
                if (!c.yes)
                    left.insert(left.begin(), "ALPHA");
                EXPECT_EQ(s.listItems(GetDlgItem(chooser, IDC_SONGS)), left);
                s.key(VK_ESCAPE);
            })
            .then([&] { Quit(s); });
        s.run(WinMain);
    }
}

TEST(Commands, DeletingAReadOnlySongSaysSoAndKeepsTheTable) {
    Scenario s(120, 36);
    const std::string table = Table({{"ALPHA", "A"}, {"BRAVO", "B"}});
    s.writeFile("SONGS.TBL", table);
    s.writeFile("A.SNG", Song("ALPHA"));
    s.writeFile("B.SNG", Song("BRAVO"));
    // Set after the file is written, since the write needs permission. On POSIX, removing a file
    // depends on its directory's mode and not on its own, so it is not the host that refuses here.
    ASSERT_EQ(chmod((s.dir() + "/A.SNG").c_str(), 0444), 0);
    s.then([&] { Menu(s, 'f', "d"); })
        .then([&] { Choose(s, "A.SNG"); })
        .then([&] { s.key(VK_RETURN); }) // Yes
        .then([&] {
            ASSERT_TRUE(s.find("#32770", "エラー"));
            EXPECT_TRUE(Shows(s, u8"ファイルが削除できません。"));
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(s.readFile("A.SNG"), Song("ALPHA"));
            // The record must stay when its file could not be deleted; otherwise a song that still
            // exists would drop out of the table's listing.
            EXPECT_EQ(s.readFile("SONGS.TBL"), table);
            Quit(s);
        });
    s.run(WinMain);
}

TEST(Commands, TheMenuGraysWhatNeedsADocument) {
    // Saving and arranging are pointless without a document, so these are gray exactly when none
    // is open.
    const UINT needDocument[] = {CMD_SAVE,    CMD_SAVE_AS,       CMD_TILE,
                                 CMD_CASCADE, CMD_ARRANGE_ICONS, CMD_CLOSE_ALL};
    const UINT always[] = {CMD_NEW,           CMD_CONTENTS,      CMD_OPEN,
                           CMD_DELETE,        CMD_EXIT,          CMD_HELP_INDEX,
                           CMD_HELP_KEYBOARD, CMD_HELP_COMMANDS, CMD_HELP_PROCEDURES,
                           CMD_HELP_ON_HELP,  CMD_ABOUT};
    for (bool withDocument : {false, true}) {
        SCOPED_TRACE(withDocument ? "a document" : "no document");
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("FIRST"));
        // Runs while a popup is open and looks ids up by command, so each run covers the entries
        // of the whole menu bar, not just that popup. For an unknown id GetMenuState returns all
        // bits set, which reads as grayed and fails the second loop.
        auto check = [&] {
            HMENU menu = GetMenu(g_hwndFrame);
            for (UINT id : needDocument)
                EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0, !withDocument)
                    << id;
            for (UINT id : always)
                EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
            // The first Esc closes the popup and the second leaves the menu bar, so that the next
            // Alt key starts afresh.
            s.key(VK_ESCAPE);
            s.key(VK_ESCAPE);
        };
        // The steps run only later, in `run`, when the loop is over, so `popup` is captured by
        // value.
        for (char popup : {'f', 'w', 'h'})
            s.then([&, popup] { s.alt(popup); }).then(check);
        if (!withDocument) {
            // a grayed entry chosen by its letter does nothing; the menu stays open
            for (const char* entry : {"s", "a"})
                s.then([&, entry] { Menu(s, 'f', entry); }).then([&] {
                    // Neither a save dialog nor a message may come up. Two Esc follow because the
                    // menu is still open.
                    EXPECT_FALSE(s.find("#32770"));
                    s.key(VK_ESCAPE);
                    s.key(VK_ESCAPE);
                });
        }
        s.then([&] {
            EXPECT_EQ(Documents().size(), withDocument ? 1u : 0u);
            Quit(s);
        });
        s.run(WinMain, withDocument ? "song1.sng" : "");
    }
}

TEST(Commands, F1AndTheHelpEntryShowHowToUseHelp) {
    struct Case {
        const char* cmdLine;
        bool byMenu;
    };
    // F1 is tried with no document and with the focus in one, where the edit box gets the key
    // first; the menu entry is tried once.
    for (Case c : {Case{"", false}, Case{"song1.sng", false}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.cmdLine) + (c.byMenu ? " menu" : " F1"));
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("FIRST"));
        s.then([&] {
             if (c.byMenu)
                 Menu(s, 'h', "u");
             else
                 s.key(VK_F1);
         })
            .then([&] {
                EXPECT_TRUE(s.find("DorvuHelp"));
                EXPECT_TRUE(Shows(s, u8"ヘルプの使い方"));
                s.key(VK_ESCAPE);
            })
            .then([&] {
                // Esc must close the help window before Quit, so that Alt+F4 reaches the frame.
                EXPECT_FALSE(s.find("DorvuHelp"));
                Quit(s);
            });
        s.run(WinMain, c.cmdLine);
    }
}

TEST(Commands, NewContentsAndTheHelpTopicsOnlyGiveNotices) {
    // The popup and entry letters with the caption and text of the message they must raise.
    struct Case {
        char popup;
        const char* entry;
        const char* caption;
        const char8_t* text;
    };
    const Case cases[] = {
        {'f', "n", "ファイルの作成", u8"楽譜の編集や演奏もできたら良いと思いますが・・・。"},
        {'f', "e", "エラー", u8"この機能は次回バージョンでサポートするかもしれません。"},
        {'h', "i", "エラー", u8"ヘルプ機能は次回のバージョンでサポートするかもしれません。"},
        {'h', "k", "エラー", u8"ヘルプ機能は次回のバージョンでサポートするかもしれません。"},
        {'h', "c", "エラー", u8"ヘルプ機能は次回のバージョンでサポートするかもしれません。"},
        {'h', "p", "エラー", u8"ヘルプ機能は次回のバージョンでサポートするかもしれません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.popup) + c.entry);
        Scenario s(120, 36);
        s.then([&] { Menu(s, c.popup, c.entry); })
            .then([&] {
                EXPECT_TRUE(s.find("#32770", c.caption));
                // The comparison ignores blanks, line ends and frame characters, so the text
                // matches even where the box wraps it.
                EXPECT_TRUE(Shows(s, c.text));
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_FALSE(s.find("#32770"));
                // New must not leave an empty document behind, and the help topics must not open
                // the help window.
                EXPECT_TRUE(Documents().empty());
                EXPECT_FALSE(s.find("DorvuHelp"));
                Quit(s);
            });
        s.run(WinMain);
    }
}

TEST(Commands, SaveAsCancelSavesNothingAndOkSavesUnderTheNewName) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.writeFile("SONGS.TBL", Table({{"FIRST", "SONG1"}}));
    s.then([&] {
         // The click gives the song name the focus and End moves the caret behind FIRST, so the
         // name becomes FIRST X and the document counts as changed.
         s.click(g_hwndActiveEdit);
         s.key(VK_END);
         s.type(" X");
     })
        .then([&] { Menu(s, 'f', "a"); })
        .then([&] {
            Retype(s, "NEW.SNG");
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(std::filesystem::exists(s.dir() + "/NEW.SNG"));
            EXPECT_EQ(s.text(g_hwndActiveDoc), "SONG1.SNG");
            // Still marked as changed: a cancelled Save As must not let the edit be lost without a
            // question later.
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
            Menu(s, 'f', "a");
        })
        .then([&] {
            // Typed in lower case and without an extension: the title becomes NEW and the file
            // NEW.SNG.
            Retype(s, "new");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(s.text(g_hwndActiveDoc), "NEW");
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
            // The expected bytes are the original song with only its name replaced, so the save
            // must carry the rest of the file over unchanged.
            EXPECT_EQ(s.readFile("NEW.SNG"), fixtures::WithSongName(Song("FIRST"), "FIRST X"));
            EXPECT_EQ(s.readFile("NEW.SNG").size(), 140u);
            // Save As writes the new file only; the one the song came from keeps its old name.
            EXPECT_EQ(s.readFile("SONG1.SNG"), Song("FIRST"));
            // the new song is catalogued
            std::string table = s.readFile("SONGS.TBL");
            // 16 bytes of header, two records of 50 and a closing byte make 117, so a second
            // record was added beside the one for SONG1.
            ASSERT_EQ(table.size(), 16u + 2 * 50 + 1);
            // The second record starts at 16 + 50 = 66. Eight bytes are the seven of FIRST X and
            // its zero byte; the base name follows 31 bytes into the record, at 97.
            EXPECT_EQ(table.substr(66, 8), std::string("FIRST X") + '\0');
            EXPECT_EQ(table.substr(66 + 31, 4), std::string("NEW") + '\0');
            Quit(s);
        });
    s.run(WinMain, "song1.sng");
}

TEST(Commands, ExitAsksTheSaveQuestionFirst) {
    // `answer` is the button pressed in the save question, `saved` the song name that the file
    // must hold after the program has ended.
    struct Case {
        int answer;
        const char* saved;
    };
    for (Case c : {Case{IDCANCEL, "FIRST"}, Case{IDNO, "FIRST"}, Case{IDYES, "FIRST X"}}) {
        SCOPED_TRACE(c.answer);
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("FIRST"));
        // Looks the box up at each call, because after Cancel a second Exit raises a new one.
        auto question = [&] { return s.find("#32770", "Dorvuｱﾌﾟﾘｹｰｼｮﾝ"); };
        s.then([&] {
             s.click(g_hwndActiveEdit);
             s.key(VK_END);
             s.type(" X");
         })
            .then([&] { Menu(s, 'f', "x"); })
            .then([&] {
                ASSERT_TRUE(question());
                EXPECT_TRUE(Shows(s, u8"SONG1.SNG は変更されました．"));
                s.click(GetDlgItem(question(), c.answer));
            });
        // Yes leads to a second box, which asks about overwriting the existing file; without an
        // answer there the program would not end.
        if (c.answer == IDYES)
            s.then([&] { s.click(GetDlgItem(s.find("#32770", "ファイルの保管"), IDYES)); });
        // Cancel keeps the program running, so this case must exit again and answer No, or `run`
        // would not return.
        if (c.answer == IDCANCEL)
            s.then([&] {
                 // still running, the document kept
                 EXPECT_EQ(Documents().size(), 1u);
                 EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
                 Menu(s, 'f', "x");
             }).then([&] { s.click(GetDlgItem(question(), IDNO)); });
        s.run(WinMain, "song1.sng");
        // Read after the program has ended. For Cancel and No the name put in is the one already
        // there, so the file must equal the original.
        EXPECT_EQ(s.readFile("SONG1.SNG"), fixtures::WithSongName(Song("FIRST"), c.saved));
    }
}

TEST(Commands, AWindowMenuChoiceActivatesItsDocument) {
    Scenario s(120, 36);
    s.writeFile("A.SNG", Song("ALPHA"));
    s.writeFile("B.SNG", Song("BRAVO"));
    HWND a = 0;
    s.then([&] {
         a = g_hwndActiveDoc;
         Menu(s, 'f', "o");
     })
        .then([&] { Choose(s, "B.SNG"); })
        .then([&] {
            // Makes sure that B.SNG is in front, so that the menu choice has something to change.
            ASSERT_NE(g_hwndActiveDoc, a);
            // the entries after Close All: "1 A.SNG", "2 B.SNG"; Up wraps to the last
            s.alt('w');
            // The first Up lands on the last entry, 2 B.SNG, and the second on 1 A.SNG.
            s.key(VK_UP);
            s.key(VK_UP);
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(g_hwndActiveDoc, a);
            EXPECT_EQ(s.text(g_hwndActiveEdit), "ALPHA");
            Quit(s);
        });
    s.run(WinMain, "a.sng");
}

TEST(Commands, TheWindowCommandsArrangeAndCloseDocuments) {
    Scenario s(120, 36);
    s.writeFile("A.SNG", Song("ALPHA"));
    s.writeFile("B.SNG", Song("BRAVO"));
    auto rectOf = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    };
    s.then([&] { Menu(s, 'f', "o"); })
        .then([&] { Choose(s, "B.SNG"); })
        .then([&] { Menu(s, 'w', "t"); })
        .then([&] {
            std::vector<HWND> docs = Documents();
            ASSERT_EQ(docs.size(), 2u);
            // `both` only receives the overlap; what counts is whether IntersectRect reports one.
            RECT a = rectOf(docs[0]), b = rectOf(docs[1]), both;
            EXPECT_FALSE(IntersectRect(&both, &a, &b)); // side by side
            Menu(s, 'w', "c");
        })
        .then([&] {
            std::vector<HWND> docs = Documents();
            RECT a = rectOf(docs[0]), b = rectOf(docs[1]), both;
            EXPECT_TRUE(IntersectRect(&both, &a, &b)); // stacked
            // Overlapping alone would also hold for two windows in the very same place, so the
            // left edges must differ too.
            EXPECT_NE(a.left, b.left);
            // a changed document refuses Close All when the question is cancelled
            s.click(g_hwndActiveEdit);
            // Marks the document as changed, which is what makes Close All ask.
            s.type("Z");
        })
        .then([&] { Menu(s, 'w', "a"); })
        .then([&] { s.click(GetDlgItem(s.find("#32770", "Dorvuｱﾌﾟﾘｹｰｼｮﾝ"), IDCANCEL)); })
        .then([&] {
            // Cancel keeps both documents, also the unchanged one.
            EXPECT_EQ(Documents().size(), 2u);
            Menu(s, 'w', "a");
        })
        .then([&] { s.click(GetDlgItem(s.find("#32770", "Dorvuｱﾌﾟﾘｹｰｼｮﾝ"), IDNO)); })
        .then([&] {
            // After No the changes are dropped and both windows go. The active document must be
            // null by then, and the client window stays visible for the next document.
            EXPECT_TRUE(Documents().empty());
            EXPECT_FALSE(g_hwndActiveDoc);
            EXPECT_TRUE(IsWindowVisible(g_hwndClient));
            Quit(s);
        });
    s.run(WinMain, "a.sng");
}

// A dialog's system menu holds Move and Close only; the frame's keeps every command.
TEST(Commands, ADialogsSystemMenuHoldsMoveAndClose) {
    Scenario s(120, 36);
    // Lists the menu's command ids in order. A separator has the id 0, which is the middle entry
    // expected for the dialog below.
    auto ids = [](HWND hwnd) {
        std::vector<UINT> out;
        HMENU sys = GetSystemMenu(hwnd, FALSE);
        for (int i = 0; i < GetMenuItemCount(sys); ++i)
            out.push_back(GetMenuItemID(sys, i));
        return out;
    };
    s.then([&] { Menu(s, 'h', "a"); })
        .then([&] {
            HWND about = s.find("#32770", "Dorvuについて");
            ASSERT_TRUE(about);
            EXPECT_EQ(ids(about), (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE}));
            // The frame's menu is compared only by size: more than the three entries of the dialog
            // shows that it was not cut down as well.
            EXPECT_GT(ids(g_hwndFrame).size(), 3u);
            // Alt+Space opens it, C closes the box
            s.key(VK_SPACE, platform::display::Modifiers{false, false, true});
            s.type("c");
        })
        .then([&] {
            EXPECT_FALSE(s.find("#32770"));
            Quit(s);
        });
    s.run(WinMain);
}

TEST(Commands, TheAboutBoxShowsItsLinesAndCloses) {
    // Both Return and Esc must close the box, so each gets a run of its own.
    for (WORD close : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        Scenario s(120, 36);
        s.then([&] { Menu(s, 'h', "a"); })
            .then([&] {
                HWND about = s.find("#32770", "Dorvuについて");
                ASSERT_TRUE(about);
                std::vector<std::string> lines;
                // Collects the text of each control, the button's included, so the lines are
                // checked without relying on their order or place.
                for (HWND w = GetWindow(about, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                    lines.push_back(s.text(w));
                for (const char* line :
                     {"for MS-WINDOWS 3.0", "Dorvu Ver 1.0",
                      "Copyright (C) 2026 Dorvu contributors", "All rights reserved.", "了解"})
                    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
                s.key(close);
            })
            .then([&] {
                EXPECT_FALSE(s.find("#32770"));
                Quit(s);
            });
        s.run(WinMain);
    }
}
