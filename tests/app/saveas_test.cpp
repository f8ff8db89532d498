// The save-as dialog driven by real input: the proposed name, the format
// buttons, the wildcard refusal, Cancel, OK and the directory list.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "filedlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs the program's own WinMain on a simulated screen and steers it to the save-as dialog by keys
// and clicks. The tests queue their steps with then(); nothing happens until RunOnSong1 starts the
// program, so everything a step captures by reference must outlive that call. A step ends by
// sending input, and the step after it checks the effect, because the program must get the input
// in between. Once the dialog is gone, Quit ends the program, and run() returns to the test, where
// files on disk can be checked.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
using namespace app_test;

// Gives the position of the first entry that matches exactly, brackets and case included, or -1.
// The double-click test turns the position into a y coordinate, so it has to be looked up again
// whenever the list has been refilled.
int IndexOf(const Scenario& s, int id, const std::string& item) {
    std::vector<std::string> items = s.listItems(GetDlgItem(SaveAs(s), id));
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            return static_cast<int>(i);
    return -1;
}

// Alt+F4 goes to the active window, so the dialog has to be closed before this is called.
void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

// Opens SONG1.SNG from the command line and runs the steps.
void RunOnSong1(Scenario& s) {
    s.writeFile("SONG1.SNG", Song("FIRST"));
    // The name is passed in lower case, yet the tests expect the title SONG1.SNG.
    s.run(WinMain, "song1.sng");
}

} // namespace

TEST(SaveAs, ProposesTheLastPartOfTheTitleWithAnExtension) {
    struct Case {
        std::string title;
        std::string proposed;
    };
    // The dot in DIR.X belongs to the directory, so SONG1 after it still counts as having no
    // extension and gains .SNG, while ソ.X has one and keeps it. In the last case 61 of 63 bytes
    // are taken, leaving two for ".S".
    const std::vector<Case> cases = {
        {"C:\\MUSIC\\SONG1.SNG", "SONG1.SNG"},
        {"SONG1", "SONG1.SNG"},
        {"song1.sng", "SONG1.SNG"},
        {"A:SONG1.SNG", "A:SONG1.SNG"}, // the colon does not split
        {"A:SONG1", "A:SONG1.SNG"},
        {"DIR.X\\SONG1", "SONG1.SNG"},
        // a trail byte 0x5C is neither a separator nor upper-cased away
        {"ソ", "ソ.SNG"},
        {"DIR.X\\表", "表.SNG"},
        {"ソ.X", "ソ.X"},
        // a name too long for the whole extension gets what fits of 63 bytes
        {std::string(61, 'N'), std::string(61, 'N') + ".S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Scenario s(120, 36);
        // Made before the program starts so that the directory list has an entry to show; seeing
        // [MUSIC] there means that its parent is the directory listed.
        std::filesystem::create_directory(s.dir() + "/MUSIC");
        s.then([&] {
             // The title is replaced before the dialog opens, so the proposal has to come from the
             // window's text, not from the name of the opened file.
             SetWindowText(g_hwndActiveDoc, c.title.c_str());
             s.alt('f');
             s.type("a");
         })
            .then([&] {
                ASSERT_TRUE(SaveAs(s));
                EXPECT_EQ(NameText(s), c.proposed);
                // EM_GETSEL packs the start into the low word and the end into the high word. For
                // SONG1.SNG that is 0 and 9: the whole name is selected, so typing replaces it.
                DWORD sel = (DWORD)SendDlgItemMessage(SaveAs(s), IDC_NEW_NAME, EM_GETSEL, 0, 0L);
                EXPECT_EQ(LOWORD(sel), 0);
                EXPECT_EQ(HIWORD(sel), c.proposed.size());
                // the list shows the current directory, not the title's
                EXPECT_EQ(s.text(GetDlgItem(SaveAs(s), IDC_PATH)), s.dosDir());
                EXPECT_GE(IndexOf(s, IDC_DIRS, "[MUSIC]"), 0);
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SaveAs(s), IDOK)));
                EXPECT_EQ(IsDlgButtonChecked(SaveAs(s), IDC_FORMAT_SNG), 1u);
                s.key(VK_ESCAPE);
            })
            .then([&] {
                // Cancel must not leave the proposal behind: a title of SONG1 stays SONG1, without
                // .SNG.
                EXPECT_EQ(s.text(g_hwndActiveDoc), c.title);
                Quit(s);
            });
        RunOnSong1(s);
    }
}

TEST(SaveAs, TheOtherFormatsLeaveSngChecked) {
    Scenario s(120, 36);
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] { s.click(GetDlgItem(SaveAs(s), IDC_FORMAT_MFF)); })
        .then([&] { s.click(GetDlgItem(SaveAs(s), IDC_FORMAT_RCP)); })
        .then([&] {
            // All three buttons are read, since a click could also leave two of them checked, or
            // none.
            EXPECT_EQ(IsDlgButtonChecked(SaveAs(s), IDC_FORMAT_SNG), 1u);
            EXPECT_EQ(IsDlgButtonChecked(SaveAs(s), IDC_FORMAT_MFF), 0u);
            EXPECT_EQ(IsDlgButtonChecked(SaveAs(s), IDC_FORMAT_RCP), 0u);
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    RunOnSong1(s);
}

TEST(SaveAs, AnEmptyNameDisablesOk) {
    Scenario s(120, 36);
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] { Retype(s, ""); })
        .then([&] {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SaveAs(s), IDOK)));
            s.key(VK_RETURN); // nothing happens
        })
        .then([&] {
            ASSERT_TRUE(SaveAs(s));
            // The dialog being active as well as present shows that Enter opened no message box
            // over it.
            EXPECT_EQ(s.active(), SaveAs(s));
            // A single character is enough to enable OK again.
            s.type("X");
        })
        .then([&] {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SaveAs(s), IDOK)));
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_EQ(s.text(g_hwndActiveDoc), "SONG1.SNG");
            Quit(s);
        });
    RunOnSong1(s);
}

TEST(SaveAs, RefusesWildcardsAndKeepsTheDialog) {
    for (const char* typed : {"a*.sng", "SONG?.SNG", "*"}) {
        SCOPED_TRACE(typed);
        Scenario s(120, 36);
        s.then([&] {
             s.alt('f');
             s.type("a");
         })
            .then([&] {
                Retype(s, typed);
                s.key(VK_RETURN);
            })
            .then([&] {
                // "#32770" is the window class of standard dialogs in general, so the title is
                // needed to pick one out.
                HWND box = s.find("#32770", "ファイルの保管");
                ASSERT_TRUE(box);
                EXPECT_TRUE(Shows(s, u8"ワイルドカードは使えません。"));
                s.key(VK_RETURN);
            })
            .then([&] {
                ASSERT_TRUE(SaveAs(s));
                // The refused name stays as typed: "*" gains no extension and is not replaced by
                // the earlier proposal.
                EXPECT_EQ(NameText(s), typed);
                s.key(VK_ESCAPE);
            })
            .then([&] {
                EXPECT_EQ(s.text(g_hwndActiveDoc), "SONG1.SNG");
                Quit(s);
            });
        RunOnSong1(s);
    }
}

TEST(SaveAs, CancelChangesNothingAndOkOnlyRenames) {
    Scenario s(120, 36);
    s.then([&] {
         HWND doc = g_hwndActiveDoc;
         // Set by hand, as the document came from a file; otherwise the test could not see Cancel
         // keep the flag and OK clear it.
         SetWindowWord(doc, WW_UNTITLED, 1);
         // The call returns only when the dialog closes, so this one uses up the second step
         // (Escape) and the call below uses up the third (Enter).
         EXPECT_FALSE(RunSaveAsDialog(doc)); // the next steps run inside the dialog
         EXPECT_EQ(s.text(doc), "SONG1.SNG");
         EXPECT_EQ(GetWindowWord(doc, WW_UNTITLED), 1);
         EXPECT_EQ(GetWindowWord(doc, WW_CHANGED), 0);

         EXPECT_TRUE(RunSaveAsDialog(doc));
         // Typed as renamed.sng, the name arrives in upper case.
         EXPECT_EQ(s.text(doc), "RENAMED.SNG");
         EXPECT_EQ(GetWindowWord(doc, WW_UNTITLED), 0);
         // the dialog renames only; writing is the caller's
         EXPECT_FALSE(std::filesystem::exists(s.dir() + "/RENAMED.SNG"));
         Quit(s);
     })
        .then([&] {
            Retype(s, "NEW.SNG");
            s.key(VK_ESCAPE);
        })
        .then([&] {
            Retype(s, "renamed.sng");
            s.key(VK_RETURN);
        });
    RunOnSong1(s);
    EXPECT_FALSE(std::filesystem::exists(s.dir() + "/NEW.SNG"));
    EXPECT_EQ(s.readFile("SONG1.SNG"), Song("FIRST"));
}

// A terminal sends Alt with a kana key as Esc and the kana: the button's kana presses it as
// its letter does, and neither the Esc nor the kana reaches the dialog.
TEST(SaveAs, AltWithTheKanaOfOkPressesOk) {
    Scenario s(120, 36);
    s.then([&] {
         HWND doc = g_hwndActiveDoc;
         // Both results matter: an Esc reaching the dialog would cancel it and return FALSE, and a
         // stray kana in the name field would spoil KANA.SNG.
         EXPECT_TRUE(RunSaveAsDialog(doc));
         EXPECT_EQ(s.text(doc), "KANA.SNG");
         Quit(s);
     }).then([&] {
        Retype(s, "kana.sng");
        // The three bytes after Esc are the UTF-8 form of one half-width kana. They go out in one
        // call with the Esc, so that the two can be taken as one Alt combination.
        s.terminalBytes("\x1b\xef\xbe\x98"); // Esc, U+FF98
    });
    RunOnSong1(s);
}

TEST(SaveAs, DoubleClickingADirectoryEntersItAndTheParentReturns) {
    Scenario s(120, 36);
    std::filesystem::create_directory(s.dir() + "/SUB");
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] {
            int sub = IndexOf(s, IDC_DIRS, "[SUB]");
            ASSERT_GE(sub, 0);
            // Rows are 16 pixels high and the added 8 aims at the middle: entry 1 is clicked at y
            // = 24. This holds only while the list is not scrolled.
            s.doubleClick(GetDlgItem(SaveAs(s), IDC_DIRS), 8, sub * 16 + 8);
        })
        .then([&] {
            EXPECT_EQ(s.text(GetDlgItem(SaveAs(s), IDC_PATH)), s.dosDir() + "\\SUB");
            // The list must have been refilled, not just the path text changed: SUB does not
            // contain itself.
            EXPECT_LT(IndexOf(s, IDC_DIRS, "[SUB]"), 0);
            int parent = IndexOf(s, IDC_DIRS, "[..]");
            ASSERT_GE(parent, 0);
            s.doubleClick(GetDlgItem(SaveAs(s), IDC_DIRS), 8, parent * 16 + 8);
        })
        .then([&] {
            EXPECT_EQ(s.text(GetDlgItem(SaveAs(s), IDC_PATH)), s.dosDir());
            EXPECT_GE(IndexOf(s, IDC_DIRS, "[SUB]"), 0);
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    RunOnSong1(s);
}

// With the focus in the directory list, Enter enters the selected directory (found by its
// first letter inside the brackets) as a double click does, and asks nothing.
TEST(SaveAs, EnterInTheDirectoryListEntersTheDirectory) {
    Scenario s(120, 36);
    std::filesystem::create_directory(s.dir() + "/SUB");
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] {
            s.alt('d');
            s.type("s");
        })
        .then([&] { s.key(VK_RETURN); })
        .then([&] {
            ASSERT_TRUE(SaveAs(s)) << s.screen();
            EXPECT_EQ(s.text(GetDlgItem(SaveAs(s), IDC_PATH)), s.dosDir() + "\\SUB");
            // SONG1.SNG exists, so an Enter taken as OK on the proposed name could bring up the
            // overwrite question instead of entering SUB.
            EXPECT_FALSE(Shows(s, u8"オーバーライト")) << s.screen();
            // The first character inside the brackets of [..] is a dot, so this selects the
            // parent.
            s.type(".");
            s.key(VK_RETURN);
        })
        .then([&] {
            ASSERT_TRUE(SaveAs(s));
            EXPECT_EQ(s.text(GetDlgItem(SaveAs(s), IDC_PATH)), s.dosDir());
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    RunOnSong1(s);
    // Neither Enter may have saved anything over the song.
    EXPECT_EQ(s.readFile("SONG1.SNG"), Song("FIRST"));
}
