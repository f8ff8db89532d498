// The song chooser driven by real input: listings from a table or from the
// song files, picking, typing, moving through directories, Cancel.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include "dorvu.h"
#include "filedlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Runs the program through WinMain in a scenario's own directory and checks what the song chooser
// lists, shows and returns. A test writes its song files, queues steps with `then` and starts them
// with `run`; one step sends input and a later one reads the outcome, so the dialog handles the
// input in between. The helpers look the dialog and its controls up at each call and keep no
// window between steps. Dialog texts are compared as CP932, while host file names go in as UTF-8.
// The program has to be ended inside the steps, since checks placed after `run` wait for WinMain
// to return.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
using namespace app_test;

// Host names and screen texts are UTF-8; the literals of this file are CP932.
std::string U8(const char8_t* utf8) {
    // The cast changes only the pointer type, so the UTF-8 bytes pass through as they are; a plain
    // literal here would give CP932 bytes and another host file name.
    return reinterpret_cast<const char*>(utf8);
}

// Message boxes share the class #32770, so the caption picks the chooser out. The result is null
// once the dialog has closed, which the tests use as their check that it is gone.
HWND Chooser(const Scenario& s) {
    return s.find("#32770", "ファイルのオープン");
}

std::vector<std::string> Items(const Scenario& s, int id) {
    return s.listItems(GetDlgItem(Chooser(s), id));
}

std::string EditText(const Scenario& s) {
    return s.text(GetDlgItem(Chooser(s), IDC_FILENAME));
}

// Replaces the whole text of the focused edit box.
void ClickItem(Scenario& s, int id, int index) {
    // A row counts as 16 high and the extra 8 aims at its middle: index 2 gives y = 2 * 16 + 8 =
    // 40. The index counts from the top visible row, so the list must not be scrolled.
    s.click(GetDlgItem(Chooser(s), id), 8, index * 16 + 8);
}

void DoubleClickItem(Scenario& s, int id, int index) {
    // Aims at the same point as ClickItem. A single click on the same row just before could pair
    // with this one, so tests click another row in between.
    s.doubleClick(GetDlgItem(Chooser(s), id), 8, index * 16 + 8);
}

// Only sends the keys: Alt+F for the menu, then the entry's letter. The dialog can be looked for
// in the next step, not in the same one.
void OpenChooser(Scenario& s) {
    s.alt('f');
    s.type("o");
}

// Ends the program, so it belongs in the last step to run, after the chooser has closed and with
// no unsaved document that would raise a question.
void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

// Walks the direct children of the MDI client. The title under a minimized document is a child
// there too, but it has an owner, so the owner test keeps an icon from counting twice.
int DocumentCount() {
    int n = 0;
    for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (!GetWindow(w, GW_OWNER))
            ++n;
    return n;
}

} // namespace

TEST(Chooser, OpensOnTheCurrentDirectoryListingSongsAtOnce) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.writeFile("SONG2.SNG", Song("SECOND"));
    s.writeFile("SHORT.SNG", Song("TOO SHORT", 115)); // too short to read: beep, empty entry
    s.writeFile("NOTES.TXT", Song("NOT A SONG"));
    // Taken just before the chooser opens, so that the later check counts only the beeps of the
    // listing and not those of the start.
    int beeps = 0;
    s.then([&] {
         beeps = s.beeps();
         OpenChooser(s);
     })
        .then([&] {
            ASSERT_TRUE(Chooser(s));
            EXPECT_EQ(EditText(s), "*.SNG");
            // The file list runs parallel to the song list: row 0 is SHORT.SNG here and the empty
            // entry there. Dropping the unreadable file from one list alone would shift the later
            // rows and pick the wrong file.
            EXPECT_EQ(Items(s, IDC_FILES),
                      (std::vector<std::string>{"SHORT.SNG", "SONG1.SNG", "SONG2.SNG"}));
            EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"", "FIRST", "SECOND"}));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(Chooser(s), IDC_FILES)));
            EXPECT_EQ(s.text(GetDlgItem(Chooser(s), IDC_PATH)), s.dosDir());
            // One beep for SHORT.SNG. NOTES.TXT adds none and no row, as its name does not match
            // *.SNG.
            EXPECT_EQ(s.beeps(), beeps + 1);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(Chooser(s));
            EXPECT_EQ(DocumentCount(), 0);
            Quit(s);
        });
    s.run(WinMain);
}

TEST(Chooser, ListsATablesSongsInRecordOrderAlsoForMissingFiles) {
    Scenario s(120, 36);
    // ZULU stands before ALPHA so that record order differs from alphabetical order. MISSING has
    // no file on disk, and EXTRA.SNG below has a file but no record.
    s.writeFile("SONGS.TBL", Table({{"ZULU", "ZED"}, {"ALPHA", "ALPHA"}, {"GONE", "MISSING"}}));
    s.writeFile("ZED.SNG", Song("ZULU"));
    s.writeFile("ALPHA.SNG", Song("ALPHA"));
    s.writeFile("EXTRA.SNG", Song("NOT IN THE TABLE"));
    s.then([&] { OpenChooser(s); })
        .then([&] {
            EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"ZULU", "ALPHA", "GONE"}));
            EXPECT_EQ(Items(s, IDC_FILES),
                      (std::vector<std::string>{"ZED.SNG", "ALPHA.SNG", "MISSING.SNG"}));
            // Row 2 is GONE, the record without a file; picking it still yields a name, and the
            // failure comes only on accepting it.
            ClickItem(s, IDC_SONGS, 2);
        })
        .then([&] {
            EXPECT_EQ(EditText(s), "MISSING.SNG");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, u8"ファイル 'MISSING.SNG' はオープンできません．"));
            // Closes the message box, not the chooser; the next step checks that the chooser
            // became active again.
            s.key(VK_RETURN);
        })
        .then([&] {
            // the chooser stays, active again
            ASSERT_TRUE(Chooser(s));
            EXPECT_EQ(s.active(), Chooser(s));
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_EQ(DocumentCount(), 0);
            Quit(s);
        });
    s.run(WinMain);
}

TEST(Chooser, ATypedPatternDoesNotFilterATableListing) {
    Scenario s(120, 36);
    s.writeFile("SONGS.TBL", Table({{"BRAVO", "B1"}, {"ALPHA", "A1"}}));
    s.writeFile("B1.SNG", Song("BRAVO"));
    s.writeFile("A1.SNG", Song("ALPHA"));
    s.then([&] { OpenChooser(s); })
        .then([&] {
            Retype(s, "A*.SNG");
            s.key(VK_RETURN);
        })
        .then([&] {
            // BRAVO's file is B1.SNG, which A*.SNG does not match, so its presence shows that the
            // table decides the rows. The typed pattern itself stays in the edit box.
            EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"BRAVO", "ALPHA"}));
            EXPECT_EQ(EditText(s), "A*.SNG");
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

TEST(Chooser, WithoutATableListsOnlyTheFilesThatMatch) {
    // A typed pattern with the two lists it must leave; `files` and `songs` correspond row by row.
    struct Case {
        const char* typed;
        std::vector<std::string> files;
        std::vector<std::string> songs;
    };
    const std::vector<Case> cases = {
        {"A*.SNG", {"AB.SNG", "ALPHA.SNG"}, {"AB", "ALPHA"}},
        {"?ETA.SNG", {"BETA.SNG"}, {"BETA"}},
        {"*.SNG",
         {"AB.SNG", "ALPHA.SNG", "BETA.SNG", "ソング.SNG"},
         {"AB", "ALPHA", "BETA", "KANA"}},
        {"*.TXT", {}, {}},
        // a double-byte first letter: the pattern is not cut at its trail byte 0x5C
        {"ソ*.SNG", {"ソング.SNG"}, {"KANA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s(120, 36);
        // ALPHA.SNG is written before AB.SNG, yet the expected lists put AB first, so they follow
        // the names and not the order of creation.
        s.writeFile("ALPHA.SNG", Song("ALPHA"));
        s.writeFile("AB.SNG", Song("AB"));
        s.writeFile("BETA.SNG", Song("BETA"));
        // The host name is UTF-8 while the pattern in the last case is typed as CP932, so a match
        // also needs the conversion between the two.
        s.writeFile(U8(u8"ソング.SNG"), Song("KANA"));
        s.then([&] { OpenChooser(s); })
            .then([&] {
                Retype(s, c.typed);
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_EQ(Items(s, IDC_FILES), c.files);
                EXPECT_EQ(Items(s, IDC_SONGS), c.songs);
                EXPECT_EQ(EditText(s), c.typed);
                s.key(VK_ESCAPE);
            })
            .then([&] { Quit(s); });
        s.run(WinMain);
    }
}

TEST(Chooser, SelectingASongFillsTheEditBoxAndDoubleClickReturnsIt) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.writeFile("SONG2.SNG", Song("SECOND"));
    // Filled beforehand, so that a chooser which never wrote its result would leave "junk" and
    // fail the comparison.
    char buffer[NAME_BUFFER] = "junk";
    s.then([&] {
         // The dialog is called directly and not through the menu, so its caption has to be set
         // here; Chooser finds the dialog by this text.
         lstrcpy(g_chooserCaption, "ファイルのオープン");
         // Returns only when the dialog closes. The steps queued below run during this call, and
         // the comparison after it runs last.
         RunSongChooser(buffer); // the next steps run inside the dialog
         EXPECT_STREQ(buffer, "SONG2.SNG");
         Quit(s);
     })
        .then([&] { ClickItem(s, IDC_SONGS, 1); })
        .then([&] {
            EXPECT_EQ(EditText(s), "SONG2.SNG");
            ClickItem(s, IDC_SONGS, 0);
        })
        .then([&] {
            EXPECT_EQ(EditText(s), "SONG1.SNG");
            // Row 0 is selected at this point, so SONG2.SNG in the buffer can come only from the
            // double click on row 1 and not from the earlier selection.
            DoubleClickItem(s, IDC_SONGS, 1);
        });
    s.run(WinMain);
}

TEST(Chooser, CancelReturnsAnEmptyText) {
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "button" : "Esc");
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("FIRST"));
        char buffer[NAME_BUFFER] = "junk";
        s.then([&] {
             lstrcpy(g_chooserCaption, "ファイルのオープン");
             RunSongChooser(buffer);
             // A song was selected before cancelling, so the edit box held SONG1.SNG; the empty
             // text shows that neither that name nor "junk" is handed back.
             EXPECT_STREQ(buffer, "");
             Quit(s);
         })
            .then([&] { ClickItem(s, IDC_SONGS, 0); })
            .then([&] {
                if (byClick)
                    s.click(GetDlgItem(Chooser(s), IDCANCEL));
                else
                    s.key(VK_ESCAPE);
            });
        s.run(WinMain);
    }
}

TEST(Chooser, AnEmptyEditBoxDisablesOk) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.then([&] { OpenChooser(s); })
        .then([&] {
            // The box opens with *.SNG in it, so OK starts enabled; this is the baseline for the
            // check after the text is removed.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Chooser(s), IDOK)));
            Retype(s, "");
        })
        .then([&] {
            EXPECT_EQ(EditText(s), "");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Chooser(s), IDOK)));
            s.key(VK_RETURN); // nothing to accept: no message, the chooser stays
        })
        .then([&] {
            // A message box would have become the active window, so this shows both that none came
            // up and that Return did not close the chooser.
            EXPECT_EQ(s.active(), Chooser(s));
            s.type("S");
        })
        .then([&] {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Chooser(s), IDOK)));
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain);
}

TEST(Chooser, ADirectoryEntryGivesItsPatternAndDoubleClickEntersIt) {
    struct Case {
        std::string dir;      // host name of the subdirectory
        const char* selected; // its entry's text in the edit box
    };
    const std::vector<Case> cases = {
        {"SUB", "SUB\\*.SNG"}, {U8(u8"ソ"), "ソ\\*.SNG"}, // its trail byte 0x5C is no separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Scenario s(120, 36);
        s.writeFile("TOP.SNG", Song("TOP"));
        // Made before INNER.SNG is written, since that file's path leads into it.
        std::filesystem::create_directory(s.dir() + "/" + c.dir);
        s.writeFile(c.dir + "/INNER.SNG", Song("INNER"));
        // Shared by the steps: found in the second one, then used again for the double click. It
        // stays -1 if the directory is not listed.
        int entry = -1;
        s.then([&] { OpenChooser(s); })
            .then([&] {
                std::vector<std::string> dirs = Items(s, IDC_DIRS);
                const std::string selected = c.selected;
                // Searches for the backslash and star together. CP932 ソ is 0x83 0x5C, so the text
                // starts 83 5C 5C 2A and the pair is found at 2, keeping the whole letter; a lone
                // backslash would be found at 1 and cut it in half.
                const std::string dir = selected.substr(0, selected.find("\\*"));
                const std::string wanted = "[" + dir + "]";
                for (size_t i = 0; i < dirs.size(); ++i)
                    if (dirs[i] == wanted)
                        entry = static_cast<int>(i);
                // Stops this step before the click; an entry of -1 would give y = -16 + 8 = -8,
                // above the list.
                ASSERT_GE(entry, 0);
                ClickItem(s, IDC_DIRS, entry);
            })
            .then([&] {
                EXPECT_EQ(EditText(s), c.selected);
                ClickItem(s, IDC_DIRS, 0); // a click elsewhere, so that the next two make a pair
            })
            .then([&] {
                EXPECT_EQ(EditText(s), "..\\*.SNG");
                DoubleClickItem(s, IDC_DIRS, entry);
            })
            .then([&] {
                EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"INNER"}));
                EXPECT_EQ(EditText(s), "*.SNG");
                // Builds the expected path from the entry's text: the directory, a backslash and
                // SUB\*.SNG, cut at the backslash and star so that it ends in \SUB.
                std::string inner = s.dosDir() + "\\" + c.selected;
                inner.resize(inner.find("\\*"));
                EXPECT_EQ(s.text(GetDlgItem(Chooser(s), IDC_PATH)), inner);
                DoubleClickItem(s, IDC_SONGS, 0);
            })
            .then([&] {
                // the name is relative to the directory the chooser made current
                ASSERT_TRUE(g_hwndActiveDoc);
                EXPECT_EQ(s.text(g_hwndActiveDoc), "INNER.SNG");
                EXPECT_EQ(s.text(g_hwndActiveEdit), "INNER");
                Quit(s);
            });
        s.run(WinMain);
    }
}

TEST(Chooser, ARecordLeadingOutsideItsDirectoryCannotBeOpenedOrDeleted) {
    // The same steps run for Open and for Delete; only the menu letter and the dialog's caption
    // differ.
    for (const char* command : {"o", "d"}) {
        SCOPED_TRACE(command);
        Scenario s(120, 36);
        std::filesystem::create_directory(s.dir() + "/IN");
        s.writeFile("OUT.SNG", Song("OUTSIDE"));
        // The second base name climbs out of IN to OUT.SNG, a file that exists, so the refusal
        // checked below is not due to a missing file.
        s.writeFile("IN/SONGS.TBL", Table({{"INSIDE", "KEEP"}, {"ESCAPE", "..\\OUT"}}));
        s.writeFile("IN/KEEP.SNG", Song("INSIDE"));
        std::string caption = *command == 'o' ? "ファイルのオープン" : "ファイルの削除";
        auto dlg = [&] { return s.find("#32770", caption); };
        s.then([&] {
             s.alt('f');
             s.type(command);
         })
            .then([&] {
                Retype(s, "IN\\*.SNG");
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_EQ(s.listItems(GetDlgItem(dlg(), IDC_SONGS)),
                          (std::vector<std::string>{"INSIDE", "ESCAPE"}));
                // The record keeps its row with an empty file name, so the rows of both lists
                // still match: ESCAPE at row 1, "" at row 1.
                EXPECT_EQ(s.listItems(GetDlgItem(dlg(), IDC_FILES)),
                          (std::vector<std::string>{"KEEP.SNG", ""}));
                s.click(GetDlgItem(dlg(), IDC_SONGS), 8, 16 + 8);
            })
            .then([&] {
                EXPECT_EQ(s.text(GetDlgItem(dlg(), IDC_FILENAME)), "");
                // Unlike a box emptied by typing, one emptied by this selection leaves OK enabled,
                // so Return goes on to the message in the next step.
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg(), IDOK)));
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_TRUE(Shows(s, u8"ファイル '' はオープンできません．"));
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_EQ(s.active(), dlg());
                s.key(VK_ESCAPE);
            })
            .then([&] {
                EXPECT_EQ(DocumentCount(), 0);
                // The whole content is compared, so the file must be neither deleted nor altered
                // by either command.
                EXPECT_EQ(s.readFile("OUT.SNG"), Song("OUTSIDE"));
                Quit(s);
            });
        s.run(WinMain);
    }
}

// A song renamed in its window and saved over its file: the table's record takes the new name
// (under the same base name, where it stood), so the chooser lists the song by it. Save As onto
// another existing file renames that file's record too.
TEST(Chooser, ListsASongByTheNameItWasSavedUnder) {
    Scenario s(120, 36);
    s.writeFile("SONGS.TBL", Table({{"OLD NAME", "SONG1"}, {"OTHER", "SONG2"}}));
    s.writeFile("SONG1.SNG", Song("OLD NAME"));
    s.writeFile("SONG2.SNG", Song("OTHER"));
    // Works on the edit box that has the focus, here the song name in the document; typing
    // replaces the selection, so no Delete is needed.
    auto retype = [&](const char* name) {
        s.key(VK_HOME);
        s.key(VK_END, kShift);
        s.type(name);
    };
    s.then([&] { retype("NEW NAME"); })
        .then([&] {
            s.alt('f');
            s.type("s");
        })
        .then([&] {
            // The question comes up because the song's own file already exists; Y answers it.
            EXPECT_TRUE(Shows(s, u8"オーバーライトしてよろしいですか"));
            s.key('Y');
        })
        .then([&] { OpenChooser(s); })
        .then([&] {
            EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"NEW NAME", "OTHER"}));
            EXPECT_EQ(Items(s, IDC_FILES), (std::vector<std::string>{"SONG1.SNG", "SONG2.SNG"}));
            s.key(VK_ESCAPE);
        })
        .then([&] { retype("THIRD"); })
        .then([&] {
            s.alt('f');
            s.type("a");
        })
        .then([&] {
            ASSERT_TRUE(s.find("#32770", "新規保管"));
            s.type("SONG2");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_TRUE(Shows(s, u8"オーバーライトしてよろしいですか"));
            s.key('Y');
        })
        .then([&] { OpenChooser(s); })
        .then([&] {
            // THIRD takes the place of OTHER in row 1, and NEW NAME stays: saving over SONG2
            // changes SONG2's record and leaves SONG1's alone.
            EXPECT_EQ(Items(s, IDC_SONGS), (std::vector<std::string>{"NEW NAME", "THIRD"}));
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain, "SONG1.SNG");
    const std::string table = s.readFile("SONGS.TBL");
    // 16 bytes of header, two records of 50 and one closing byte make 117; a record appended
    // instead of renamed would make 167.
    ASSERT_EQ(table.size(), 16u + 2 * 50 + 1);
    // The base name lies 31 bytes into a record: 16 + 31 = 47 for the first and 66 + 31 = 97 for
    // the second, whose record starts at 16 + 50. Building from c_str() stops at the zero byte
    // after the name.
    EXPECT_EQ(std::string(table.c_str() + 16 + 31), "SONG1");
    EXPECT_EQ(std::string(table.c_str() + 66 + 31), "SONG2");
}
