// Where writes go: a table is written only where it stands and only when it
// has a table's shape, an existing song is always asked about, a save's
// temporary is the owner's alone, and temporaries of killed saves go away.
// Each case checks the bytes (and modes) on disk afterwards.

#include "faults.h"

#include "document.h"
#include "dorvu.h"
#include "songtable.h"
#include "kernel/dos_names.h"

#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

using faults::ListHost;
using faults::ReadHost;
using faults::SaveAs;
using faults::Shows;
using platform::testing::Scenario;

namespace {

void Close(Scenario& s) {
    s.then([&s] { s.key(VK_F4, {false, false, true}); });
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// What stands at A.TBL when a new song is saved beside it.
struct TableCase {
    const char* what;
    std::string outside; // bytes of ../outside/profile, the link's target; empty: no link
    std::string table;   // bytes of A.TBL itself when it is no link
    const char8_t* says; // why the song was not entered
};

class TableWrittenOnlyWhereItStands : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableWrittenOnlyWhereItStands, TheSongIsSavedAndTheTableLeftByteForByte) {
    const TableCase& c = GetParam();
    Scenario s;
    const std::string song = faults::SongImage("NEWONE");
    fixtures::ScratchDir scratch;
    const std::string outside = scratch.Path();
    s.writeFile("SONG1.SNG", song);
    if (!c.outside.empty()) {
        faults::WriteHost(outside + "/profile", c.outside);
        ASSERT_EQ(symlink((outside + "/profile").c_str(), (s.dir() + "/A.TBL").c_str()), 0);
    } else {
        s.writeFile("A.TBL", c.table);
    }
    SaveAs(s, "NEW");
    s.then([&] {
         const std::u8string text = u8"ファイル 'NEW.SNG' は保管しましたが，" +
                                    std::u8string(c.says) + u8"ため登録できませんでした．";
         EXPECT_TRUE(Shows(s, text.c_str())) << s.screen();
         s.key(VK_RETURN);
     }).then([&] {
        EXPECT_EQ(s.find("#32770"), HWND(0)) << s.screen();
        ASSERT_TRUE(g_hwndActiveDoc);
    });
    Close(s);
    s.run(WinMain, "SONG1.SNG");
    EXPECT_TRUE(s.readFile("NEW.SNG") == song);
    if (!c.outside.empty()) {
        EXPECT_TRUE(S_ISLNK(ModeOf(s.dir() + "/A.TBL"))) << "the link was replaced";
        EXPECT_TRUE(ReadHost(outside + "/profile") == c.outside) << "written through the link";
        EXPECT_EQ(ListHost(outside), std::vector<std::string>{"profile"});
    } else {
        EXPECT_TRUE(s.readFile("A.TBL") == c.table);
    }
    EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "NEW.SNG", "SONG1.SNG"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableWrittenOnlyWhereItStands,
    ::testing::Values(TableCase{"link to a profile outside", std::string(81, 'P'), "",
                                u8"ソングテーブルに書き込めない"},
                      TableCase{"link to a whole table outside", faults::TableImage(1), "",
                                u8"ソングテーブルに書き込めない"},
                      TableCase{"81 bytes: no table's shape", "", std::string(81, 'P'),
                                u8"ソングテーブルが壊れている"},
                      TableCase{"no zero trailer", "", faults::TableImage(1, '\x1A'),
                                u8"ソングテーブルが壊れている"},
                      TableCase{"bytes after the trailer", "", faults::TableImage(1) + "XY",
                                u8"ソングテーブルが壊れている"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(WritesFaults, ATableBehindALinkIsStillListedAndNeverRemovedFrom) {
    Scenario s;
    ASSERT_EQ(mkdir((s.dir() + "/outside").c_str(), 0755), 0);
    const std::string table = faults::TableImage(2);
    s.writeFile("outside/real.tbl", table);
    ASSERT_EQ(symlink("outside/real.tbl", (s.dir() + "/A.TBL").c_str()), 0);
    int listed = 0;
    auto count = [](LPCSTR, LPCSTR, LPVOID n) -> BOOL {
        ++*static_cast<int*>(n);
        return TRUE;
    };
    EXPECT_EQ(ReadTableEntries("A.TBL", count, &listed), 2);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(RemoveTableRecord("A.TBL", "OLD0"), TABLE_REFUSED);
    EXPECT_EQ(AppendTableRecord("A.TBL", "SONG", "NEW"), TABLE_REFUSED);
    EXPECT_TRUE(s.readFile("outside/real.tbl") == table);
    EXPECT_TRUE(S_ISLNK(ModeOf(s.dir() + "/A.TBL")));
}

// A song the user may write but not read exists all the same: saving over
// it asks first, and it gets no second record.
TEST(WritesFaults, AWriteOnlySongIsAskedAboutAndGetsNoSecondRecord) {
    for (bool yes : {false, true}) {
        int status = faults::RunInChild([yes] {
            Scenario s;
            const std::string song = faults::SongImage("MINE");
            const std::string hidden = faults::SongImage("HIDDEN", 300, 5);
            const std::string table = faults::TableImage(1);
            s.writeFile("SONG1.SNG", song);
            s.writeFile("NEW.SNG", hidden);
            s.writeFile("A.TBL", table);
            ASSERT_EQ(chmod((s.dir() + "/NEW.SNG").c_str(), 0200), 0);
            faults::DropRootFor(s.dir());
            SaveAs(s, "NEW");
            s.then([&] {
                EXPECT_TRUE(Shows(s, u8"オーバーライトしてよろしいですか？")) << s.screen();
                s.key(yes ? 'Y' : 'N');
            });
            s.then([&] { EXPECT_EQ(s.find("#32770"), HWND(0)) << s.screen(); });
            Close(s);
            s.run(WinMain, "SONG1.SNG");
            chmod((s.dir() + "/NEW.SNG").c_str(), 0600);
            EXPECT_TRUE(s.readFile("NEW.SNG") == (yes ? song : hidden)) << yes;
            EXPECT_TRUE(s.readFile("A.TBL") == table) << yes;
            EXPECT_EQ(ModeOf(s.dir() + "/NEW.SNG") & 07777, 0600u);
        });
        EXPECT_TRUE(faults::ExitedCleanly(status)) << (yes ? "answered yes" : "answered no");
    }
}

// The hidden temporary of a replacement in progress, or "" when there is none.
std::string TemporaryIn(const std::string& dir) {
    for (const std::string& n : ListHost(dir))
        if (n.starts_with(".") && n.ends_with(".tmp"))
            return dir + "/" + n;
    return "";
}

// While a save writes, its temporary is readable by the owner alone; the
// file gets its final mode only as it takes the old file's place.
TEST(WritesFaults, ASavesTemporaryIsTheOwnersAloneUntilItIsInPlace) {
    Scenario s;
    mode_t oldMask = umask(022);
    struct {
        const char* what;
        mode_t oldMode; // 0: no file before
        bool readOnly;
        mode_t finalMode;
    } cases[] = {
        {"over a 0644 song", 0644, false, 0644},
        {"over a 0640 song", 0640, false, 0640},
        {"a new song", 0, false, 0644},
        {"a new read-only song", 0, true, 0444},
    };
    for (const auto& c : cases) {
        const std::string path = s.dir() + "/SONG1.SNG";
        unlink(path.c_str());
        if (c.oldMode) {
            s.writeFile("SONG1.SNG", "OLD");
            ASSERT_EQ(chmod(path.c_str(), c.oldMode), 0);
        }
        HFILE h = _lcreat("SONG1.SNG", c.readOnly ? 1 : 0);
        ASSERT_NE(h, HFILE_ERROR) << c.what;
        ASSERT_EQ(_lwrite(h, "NEWBYTES", 8), 8u);
        std::string temp = TemporaryIn(s.dir());
        ASSERT_FALSE(temp.empty()) << c.what;
        EXPECT_EQ(ModeOf(temp) & 07777, 0600u) << c.what;
        if (c.oldMode) {
            EXPECT_TRUE(s.readFile("SONG1.SNG") == "OLD") << c.what;
        }
        ASSERT_EQ(_lclose(h), 0);
        EXPECT_TRUE(s.readFile("SONG1.SNG") == "NEWBYTES") << c.what;
        EXPECT_EQ(ModeOf(path) & 07777, c.finalMode) << c.what;
        EXPECT_EQ(TemporaryIn(s.dir()), "") << c.what;
        chmod(path.c_str(), 0644);
    }
    umask(oldMask);
}

pid_t DeadPid() {
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Temporaries that saves killed part way left behind: the next update of the
// same file removes those of processes that are gone, and nothing else.
TEST(WritesFaults, TheNextUpdateRemovesTemporariesOfDeadSavesOfThatFileOnly) {
    Scenario s;
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(getppid());
    const std::string table = faults::TableImage(1);
    s.writeFile("A.TBL", table);
    s.writeFile("SONG1.SNG", "SONG");
    const std::vector<std::string> gone = {
        ".A.TBL." + dead + ".0.0.tmp",
        ".A.TBL." + dead + ".17.3.tmp",
    };
    const std::vector<std::string> kept = {
        ".A.TBL." + live + ".0.0.tmp",  // a living process's save
        ".B.TBL." + dead + ".0.0.tmp",  // another file's
        ".A.TBL." + dead + ".x.0.tmp",  // not our naming
        ".A.TBL." + dead + ".0.0.tmp~", // not our naming
        "A.TBL." + dead + ".0.0.tmp",   // not hidden: not ours
        ".A.TBL.." + dead + ".0.tmp",   // not our naming
    };
    for (const std::string& n : gone)
        s.writeFile(n, "HALF");
    for (const std::string& n : kept)
        s.writeFile(n, "KEEP");
    const std::string dirName = ".A.TBL." + dead + ".1.0.tmp"; // a directory is never removed
    ASSERT_EQ(mkdir((s.dir() + "/" + dirName).c_str(), 0755), 0);
    const std::string songTemp = ".SONG1.SNG." + dead + ".0.0.tmp";
    s.writeFile(songTemp, "HALF");

    EXPECT_EQ(AppendTableRecord("A.TBL", "SONG", "NEW"), TABLE_ENTERED);
    EXPECT_EQ(s.readFile("A.TBL").size(), table.size() + 50);
    std::vector<std::string> want = kept;
    want.push_back(dirName);
    want.push_back(songTemp);
    want.push_back("A.TBL");
    want.push_back("SONG1.SNG");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ListHost(s.dir()), want);
    for (const std::string& n : kept)
        EXPECT_TRUE(s.readFile(n) == "KEEP") << n;

    // The song's own update takes its own.
    HFILE h = _lcreat("SONG1.SNG", 0);
    ASSERT_NE(h, HFILE_ERROR);
    ASSERT_EQ(_lwrite(h, "NEW", 3), 3u);
    ASSERT_EQ(_lclose(h), 0);
    want.erase(std::find(want.begin(), want.end(), songTemp));
    EXPECT_EQ(ListHost(s.dir()), want);
    EXPECT_TRUE(s.readFile("SONG1.SNG") == "NEW");
}

} // namespace

// A disk that fills while the table is written: the song stands saved, the table as it was,
// and the user hears that the disk was full. A read-only table beside a deleted song: the
// file goes, and the user hears that its record could not be removed.
TEST(WritesFaults, ATableThatCannotBeWrittenIsToldWithItsReason) {
    const std::string song = faults::SongImage("NEWONE", 60);
    const std::string table = faults::TableImage(2); // 117 bytes; one more record makes 167
    int status = faults::RunInChild([&] {
        Scenario s(120, 36);
        s.writeFile("SONG1.SNG", song);
        s.writeFile("A.TBL", table);
        rlimit limit{150, 150};
        struct rlimit hard;
        getrlimit(RLIMIT_FSIZE, &hard);
        limit.rlim_max = hard.rlim_max;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        SaveAs(s, "NEW");
        s.then([&] {
             EXPECT_TRUE(Shows(s, u8"ファイル 'NEW.SNG' "
                                  u8"は保管しましたが，ディスクが一杯のため登録できませんでした．"))
                 << s.screen();
             s.key(VK_RETURN);
         }).then([&] {
            EXPECT_EQ(s.find("#32770"), HWND(0)) << s.screen();
            ASSERT_EQ(chmod((s.dir() + "/A.TBL").c_str(), 0444), 0);
            s.alt('f');
            s.type("d");
        });
        s.then([&] { s.type("OLD0.SNG"); })
            .then([&] { s.key(VK_RETURN); })
            .then([&] { s.key('Y'); })
            .then([&] {
                EXPECT_TRUE(Shows(s, u8"ファイル 'OLD0.SNG' "
                                     u8"は削除しましたが，ソングテーブルに書き込めないため"
                                     u8"登録を削除できませんでした．"))
                    << s.screen();
                s.key(VK_RETURN);
            });
        Close(s);
        s.writeFile("OLD0.SNG", song);
        s.run(WinMain, "SONG1.SNG");
        EXPECT_TRUE(s.readFile("NEW.SNG") == song);
        EXPECT_TRUE(s.readFile("A.TBL") == table);
        EXPECT_FALSE(std::filesystem::exists(s.dir() + "/OLD0.SNG"));
        EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "NEW.SNG", "SONG1.SNG"}));
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
}

// A listing kept from before spares the update a second read of the directory only when it
// saw no temporary there: one listed with the directory, or planted after the listing, goes.
TEST(WritesFaults, AKeptListingStillLetsTheUpdateFindDeadTemporaries) {
    for (bool plantedFirst : {true, false}) {
        SCOPED_TRACE(plantedFirst ? "listed with the temporary" : "planted after the listing");
        Scenario s;
        const std::string temp = ".A.TBL." + std::to_string(DeadPid()) + ".0.0.tmp";
        s.writeFile("A.TBL", faults::TableImage(1));
        if (plantedFirst)
            s.writeFile(temp, "HALF");
        EXPECT_EQ(platform::dos::ListDirectory("", false).size(), 2u); // ".." and A.TBL
        if (!plantedFirst)
            s.writeFile(temp, "HALF");
        EXPECT_EQ(AppendTableRecord("A.TBL", "SONG", "NEW"), TABLE_ENTERED);
        EXPECT_EQ(ListHost(s.dir()), std::vector<std::string>{"A.TBL"});
    }
}

// Every way the table's write can fail, from the host's side (the fault shim): the song stands
// saved, the table as it was, and the message gives the reason.
TEST(WritesFaults, EachTableWriteFaultIsToldWithItsReason) {
    const struct {
        const char* faults;
        const char8_t* says;
    } cases[] = {
        {"pwrite=ENOSPC@A.TBL", u8"ディスクが一杯の"},
        {"pwrite=EIO@A.TBL", u8"ソングテーブルへの書き込みに失敗した"},
        {"fsync=EIO@A.TBL", u8"ソングテーブルへの書き込みに失敗した"},
        {"close=EIO@A.TBL", u8"ソングテーブルへの書き込みに失敗した"},
        {"flock=ENOLCK@/A.TBL", u8"ソングテーブルをロックできない"},
        {"flock=EIO@/A.TBL", u8"ソングテーブルをロックできない"},
    };
    const std::string song = faults::SongImage("NEWONE");
    const std::string table = faults::TableImage(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        int status = faults::RunInChild([&] {
            Scenario s(120, 36);
            s.writeFile("SONG1.SNG", song);
            s.writeFile("A.TBL", table);
            setenv("DORVU_FAULTS", c.faults, 1);
            SaveAs(s, "NEW");
            s.then([&] {
                const std::u8string text = u8"ファイル 'NEW.SNG' は保管しましたが，" +
                                           std::u8string(c.says) + u8"ため登録できませんでした．";
                EXPECT_TRUE(Shows(s, text.c_str())) << s.screen();
                s.key(VK_RETURN);
            });
            Close(s);
            s.run(WinMain, "SONG1.SNG");
            unsetenv("DORVU_FAULTS");
            EXPECT_TRUE(s.readFile("NEW.SNG") == song);
            EXPECT_TRUE(s.readFile("A.TBL") == table);
            EXPECT_EQ(ListHost(s.dir()),
                      (std::vector<std::string>{"A.TBL", "NEW.SNG", "SONG1.SNG"}));
        });
        EXPECT_TRUE(faults::ExitedCleanly(status));
    }
}
