// Files and directories the program may not change: read-only songs and
// tables, read-only and missing directories, a table that is a directory.
// Each runs as an ordinary user (root ignores the host's permissions) in a
// child process and checks the bytes on disk afterwards.

#include "faults.h"

#include "document.h"
#include "dorvu.h"

#include <sys/stat.h>

using faults::ListHost;
using faults::ReadHost;
using faults::Shows;
using platform::testing::Scenario;

namespace {

std::string Table(int records) {
    return fixtures::TableImage(fixtures::NumberedRecords(records), std::string(16, 'T'));
}

// Only adds steps, so it must be called before run(). The first sends Alt+F4, the modifiers being
// shift, ctrl and alt in that order. The second answers the question about saving, if one appears.
void CloseWithoutSaving(Scenario& s) {
    s.then([&s] {
         s.key(VK_F4, {false, false, true});
     }).then([&s] {
        if (s.find("#32770"))
            s.key('N'); // the changed song: not saved
    });
}

// Saving over a song the program may not replace.
struct SaveCase {
    const char* what;
    mode_t songMode;
    mode_t dirMode;
};

// A writable song in a read-only directory is refused as well, so write permission on the song
// alone is not enough. A read-only song is refused even where its directory would allow replacing
// it.
class SaveRefused : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveRefused, SaysTheFileCannotBeCreatedAndChangesNothing) {
    // A child process keeps the loss of root rights away from the other tests. The parent learns
    // the outcome from the exit status alone.
    int status = faults::RunInChild([] {
        Scenario s;
        const std::string song = faults::SongImage("KEEPME");
        s.writeFile("SONG1.SNG", song);
        ASSERT_EQ(chmod((s.dir() + "/SONG1.SNG").c_str(), GetParam().songMode), 0);
        faults::DropRootFor(s.dir());
        // The directory is restricted last, because the song must first be written into it.
        ASSERT_EQ(chmod(s.dir().c_str(), GetParam().dirMode), 0);
        s.then([&] {
             s.key(VK_END);
             s.type("Q");
             s.alt('f');
             s.type("s");
         })
            .then([&] {
                EXPECT_TRUE(Shows(s, u8"オーバーライトしてよろしいですか？")) << s.screen();
                s.key(VK_RETURN);
            })
            .then([&] {
                EXPECT_TRUE(Shows(s, u8"ファイル 'SONG1.SNG' は作成できません．")) << s.screen();
                s.key(VK_RETURN);
            })
            .then([&] {
                ASSERT_TRUE(g_hwndActiveDoc);
                // The song still counts as changed after the refused save, so the user's edit is
                // not taken for stored. This is also why closing asks a question.
                EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
            });
        CloseWithoutSaving(s);
        s.run(WinMain, "SONG1.SNG");
        EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
        // The listing also shows that the failed save left no second file behind.
        EXPECT_EQ(ListHost(s.dir()), std::vector<std::string>{"SONG1.SNG"});
        // Gives the owner write access again; without it the entries of a 0555 directory could not
        // be deleted when the scenario is cleaned up.
        chmod(s.dir().c_str(), 0700);
    });
    EXPECT_TRUE(faults::ExitedCleanly(status)) << GetParam().what;
}

// Cases are named by number because GoogleTest allows only letters, digits and underscores in test
// names, and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefused,
    ::testing::Values(SaveCase{"read-only song", 0444, 0755},
                      SaveCase{"read-only song in a read-only directory", 0444, 0555},
                      SaveCase{"writable song in a read-only directory", 0644, 0555}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(AccessFaults, AMissingDirectorySaysTheFileCannotBeOpenedAndCreatesNothing) {
    int status = faults::RunInChild([] {
        Scenario s;
        s.then([&] {
             EXPECT_TRUE(Shows(s, u8"はオープンできま")) << s.screen();
             EXPECT_TRUE(Shows(s, u8"NODIR")) << s.screen();
             s.key(VK_RETURN);
         }).then([&] {
            // No document window may be left open for the song that could not be read.
            EXPECT_EQ(s.find("mpchild"), HWND(0));
            s.key(VK_F4, {false, false, true});
        });
        s.run(WinMain, "nodir\\song1.sng");
        // Neither the missing directory nor a song may have been created by the attempt.
        EXPECT_TRUE(ListHost(s.dir()).empty());
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
}

// Saving a new song where the table cannot take its record: the song is
// saved, nothing is said, and the table stays as it was.
struct TableCase {
    const char* what;
    std::string table; // the bytes of A.TBL; empty: A.TBL is a directory
    mode_t mode;
    const char8_t* says; // why the song was not entered; empty: nothing to say (no table)
};

// Each case makes entering the song in A.TBL fail or not apply, while saving the song itself must
// succeed.
class TableLeftAlone : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableLeftAlone, TheNewSongIsSavedAndTheUserHearsWhyItWasNotEntered) {
    int status = faults::RunInChild([] {
        Scenario s;
        const std::string song = faults::SongImage("NEWONE");
        const TableCase& c = GetParam();
        s.writeFile("SONG1.SNG", song);
        // An empty table string selects the directory case, so the mode in that row is not used.
        if (c.table.empty()) {
            ASSERT_EQ(mkdir((s.dir() + "/A.TBL").c_str(), 0755), 0);
        } else {
            s.writeFile("A.TBL", c.table);
            ASSERT_EQ(chmod((s.dir() + "/A.TBL").c_str(), c.mode), 0);
        }
        faults::DropRootFor(s.dir());
        faults::SaveAs(s, "NEW");
        s.then([&] {
             // The reason is put into the middle of a fixed sentence. With an empty reason this
             // step does nothing, and the next one checks that no dialog is open.
             if (*c.says) {
                 const std::u8string text = u8"ファイル 'NEW.SNG' は保管しましたが，" +
                                            std::u8string(c.says) + u8"ため登録できませんでした．";
                 EXPECT_TRUE(Shows(s, text.c_str())) << s.screen();
                 s.key(VK_RETURN);
             }
         }).then([&] {
            EXPECT_EQ(s.find("#32770"), HWND(0)) << s.screen();
            ASSERT_TRUE(g_hwndActiveDoc);
            // The changed mark is clear even though the song was not entered in the table, so
            // closing asks nothing.
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
            s.key(VK_F4, {false, false, true});
        });
        s.run(WinMain, "SONG1.SNG");
        EXPECT_TRUE(s.readFile("NEW.SNG") == song);
        EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
        if (c.table.empty()) {
            EXPECT_TRUE(ListHost(s.dir() + "/A.TBL").empty());
        } else {
            // Compared byte for byte: a damaged or full table must be neither repaired nor cut
            // short.
            EXPECT_TRUE(s.readFile("A.TBL") == c.table);
        }
        EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "NEW.SNG", "SONG1.SNG"}));
    });
    EXPECT_TRUE(faults::ExitedCleanly(status)) << GetParam().what;
}

// The last two rows lie on either side of a limit. 65536 bytes is one more than 16 bits can count,
// and such a table is reported as damaged. The table of 1310 records is accepted as sound but has
// no room for another, so it is reported as full.
INSTANTIATE_TEST_SUITE_P(Cases, TableLeftAlone,
                         ::testing::Values(TableCase{"read-only table", Table(2), 0444,
                                                     u8"ソングテーブルに書き込めない"},
                                           TableCase{"table that is a directory", "", 0, u8""},
                                           TableCase{"table shorter than its header",
                                                     std::string(5, 'T'), 0644,
                                                     u8"ソングテーブルが壊れている"},
                                           TableCase{"table of 64 KB", std::string(65536, 'T'),
                                                     0644, u8"ソングテーブルが壊れている"},
                                           TableCase{"table one record short of 64 KB", Table(1310),
                                                     0644, u8"ソングテーブルが一杯の"}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
