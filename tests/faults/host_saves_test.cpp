// Saves where the user's files live: a file system that keeps no modes, a close that fails,
// a full disk, a shared directory saved by another user, files with more than one link.
// The host's faults come from the fault shim (fault_shim.c), set per child by DORVU_FAULTS.

#include "faults.h"

#include "document.h"
#include "dorvu.h"
#include "songfile.h"
#include "songtable.h"

#include <cstdlib>
#include <grp.h>

using faults::ListHost;
using faults::ReadHost;
using faults::Shows;
using platform::testing::Scenario;

namespace {

class HostSaves : public fixtures::ScratchDirTest {};

struct stat StatOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
}

// Writes `bytes` to a DOS file through the save path (OF_CREATE, one write, close).
bool SaveThroughKernel(const std::string& dosPath, const std::string& bytes) {
    OFSTRUCT of;
    HFILE h = OpenFile(dosPath.c_str(), &of, OF_CREATE | OF_WRITE);
    if (h == HFILE_ERROR)
        return false;
    bool written = _lwrite(h, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
    return _lclose(h) == 0 && written;
}

std::string Edited(const std::string& image) {
    return fixtures::WithSongName(image, "MYSONGZ");
}

// A record of the table image: its base name, or "" past the end.
std::string RecordBase(const std::string& table, int k) {
    size_t at = 16 + 50 * static_cast<size_t>(k) + 31;
    if (at >= table.size())
        return {};
    return table.substr(at, table.find('\0', at) - at);
}

TEST_F(HostSaves, AFileSystemThatKeepsNoModesStillTakesSongsAndTables) {
    const std::string old = faults::SongImage("MYSONG");
    faults::WriteHost(Host("SONG1.SNG"), old);
    faults::WriteHost(Host("A.TBL"), faults::TableImage(1));
    int status = faults::RunInChild([&] {
        setenv("DORVU_FAULTS", "fchmod=ENOSYS;fchown=EPERM", 1);
        EXPECT_EQ(AppendTableRecord(Dos("A.TBL").c_str(), "NEW", "NEW"), TABLE_ENTERED);
        Scenario s;
        faults::EditAndSave(s, "Z", [&] {
            EXPECT_EQ(s.find("#32770"), HWND(0)) << faults::DialogTexts(s);
            ASSERT_TRUE(g_hwndActiveDoc);
            EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
            s.key(VK_F4, {false, false, true});
        });
        s.run(WinMain, Dos("SONG1.SNG"));
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
    EXPECT_TRUE(ReadHost(Host("SONG1.SNG")) == Edited(old));
    EXPECT_EQ(RecordBase(ReadHost(Host("A.TBL")), 1), "NEW");
    EXPECT_EQ(ListHost(dir_), (std::vector<std::string>{"A.TBL", "SONG1.SNG"}));
}

// close() fails once the song is written: the message says the save failed, and so it did.
TEST_F(HostSaves, ACloseThatFailsLeavesTheOldSongAsTheMessageSays) {
    const std::string old = faults::SongImage("MYSONG");
    faults::WriteHost(Host("SONG1.SNG"), old);
    int status = faults::RunInChild([&] {
        Scenario s;
        s.then([] { setenv("DORVU_FAULTS", "close=EIO@SONG1.SNG", 1); });
        faults::EditAndSave(s, "Z", [&] {
            EXPECT_TRUE(Shows(s, u8"書き込みに失敗しました。")) << s.screen();
            s.key(VK_RETURN);
        });
        s.then([&] {
             unsetenv("DORVU_FAULTS");
             ASSERT_TRUE(g_hwndActiveDoc);
             EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
             s.key(VK_F4, {false, false, true});
         }).then([&] {
            EXPECT_TRUE(Shows(s, u8"変更されました")) << s.screen();
            s.key('N');
        });
        s.run(WinMain, Dos("SONG1.SNG"));
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
    EXPECT_TRUE(ReadHost(Host("SONG1.SNG")) == old);
    EXPECT_EQ(ListHost(dir_), std::vector<std::string>{"SONG1.SNG"});
}

// The disk fills while a table is written: whether the table is replaced or written in place
// (it has a second name), it stays as it was, under both names, and nothing is left beside it.
// Where even the old image cannot be put back, or the file's close fails after it was, it
// waits whole beside the table.
TEST_F(HostSaves, ADiskThatFillsLeavesTheTableWhole) {
    struct Case {
        const char* what;
        bool linked;
        const char* faults;
        bool keptAside = false;
    } cases[] = {
        {"replaced, the new image cut short", false, "pwrite=ENOSPC@A.TBL+100"},
        {"in place, the new image cut short", true, "pwrite=ENOSPC@A.TBL+100"},
        {"in place, the copy over the file cut short", true, "pwrite=ENOSPC@/A.TBL+100!"},
        {"in place, no room for the old image", true, "pwrite=ENOSPC@.old"},
        {"in place, the old image cannot go back", true, "pwrite=ENOSPC@/A.TBL+100", true},
        {"in place, the file's close fails", true, "close=EIO@/A.TBL", true},
    };
    const std::string table = faults::TableImage(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + dir_ + "'/* '" + dir_ + "'/.[!.]*").c_str());
        faults::WriteHost(Host("A.TBL"), table);
        if (c.linked) {
            ASSERT_EQ(link(Host("A.TBL").c_str(), Host("B.TBL").c_str()), 0);
        }
        int status = faults::RunInChild([&] {
            setenv("DORVU_FAULTS", c.faults, 1);
            EXPECT_NE(AppendTableRecord(Dos("A.TBL").c_str(), "NEW", "NEW"), TABLE_ENTERED);
        });
        EXPECT_TRUE(faults::ExitedCleanly(status));
        if (c.keptAside) {
            std::vector<std::string> names = ListHost(dir_);
            ASSERT_EQ(names.size(), 3u);
            EXPECT_TRUE(names[0].starts_with(".A.TBL.") && names[0].ends_with(".old"));
            EXPECT_TRUE(ReadHost(Host(names[0])) == table);
            continue;
        }
        EXPECT_TRUE(ReadHost(Host("A.TBL")) == table);
        if (c.linked) {
            EXPECT_EQ(StatOf(Host("A.TBL")).st_ino, StatOf(Host("B.TBL")).st_ino);
            EXPECT_EQ(ListHost(dir_), (std::vector<std::string>{"A.TBL", "B.TBL"}));
        } else {
            EXPECT_EQ(ListHost(dir_), std::vector<std::string>{"A.TBL"});
        }
    }
}

// A big song goes out in pieces the kernel gathers: where the disk fills or fails under a
// gathered piece, a later write or the close says so, and the old song stays as it was.
TEST_F(HostSaves, AFailureUnderGatheredWritesFailsTheSave) {
    struct Case {
        const char* what;
        bool linked;
        const char* faults;
        bool closeFails; // the fault falls in the last gathered run, sent at the close
    } cases[] = {
        {"full in the first run", false, "pwrite=ENOSPC@SONG1.SNG+500000", false},
        {"error in the first run", false, "pwrite=EIO@SONG1.SNG+500000", false},
        {"full in the last run", false, "pwrite=ENOSPC@SONG1.SNG+1300000", true},
        {"in place, full in the last run", true, "pwrite=ENOSPC@SONG1.SNG+1300000", true},
    };
    const std::string old = faults::SongImage("MYSONG");
    std::string image(1500000, 'n');
    for (size_t i = 0; i < image.size(); i += 4099)
        image[i] = static_cast<char>('a' + i % 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + dir_ + "'/* '" + dir_ + "'/.[!.]*").c_str());
        faults::WriteHost(Host("SONG1.SNG"), old);
        if (c.linked) {
            ASSERT_EQ(link(Host("SONG1.SNG").c_str(), Host("OTHER.SNG").c_str()), 0);
        }
        int status = faults::RunInChild([&] {
            setenv("DORVU_FAULTS", c.faults, 1);
            OFSTRUCT of;
            HFILE h = OpenFile(Dos("SONG1.SNG").c_str(), &of, OF_CREATE | OF_WRITE);
            ASSERT_NE(h, HFILE_ERROR);
            DWORD written = WriteWholeFile(h, reinterpret_cast<const BYTE*>(image.data()),
                                           static_cast<DWORD>(image.size()));
            EXPECT_EQ(written != 0, c.closeFails);
            EXPECT_EQ(_lclose(h), HFILE_ERROR);
        });
        EXPECT_TRUE(faults::ExitedCleanly(status));
        EXPECT_TRUE(ReadHost(Host("SONG1.SNG")) == old);
        if (c.linked) {
            EXPECT_EQ(StatOf(Host("SONG1.SNG")).st_ino, StatOf(Host("OTHER.SNG")).st_ino);
            EXPECT_EQ(ListHost(dir_), (std::vector<std::string>{"OTHER.SNG", "SONG1.SNG"}));
        } else {
            EXPECT_EQ(ListHost(dir_), std::vector<std::string>{"SONG1.SNG"});
        }
    }
}

// A song and a table with a second name are written in place: both names see the new image.
TEST_F(HostSaves, AFileWithTwoNamesKeepsThemBoth) {
    faults::WriteHost(Host("SONG1.SNG"), faults::SongImage("MYSONG"));
    faults::WriteHost(Host("A.TBL"), faults::TableImage(1));
    ASSERT_EQ(chmod(Host("SONG1.SNG").c_str(), 0640), 0);
    ASSERT_EQ(link(Host("SONG1.SNG").c_str(), Host("OTHER.SNG").c_str()), 0);
    ASSERT_EQ(link(Host("A.TBL").c_str(), Host("B.TBL").c_str()), 0);
    const ino_t song = StatOf(Host("SONG1.SNG")).st_ino;
    const ino_t table = StatOf(Host("A.TBL")).st_ino;
    const std::string edited = faults::SongImage("EDITED", 50);
    int status = faults::RunInChild([&] {
        EXPECT_TRUE(SaveThroughKernel(Dos("SONG1.SNG"), edited));
        EXPECT_EQ(AppendTableRecord(Dos("A.TBL").c_str(), "NEW", "NEW"), TABLE_ENTERED);
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
    EXPECT_EQ(StatOf(Host("SONG1.SNG")).st_ino, song);
    EXPECT_EQ(StatOf(Host("OTHER.SNG")).st_ino, song);
    EXPECT_EQ(StatOf(Host("SONG1.SNG")).st_mode & 07777, 0640u);
    EXPECT_TRUE(ReadHost(Host("OTHER.SNG")) == edited);
    EXPECT_EQ(StatOf(Host("B.TBL")).st_ino, table);
    EXPECT_EQ(RecordBase(ReadHost(Host("B.TBL")), 1), "NEW");
    EXPECT_EQ(ListHost(dir_),
              (std::vector<std::string>{"A.TBL", "B.TBL", "OTHER.SNG", "SONG1.SNG"}));
}

// A shared, group-writable music directory: its songs and its table belong to one user; a
// second user of the group saves a song and enters it. Owner, group, mode and links stay.
TEST_F(HostSaves, ASharedDirectorySavedByASecondUserKeepsOwnerGroupAndLinks) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to save as a second user";
    const uid_t owner = 4241, second = 65534;
    const gid_t group = 4242;
    ASSERT_EQ(chown(dir_.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 02775), 0);
    faults::WriteHost(Host("SONG1.SNG"), faults::SongImage("MYSONG"));
    faults::WriteHost(Host("A.TBL"), faults::TableImage(1));
    ASSERT_EQ(link(Host("SONG1.SNG").c_str(), Host("LINKED.SNG").c_str()), 0);
    for (const char* name : {"SONG1.SNG", "A.TBL"}) {
        ASSERT_EQ(chown(Host(name).c_str(), owner, group), 0);
        ASSERT_EQ(chmod(Host(name).c_str(), 0664), 0);
    }
    const struct stat song = StatOf(Host("SONG1.SNG"));
    const struct stat table = StatOf(Host("A.TBL"));
    const std::string edited = faults::SongImage("EDITED", 80);
    int status = faults::RunInChild([&] {
        ASSERT_EQ(setgroups(1, &group), 0);
        ASSERT_EQ(setgid(second), 0);
        ASSERT_EQ(setuid(second), 0);
        EXPECT_TRUE(SaveThroughKernel(Dos("SONG1.SNG"), edited));
        EXPECT_EQ(AppendTableRecord(Dos("A.TBL").c_str(), "NEW", "NEW"), TABLE_ENTERED);
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
    for (auto [name, before] : {std::pair{"SONG1.SNG", song}, std::pair{"A.TBL", table}}) {
        SCOPED_TRACE(name);
        struct stat now = StatOf(Host(name));
        EXPECT_EQ(now.st_uid, owner);
        EXPECT_EQ(now.st_gid, group);
        EXPECT_EQ(now.st_mode & 07777, 0664u);
        EXPECT_EQ(now.st_ino, before.st_ino);
        EXPECT_EQ(now.st_nlink, before.st_nlink);
    }
    EXPECT_TRUE(ReadHost(Host("LINKED.SNG")) == edited);
    EXPECT_EQ(RecordBase(ReadHost(Host("A.TBL")), 1), "NEW");
    EXPECT_EQ(ListHost(dir_), (std::vector<std::string>{"A.TBL", "LINKED.SNG", "SONG1.SNG"}));

    // Where the saver may give the new file the owner (root may), the song is replaced as
    // before, and keeps its owner and group.
    faults::WriteHost(Host("SOLO.SNG"), faults::SongImage("SOLO"));
    ASSERT_EQ(chown(Host("SOLO.SNG").c_str(), owner, group), 0);
    ASSERT_TRUE(SaveThroughKernel(Dos("SOLO.SNG"), edited));
    EXPECT_EQ(StatOf(Host("SOLO.SNG")).st_uid, owner);
    EXPECT_EQ(StatOf(Host("SOLO.SNG")).st_gid, group);
    EXPECT_TRUE(ReadHost(Host("SOLO.SNG")) == edited);
}

} // namespace
