// The names a song is saved and catalogued under, typed into the save-as
// dialog on real directories: which names are refused (and with which
// message), where an accepted one writes, which table gets its record, and
// that a save that does not happen leaves the document as it was.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "filedlg.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
using namespace app_test;
namespace fs = std::filesystem;

// Host names are UTF-8; the literals of this file are CP932.
std::string U8(const char8_t* utf8) {
    return reinterpret_cast<const char*>(utf8);
}

bool ShowsText(const Scenario& s, const std::string& cp932) {
    std::string utf8 = platform::codepage::Cp932ToUtf8(cp932).value_or("?");
    return Flatten(s.screen()).find(Flatten(utf8)) != std::string::npos;
}

std::string CannotCreate(const std::string& name) {
    return "ファイル '" + name + "' は作成できません．";
}

// The program's own message box, titled with its name.
HWND ProgramBox(const Scenario& s) {
    return s.find("#32770", "Dorvuｱﾌﾟﾘｹｰｼｮﾝ");
}

std::string Upper(std::string name) {
    AnsiUpper(name.data());
    return name;
}

// Every file and directory under the scenario's directory, relative, sorted.
std::vector<std::string> Tree(const Scenario& s) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(s.dir()))
        names.push_back(fs::relative(e.path(), s.dir()).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The records of a table: song name and base name.
Records RecordsOf(const std::string& table) {
    Records records;
    for (size_t at = 16; at + 50 <= table.size(); at += 50)
        records.emplace_back(std::string(table.c_str() + at), std::string(table.c_str() + at + 31));
    return records;
}

// DD\SUB holds the song and a table, DD a table of its own; SUB has the
// directories IN and SUB.X. The document is DD\SUB\SONG1.SNG and DD\SUB is
// the current directory.
const Records kSubRecords = {{"OLD", "OLD"}};
const std::vector<std::string> kTree = {
    "DD", "DD/B.TBL", "DD/SUB", "DD/SUB/A.TBL", "DD/SUB/IN", "DD/SUB/SONG1.SNG", "DD/SUB/SUB.X",
};

void MakeTree(const Scenario& s) {
    fs::create_directories(s.dir() + "/DD/SUB/IN");
    fs::create_directories(s.dir() + "/DD/SUB/SUB.X");
    s.writeFile("DD/SUB/SONG1.SNG", Song("MYSONG"));
    s.writeFile("DD/SUB/A.TBL", Table(kSubRecords));
    s.writeFile("DD/B.TBL", Table({}));
}

void EnterSubAndOpenSaveAs(Scenario& s) {
    s.then([&s] {
        ASSERT_TRUE(platform::dos::SetCurrentDosDirectory(s.dosDir() + "\\DD\\SUB"));
        s.alt('f');
        s.type("a");
    });
}

void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

} // namespace

// The last part of a name as DOS creates it: 8.3, no forbidden character, a
// double-byte character whole (its trail byte may be 0x5C or 0x7C), and never
// the tables' extension; and which names a table record can name.
TEST(Names, WhatDosCanCreateAndWhatATableCanName) {
    struct Case {
        std::string name;
        bool savable;
        bool catalogued;
    };
    const std::vector<Case> cases = {
        {"NEW", true, false},
        {"NEW.SNG", true, true},
        {"ABCDEFGH.SNG", true, true},
        {"ABCDEFGHI.SNG", false, false},
        {"ABCDEFGHIJK", false, false},
        {"A.SNGX", false, false},
        {"A.DAT", true, false},
        {"A.", true, false},
        {"A.B.C", false, false},
        {"..\\DD\\NEW.SNG", true, true},
        {"C:NEW.SNG", true, true},
        {"C:\\LONGDIRECTORYNAME\\NEW.SNG", true, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {".SNG", false, false},
        {".HIDDEN", false, false},
        {"\\", false, false},
        {"C:", false, false},
        {"IN\\", false, false},
        {"0.TBL", false, false},
        {"0.tbl", false, false},
        {"BAD|NAME.SNG", false, false},
        {"A<B", false, false},
        {"X:", false, false},
        {"A\"B", false, false},
        {"A+B", false, false},
        {"A,B", false, false},
        {"A;B", false, false},
        {"A=B", false, false},
        {"A>B", false, false},
        {"A[B]", false, false},
        {"A/B", false, false},
        {"A\x01", false, false},
        {"A\x7F", false, false},
        {"A B.SNG", true, true},
        {"ｿﾝｸﾞ.SNG", true, true},
        // trail bytes 0x5C and 0x7C are no separators and no '|'
        {"\x83\x5C.SNG", true, true},                         // ソ
        {"\x83\x7C.SNG", true, true},                         // ポ
        {"\x95\x5C\x95\x5C\x95\x5C\x95\x5C.SNG", true, true}, // 表表表表: 8 bytes
        {"\x95\x5C\x95\x5C\x95\x5C\x95\x5C"
         "A.SNG",
         false, false},
        {"A.\x95\x5C", true, false},
        {"A.\x95\x5C\x95\x5C", false, false},
        {"\x83", false, false}, // a lead byte without its trail
        {"\x83\x20.SNG", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSavableName(c.name.c_str()), c.savable);
        EXPECT_EQ(IsCataloguedName(c.name.c_str()), c.catalogued);
    }
}

// Each name the dialog must refuse: the create message names it, the dialog
// stays with the name as typed, and nothing anywhere is written or renamed.
TEST(Names, SaveAsRefusesWhatCannotBeCreatedAndWritesNothing) {
    const std::vector<std::string> refused = {
        "ABCDEFGHIJK",
        "abcdefghi.sng",
        "a.sngx",
        ".sng",
        ".HIDDEN",
        "\\",
        "..",
        ".",
        "C:",
        "in\\",
        "0.TBL",
        "x.tbl",
        "bad|name.sng",
        "a<b",
        "x:",
        "Q:\\x.sng",
        "a\"b",
        "a+b",
        "a,b",
        "a;b",
        "a=b",
        "a[b",
        "a]b",
        "a>b",
        "a/b",
        "a.b.c",
        "..\\nodir\\x.sng",
        "nodir\\x",
        "sub.x",
        "song1.sng\\x",
        "a\x80",
        "\xFD.sng",
        std::string(64, 'l'),
        std::string(130, 'l') + ".sng",
    };
    Scenario s(200, 50); // the boxes clear the dialog's texts
    MakeTree(s);
    size_t next = 0;
    std::function<void()> tryNext;
    tryNext = [&] {
        if (next == refused.size()) {
            s.then([&] {
                 ASSERT_TRUE(SaveAs(s));
                 s.key(VK_ESCAPE);
             }).then([&] {
                EXPECT_EQ(s.text(g_hwndActiveDoc), "DD\\SUB\\SONG1.SNG");
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_UNTITLED), 0);
                Quit(s);
            });
            return;
        }
        const std::string& typed = refused[next++];
        s.then([&s, &typed] {
             ASSERT_TRUE(SaveAs(s)) << typed;
             Retype(s, typed);
             s.key(VK_RETURN);
         })
            .then([&s, &typed] {
                ASSERT_TRUE(ProgramBox(s)) << typed;
                std::string shown = Upper(NameText(s));
                if (shown.size() < 100 && platform::codepage::Cp932ToUtf8(shown))
                    EXPECT_TRUE(ShowsText(s, CannotCreate(shown))) << typed << "\n" << s.screen();
                else
                    EXPECT_TRUE(ShowsText(s, "' は作成できません．")) << typed << "\n"
                                                                      << s.screen();
                s.key(VK_RETURN);
            })
            .then([&s, &typed, &tryNext] {
                EXPECT_FALSE(ProgramBox(s)) << typed;
                ASSERT_TRUE(SaveAs(s)) << typed;
                EXPECT_EQ(s.active(), SaveAs(s)) << typed;
                EXPECT_EQ(NameText(s), typed); // the name as it was typed
                tryNext();
            });
    };
    EnterSubAndOpenSaveAs(s);
    tryNext();
    s.run(WinMain, "DD\\SUB\\SONG1.SNG");
    EXPECT_EQ(next, refused.size());
    EXPECT_EQ(Tree(s), kTree);
    EXPECT_EQ(s.readFile("DD/SUB/A.TBL"), Table(kSubRecords));
    EXPECT_EQ(s.readFile("DD/B.TBL"), Table({}));
    EXPECT_EQ(s.readFile("DD/SUB/SONG1.SNG"), Song("MYSONG"));
}

// Each name the dialog accepts: the song is written where the name says, with
// ".SNG" when it has no extension; the title is the name as typed; the table
// of that directory gets one record naming the whole file, or none when a
// record cannot name it.
TEST(Names, SaveAsWritesWhereTheNameSaysAndCataloguesItWhole) {
    struct Case {
        std::string typed;
        std::string written; // host path, relative
        std::string title;
        std::string table; // the table that gets a record, or ""
        std::string base;
    };
    const std::vector<Case> cases = {
        {"new", "DD/SUB/NEW.SNG", "NEW", "DD/SUB/A.TBL", "NEW"},
        {"abcdefgh.sng", "DD/SUB/ABCDEFGH.SNG", "ABCDEFGH.SNG", "DD/SUB/A.TBL", "ABCDEFGH"},
        {"\x83\x5C\x95\x5C", U8(u8"DD/SUB/ソ表.SNG"), "\x83\x5C\x95\x5C", "DD/SUB/A.TBL",
         "\x83\x5C\x95\x5C"},
        {"\x83\x7C.sng", U8(u8"DD/SUB/ポ.SNG"), "\x83\x7C.SNG", "DD/SUB/A.TBL", "\x83\x7C"},
        {"in", "DD/SUB/IN.SNG", "IN", "DD/SUB/A.TBL", "IN"},
        {"..\\up", "DD/UP.SNG", "..\\UP", "DD/B.TBL", "UP"},
        {"c:new2", "DD/SUB/NEW2.SNG", "C:NEW2", "DD/SUB/A.TBL", "NEW2"},
        {"in\\x", "DD/SUB/IN/X.SNG", "IN\\X", "", ""},
        // a record would name A.SNG: none is written
        {"a.dat", "DD/SUB/A.DAT", "A.DAT", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s(120, 36);
        MakeTree(s);
        EnterSubAndOpenSaveAs(s);
        s.then([&] {
             ASSERT_TRUE(SaveAs(s));
             Retype(s, c.typed);
             s.key(VK_RETURN);
         }).then([&] {
            EXPECT_FALSE(s.find("#32770")) << s.screen(); // a new file: no question
            EXPECT_EQ(s.text(g_hwndActiveDoc), c.title);
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_UNTITLED), 0);
            Quit(s);
        });
        s.run(WinMain, "DD\\SUB\\SONG1.SNG");
        std::vector<std::string> tree = kTree;
        tree.push_back(c.written);
        std::sort(tree.begin(), tree.end());
        EXPECT_EQ(Tree(s), tree);
        EXPECT_EQ(s.readFile(c.written), Song("MYSONG"));
        Records sub = kSubRecords;
        Records dd;
        if (c.table == "DD/SUB/A.TBL")
            sub.emplace_back("MYSONG", c.base);
        if (c.table == "DD/B.TBL")
            dd.emplace_back("MYSONG", c.base);
        std::string subTable = s.readFile("DD/SUB/A.TBL");
        std::string ddTable = s.readFile("DD/B.TBL");
        EXPECT_EQ(RecordsOf(subTable), sub);
        EXPECT_EQ(RecordsOf(ddTable), dd);
        EXPECT_EQ(subTable.size(), 17 + 50 * sub.size());
        EXPECT_EQ(ddTable.size(), 17 + 50 * dd.size());
    }
}

// Names as DOS judges them: a blank is no part of a name, a final dot says
// only that there is no extension, and the devices (with any extension, in
// any case) are no files. A refused name shows the create message and leaves
// the tree and the tables as they were, byte for byte; an accepted one writes
// its file and its record.
TEST(Names, SaveAsJudgesNamesAsDosDoes) {
    struct Case {
        std::string typed;
        std::string written; // host path, relative; "" when refused
        std::string title;
        std::string base; // of the record in DD/SUB/A.TBL, or ""
    };
    const std::vector<Case> cases = {
        {" ", "", "", ""},
        {"a b.sng", "", "", ""},
        {" lead.sng", "", "", ""},
        {"new.s n", "", "", ""},
        {"new ", "", "", ""},
        {"con", "", "", ""},
        {"CON.SNG", "", "", ""},
        {"nul.sng", "", "", ""},
        {"Aux.Sng", "", "", ""},
        {"prn", "", "", ""},
        {"com1.sng", "", "", ""},
        {"com4", "", "", ""},
        {"lpt1", "", "", ""},
        {"lpt3.x", "", "", ""},
        {"clock$", "", "", ""},
        {"con.", "", "", ""},
        {"in\\nul.sng", "", "", ""},
        {"new..", "", "", ""},
        {"a.b.", "", "", ""},
        {"new.", "DD/SUB/NEW.SNG", "NEW", "NEW"},
        {"x.", "DD/SUB/X.SNG", "X", "X"},
        {"in\\x.", "DD/SUB/IN/X.SNG", "IN\\X", ""},
        {"com5.sng", "DD/SUB/COM5.SNG", "COM5.SNG", "COM5"},
        {"cons.sng", "DD/SUB/CONS.SNG", "CONS.SNG", "CONS"},
        {"lpt.sng", "DD/SUB/LPT.SNG", "LPT.SNG", "LPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        Scenario s(120, 36);
        MakeTree(s);
        EnterSubAndOpenSaveAs(s);
        s.then([&] {
             ASSERT_TRUE(SaveAs(s));
             Retype(s, c.typed);
             s.key(VK_RETURN);
         }).then([&] {
            if (c.written.empty()) {
                ASSERT_TRUE(ProgramBox(s)) << s.screen();
                EXPECT_TRUE(ShowsText(s, CannotCreate(Upper(c.typed)))) << s.screen();
                s.key(VK_RETURN);
            } else {
                EXPECT_FALSE(s.find("#32770")) << s.screen();
                EXPECT_EQ(s.text(g_hwndActiveDoc), c.title);
            }
        });
        s.then([&] {
            if (c.written.empty()) {
                ASSERT_TRUE(SaveAs(s));
                EXPECT_EQ(NameText(s), c.typed);
                s.key(VK_ESCAPE);
            }
        });
        s.then([&] {
            if (c.written.empty()) {
                EXPECT_EQ(s.text(g_hwndActiveDoc), "DD\\SUB\\SONG1.SNG");
            }
            Quit(s);
        });
        s.run(WinMain, "DD\\SUB\\SONG1.SNG");
        std::vector<std::string> tree = kTree;
        if (!c.written.empty())
            tree.push_back(c.written);
        std::sort(tree.begin(), tree.end());
        EXPECT_EQ(Tree(s), tree);
        if (!c.written.empty()) {
            EXPECT_EQ(s.readFile(c.written), Song("MYSONG"));
        }
        Records sub = kSubRecords;
        if (!c.base.empty())
            sub.emplace_back("MYSONG", c.base);
        std::string want = Table(sub);
        std::string table = s.readFile("DD/SUB/A.TBL");
        if (!c.base.empty() && table.size() == want.size()) // the date is today's
            want.replace(16 + 50 + 42, 6, table.substr(16 + 50 + 42, 6));
        EXPECT_EQ(table, want);
        EXPECT_EQ(s.readFile("DD/B.TBL"), Table({}));
    }
}

// When the save after the dialog does not write the file (the overwrite
// declined, the create refused), the document keeps its title, its path and
// its untitled flag; a later Save writes where it saved before.
TEST(Names, ASaveThatDidNotHappenLeavesTheDocumentAsItWas) {
    struct Case {
        const char* what;
        bool untitled;
        bool readOnly; // OTHER.SNG cannot be replaced
        WORD answer;   // to the overwrite question
    };
    const std::vector<Case> cases = {
        {"overwrite declined", false, false, 'N'},
        {"create refused", false, true, 'Y'},
        {"untitled, overwrite declined", true, false, 'N'},
        {"untitled, create refused", true, true, 'Y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song("MYSONG"));
        s.writeFile("OTHER.SNG", Song("OTHER"));
        s.writeFile("A.TBL", Table({}));
        if (c.readOnly) {
            ASSERT_EQ(chmod((s.dir() + "/OTHER.SNG").c_str(), 0444), 0);
        }
        std::string title;
        s.then([&] {
             if (c.untitled)
                 SetWindowWord(g_hwndActiveDoc, WW_UNTITLED, 1);
             title = s.text(g_hwndActiveDoc);
             s.key(VK_END);
             s.type("X");
             s.alt('f');
             s.type(c.untitled ? "s" : "a");
         })
            .then([&] {
                ASSERT_TRUE(SaveAs(s));
                Retype(s, "other");
                s.key(VK_RETURN);
            })
            .then([&] {
                ASSERT_TRUE(s.find("#32770", "ファイルの保管"));
                s.key(c.answer);
            })
            .then([&] {
                if (c.readOnly) {
                    EXPECT_TRUE(ShowsText(s, CannotCreate("OTHER.SNG"))) << s.screen();
                    s.key(VK_RETURN);
                }
            })
            .then([&] {
                EXPECT_FALSE(s.find("#32770"));
                EXPECT_EQ(s.text(g_hwndActiveDoc), title);
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_UNTITLED), c.untitled ? 1 : 0);
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
                char path[PATH_BUFFER];
                ASSERT_TRUE(GetDocumentPath(g_hwndActiveDoc, path, sizeof(path)));
                EXPECT_EQ(std::string(path), Upper(s.dosDir()) + "\\SONG1.SNG");
                if (c.untitled)
                    SetWindowWord(g_hwndActiveDoc, WW_UNTITLED, 0);
                s.alt('f');
                s.type("s");
            })
            .then([&] { s.key('Y'); })
            .then([&] { Quit(s); });
        s.run(WinMain, "song1.sng");
        EXPECT_EQ(s.readFile("OTHER.SNG"), Song("OTHER"));
        EXPECT_EQ(s.readFile("SONG1.SNG").substr(25, 9), "MYSONGX\r\n");
        EXPECT_EQ(s.readFile("A.TBL"), Table({}));
        EXPECT_EQ(Tree(s), (std::vector<std::string>{"A.TBL", "OTHER.SNG", "SONG1.SNG"}));
    }
}

// The path a document keeps is the one written: after Save As NEW (written as
// NEW.SNG), opening new.sng brings that window forward instead of a second.
TEST(Names, OneFileOneWindowAfterSaveAs) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("MYSONG"));
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] {
            Retype(s, "new");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(s.text(g_hwndActiveDoc), "NEW");
            char path[PATH_BUFFER];
            ASSERT_TRUE(GetDocumentPath(g_hwndActiveDoc, path, sizeof(path)));
            EXPECT_EQ(std::string(path), Upper(s.dosDir()) + "\\NEW.SNG");
            s.alt('f');
            s.type("o");
        })
        .then([&] {
            Retype(s, "new.sng");
            s.key(VK_RETURN);
        })
        .then([&] {
            int documents = 0;
            for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                if (!GetWindow(w, GW_OWNER))
                    ++documents;
            EXPECT_EQ(documents, 1);
            EXPECT_EQ(s.text(g_hwndActiveDoc), "NEW");
            Quit(s);
        });
    s.run(WinMain, "song1.sng");
    EXPECT_EQ(s.readFile("NEW.SNG"), Song("MYSONG"));
}

// Save As onto a song that another window holds is refused with a message
// naming that window, however the name is written: never two windows on one
// file. Onto its own file, a document is asked whether to overwrite.
TEST(Names, SaveAsOntoASongOpenElsewhereIsRefused) {
    struct Case {
        std::string typed;
        bool fromOwnWindow;
    };
    const std::vector<Case> cases = {
        {"song1", false},    {"Song1.sng", false}, {"..\\SONGS\\song1.sng", false},
        {"C:song1.", false}, {"song1.sng", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s(120, 36);
        fs::create_directories(s.dir() + "/SONGS");
        s.writeFile("SONGS/SONG1.SNG", Song("MYSONG"));
        s.writeFile("SONGS/OTHER.SNG", Song("OTHER"));
        s.writeFile("SONGS/A.TBL", Table(kSubRecords));
        HWND first = 0;
        HWND second = 0;
        s.then([&] {
             ASSERT_TRUE(platform::dos::SetCurrentDosDirectory(s.dosDir() + "\\SONGS"));
             first = g_hwndActiveDoc;
             s.alt('f');
             s.type("o");
         })
            .then([&] {
                s.alt('n');
                Retype(s, "other.sng");
                s.key(VK_RETURN);
            })
            .then([&] {
                second = g_hwndActiveDoc;
                ASSERT_NE(second, first);
                if (c.fromOwnWindow)
                    SendMessage(g_hwndClient, WM_MDIACTIVATE, first, 0L);
                s.key(VK_END);
                s.type("X");
                s.alt('f');
                s.type("a");
            })
            .then([&] {
                ASSERT_TRUE(SaveAs(s));
                Retype(s, c.typed);
                s.key(VK_RETURN);
            })
            .then([&] {
                if (c.fromOwnWindow) {
                    EXPECT_TRUE(s.find("#32770", "ファイルの保管")) << s.screen();
                    s.key('N');
                    return;
                }
                ASSERT_TRUE(ProgramBox(s)) << s.screen();
                EXPECT_TRUE(
                    ShowsText(s, "ファイル 'SONGS\\SONG1.SNG' は別のウィンドウで開いています．"))
                    << s.screen();
                s.key(VK_RETURN);
            })
            .then([&] {
                if (!c.fromOwnWindow) {
                    ASSERT_TRUE(SaveAs(s));
                    EXPECT_EQ(s.active(), SaveAs(s));
                    EXPECT_EQ(NameText(s), c.typed);
                    s.key(VK_ESCAPE);
                }
            })
            .then([&] {
                EXPECT_FALSE(s.find("#32770"));
                EXPECT_EQ(s.text(first), "SONGS\\SONG1.SNG");
                EXPECT_EQ(s.text(second), "OTHER.SNG");
                SetWindowWord(first, WW_CHANGED, 0); // nothing to ask on the way out
                SetWindowWord(second, WW_CHANGED, 0);
                Quit(s);
            });
        s.run(WinMain, "songs\\song1.sng");
        EXPECT_EQ(s.readFile("SONGS/SONG1.SNG"), Song("MYSONG"));
        EXPECT_EQ(s.readFile("SONGS/OTHER.SNG"), Song("OTHER"));
        EXPECT_EQ(s.readFile("SONGS/A.TBL"), Table(kSubRecords));
        EXPECT_EQ(Tree(s), (std::vector<std::string>{"SONGS", "SONGS/A.TBL", "SONGS/OTHER.SNG",
                                                     "SONGS/SONG1.SNG"}));
    }
}

// The editor takes at most 31 bytes of typing: a character past them beeps,
// a double-byte character that would end past them is refused whole, and a
// longer name loaded from the file shows whole and takes nothing more until
// it fits. What the editor shows is what the save writes, never cut.
TEST(Names, TheEditorTakesWhatASaveKeeps) {
    struct Case {
        const char* what;
        std::string loaded;
        std::vector<std::string> typed; // each typed at the end; "\b", "<home>", "<delete>" keys
        std::string shown;              // the editor's text afterwards
    };
    const std::string n34(34, 'N');
    std::string kanji17;
    for (int i = 0; i < 17; ++i)
        kanji17 += "\x95\x5C"; // 表
    const std::vector<Case> cases = {
        {"typing past the limit",
         "MYSONG",
         {std::string(40, 'a')},
         "MYSONG" + std::string(25, 'a')},
        {"a double-byte character at the limit",
         "MYSONG",
         {std::string(24, 'a'), "\x95\x5C", "b"},
         "MYSONG" + std::string(24, 'a') + "b"},
        {"a double-byte character that fits",
         "MYSONG",
         {std::string(23, 'a'), "\x95\x5C", "b"},
         "MYSONG" + std::string(23, 'a') + "\x95\x5C"},
        {"a longer loaded name",
         n34,
         {"X", "\b", "\b", "\b", "X", "\b", "X"},
         std::string(30, 'N') + "X"},
        // still longer than typing may make it, and saved as shown
        {"a loaded name of 17 double-byte characters, one erased",
         kanji17,
         {"\b", "X"},
         kanji17.substr(0, 32)},
        {"a loaded name of 34 bytes, its first byte deleted",
         n34,
         {"<home>", "<delete>", "X"},
         std::string(33, 'N')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", Song(c.loaded));
        int beeps = 0;
        s.then([&] {
             HWND editor = GetDlgItem(g_hwndActiveDoc, ID_EDITOR);
             EXPECT_EQ(s.text(editor), c.loaded); // shown whole
             s.key(VK_END);
             beeps = s.beeps();
             for (const std::string& t : c.typed) {
                 if (t == "\b")
                     s.key(VK_BACK);
                 else if (t == "<home>")
                     s.key(VK_HOME);
                 else if (t == "<delete>")
                     s.key(VK_DELETE);
                 else
                     s.type(t);
             }
         })
            .then([&] {
                EXPECT_EQ(s.text(GetDlgItem(g_hwndActiveDoc, ID_EDITOR)), c.shown);
                EXPECT_GT(s.beeps(), beeps);
                s.alt('f');
                s.type("s");
            })
            .then([&] { s.key('Y'); })
            .then([&] {
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
                Quit(s);
            });
        s.run(WinMain, "song1.sng");
        std::string saved = s.readFile("SONG1.SNG");
        EXPECT_EQ(saved.substr(25, c.shown.size() + 2), c.shown + "\r\n");
    }
}

// The chooser's name field scrolls, so that a full path can be typed; the
// directory line of both dialogs shows the end of a path that does not fit
// after "...", on whole characters, and keeps the whole path as its text.
TEST(Names, TheFieldsShowWhatTheyHold) {
    Scenario s(120, 36);
    const std::string deep = U8(u8"/LONGDIRECTORYNAME/表表表表表表/LAST");
    fs::create_directories(s.dir() + deep);
    s.writeFile("SONG1.SNG", Song("MYSONG"));
    const std::string typed = std::string(50, 'd') + "\\*.SNG";
    std::string dosDeep;
    auto lineShown = [&](HWND dialog) {
        HWND path = GetDlgItem(dialog, IDC_PATH);
        EXPECT_EQ(s.text(path), dosDeep);
        std::string screen = s.screen();
        EXPECT_NE(screen.find(U8(u8"表\\LAST")), std::string::npos) << screen;
        EXPECT_NE(screen.find("..."), std::string::npos) << screen;
        EXPECT_EQ(screen.find(U8(u8"\uFFFD")), std::string::npos) << screen;
        EXPECT_EQ(screen.find("LONGDIRECTORYNAME"), std::string::npos) << screen;
        // The line keeps a cell free before the button beside it.
        std::size_t last = screen.find("\\LAST");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(screen.substr(last + 5, 1), " ") << screen;
    };
    s.then([&] {
         dosDeep = s.dosDir() + "\\LONGDIRECTORYNAME\\\x95\x5C\x95\x5C\x95\x5C\x95\x5C\x95\x5C"
                                "\x95\x5C\\LAST";
         ASSERT_TRUE(platform::dos::SetCurrentDosDirectory(dosDeep));
         s.alt('f');
         s.type("o");
     })
        .then([&] {
            HWND chooser = s.find("#32770", "ファイルのオープン");
            ASSERT_TRUE(chooser);
            lineShown(chooser);
            s.alt('n');
            s.key(VK_HOME);
            s.key(VK_END, kShift);
            s.type(typed);
        })
        .then([&] {
            HWND chooser = s.find("#32770", "ファイルのオープン");
            EXPECT_EQ(s.text(GetDlgItem(chooser, IDC_FILENAME)), typed);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            s.alt('f');
            s.type("a");
        })
        .then([&] {
            ASSERT_TRUE(SaveAs(s));
            lineShown(SaveAs(s));
            s.key(VK_ESCAPE);
        })
        .then([&] { Quit(s); });
    s.run(WinMain, "song1.sng");
}

// Opening a song whose window is minimised brings it back as a window.
TEST(Names, OpeningAMinimisedSongRestoresItsWindow) {
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("MYSONG"));
    s.writeFile("OTHER.SNG", Song("OTHER"));
    HWND first = 0;
    auto open = [&](const char* name) {
        s.then([&s] {
             s.alt('f');
             s.type("o");
         }).then([&s, name] {
            s.alt('n');
            Retype(s, name);
            s.key(VK_RETURN);
        });
    };
    s.then([&] {
        first = g_hwndActiveDoc;
        SendMessage(first, WM_SYSCOMMAND, SC_MINIMIZE, 0L);
    });
    open("other.sng");
    s.then([&] {
        ASSERT_TRUE(IsIconic(first));
        ASSERT_NE(g_hwndActiveDoc, first);
    });
    open("song1.sng");
    s.then([&] {
        EXPECT_EQ(g_hwndActiveDoc, first);
        EXPECT_FALSE(IsIconic(first));
        EXPECT_TRUE(IsWindowVisible(first));
        Quit(s);
    });
    s.run(WinMain, "song1.sng");
}

// A message keeps its own words whatever the name: a long name shows whole,
// wrapped on whole characters although it has no blank; a name longer than
// the message can hold is shortened in its middle.
TEST(Names, AMessageEndsWithItsOwnWords) {
    struct Case {
        std::string cmdLine;
        std::string shown; // the message, as the box shows it without its line breaks
    };
    const std::string tooLong = "' は長すぎます．";
    const std::string a150(150, 'A');
    const std::string kanji = std::string(20, 'A') + "\x95\x5C" + std::string(100, 'B') + ".SNG";
    const std::string b300 = std::string(150, 'B') + std::string(150, 'C');
    const std::vector<Case> cases = {
        {a150, "ファイル名 '" + a150 + tooLong},
        {kanji, "ファイル名 '" + kanji + tooLong},
        {b300, "ファイル名 '" + std::string(111, 'B') + "..." + std::string(111, 'C') + tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        Scenario s(80, 30);
        s.then([&] {
             ASSERT_TRUE(ProgramBox(s));
             EXPECT_TRUE(ShowsText(s, c.shown)) << s.screen();
             // no line of the box runs past its frame
             RECT box;
             GetWindowRect(ProgramBox(s), &box);
             EXPECT_LE(box.right, GetSystemMetrics(SM_CXSCREEN));
             s.key(VK_RETURN);
         }).then([&] {
            EXPECT_FALSE(s.find("mpchild"));
            Quit(s);
        });
        s.run(WinMain, c.cmdLine);
    }
}

// A command-line name longer than a title holds (63 bytes) is refused as too
// long, although its file is there and can be read; one of 63 bytes opens.
TEST(Names, ACommandLineNameTooLongForATitleSaysSo) {
    for (size_t length : {63u, 64u, 100u}) {
        SCOPED_TRACE(length);
        Scenario s(120, 36);
        std::string name;
        s.then([&] {
             EXPECT_EQ(s.find("mpchild") != 0, length < 64) << s.screen();
             if (length < 64) {
                 EXPECT_FALSE(ProgramBox(s)) << s.screen();
                 EXPECT_EQ(s.text(GetDlgItem(g_hwndActiveDoc, ID_EDITOR)), "MYSONG");
             } else {
                 ASSERT_TRUE(ProgramBox(s));
                 EXPECT_TRUE(ShowsText(s, "ファイル名 '" + Upper(name) + "' は長すぎます．"))
                     << s.screen();
                 s.key(VK_RETURN);
             }
         }).then([&] { Quit(s); });
        // a directory deep enough that its full DOS name makes the length asked for
        std::string dir = s.dosDir();
        std::string hostDir = s.dir();
        const std::string file = "\\SONG1.SNG";
        while (dir.size() + file.size() + 9 < length) {
            dir += "\\DDDDDDDD";
            hostDir += "/DDDDDDDD";
        }
        std::string last(length - dir.size() - file.size() - 1, 'E');
        ASSERT_FALSE(last.empty());
        dir += "\\" + last;
        hostDir += "/" + last;
        fs::create_directories(hostDir);
        name = dir + file;
        ASSERT_EQ(name.size(), length);
        s.writeFile(fs::relative(hostDir + "/SONG1.SNG", s.dir()).string(), Song("MYSONG"));
        s.run(WinMain, name);
    }
}

// A command-line name CP932 cannot hold comes with "?" in place of what it
// lost: it is refused with the open message, which shows it readably, and
// never opens a file, not even one named with that "?".
TEST(Names, ACommandLineNameCp932CannotHoldIsNotOpened) {
    Scenario s(120, 36);
    s.writeFile("caf?.sng", Song("WRONG"));
    s.writeFile("CAFX.SNG", Song("WRONG"));
    s.then([&] {
         ASSERT_TRUE(ProgramBox(s));
         EXPECT_TRUE(ShowsText(s, "ファイル 'CAF?.SNG' はオープンできません．")) << s.screen();
         s.key(VK_RETURN);
     }).then([&] {
        EXPECT_FALSE(s.find("mpchild"));
        Quit(s);
    });
    s.run(WinMain, "caf?.sng");
}

// A file whose host name is longer than DOS allows still opens and saves in
// place; its table is left alone, also when the file is written anew.
TEST(Names, ALongHostNameStillOpensAndSavesInPlace) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "written anew" : "saved over");
        Scenario s(120, 36);
        s.writeFile("LONGFILENAME.SNG", Song("MYSONG"));
        s.writeFile("A.TBL", Table(kSubRecords));
        s.then([&] {
             EXPECT_EQ(s.text(g_hwndActiveDoc), "LONGFILENAME.SNG");
             if (removed)
                 fs::remove(s.dir() + "/LONGFILENAME.SNG");
             s.key(VK_END);
             s.type("X");
             s.alt('f');
             s.type("s");
         })
            .then([&] {
                if (!removed) {
                    ASSERT_TRUE(s.find("#32770", "ファイルの保管"));
                    s.key('Y');
                }
            })
            .then([&] {
                EXPECT_FALSE(s.find("#32770"));
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
                Quit(s);
            });
        s.run(WinMain, "longfilename.sng");
        EXPECT_EQ(s.readFile("LONGFILENAME.SNG").substr(25, 9), "MYSONGX\r\n");
        EXPECT_EQ(s.readFile("A.TBL"), Table(kSubRecords));
        EXPECT_EQ(Tree(s), (std::vector<std::string>{"A.TBL", "LONGFILENAME.SNG"}));
    }
}
