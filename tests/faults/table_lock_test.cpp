// A table that another process holds locked: the wait keeps the screen
// drawn and the input for afterwards, and when the lock cannot be had the
// user hears that the song was saved but not entered; the table is
// untouched.

#include "fixtures/lock_holder.h"
#include "faults.h"

#include "document.h"
#include "dorvu.h"
#include "filedlg.h"
#include "kernel/file_lock.h"
#include "songtable.h"

#include <csignal>
#include <filesystem>
#include <sys/file.h>

using faults::ListHost;
using faults::Shows;
using platform::testing::Scenario;

namespace {

using fixtures::LockHolder;

// Keeps the lock wait short for the test, and puts it back.
struct ShortLockWait {
    ShortLockWait() { platform::files::SetLockWait(300); }
    ~ShortLockWait() { platform::files::SetLockWait(10000); }
};

TEST(TableLock, ASongSavedBesideALockedTableIsSaidNotToBeEntered) {
    ShortLockWait shortWait;
    Scenario s;
    const std::string song = faults::SongImage("NEWONE");
    const std::string table = faults::TableImage(2);
    s.writeFile("SONG1.SNG", song);
    s.writeFile("A.TBL", table);
    LockHolder holder(s.dir() + "/A.TBL");
    ASSERT_TRUE(holder.locked());
    faults::SaveAs(s, "NEW");
    s.then([&] {
         EXPECT_TRUE(Shows(s, u8"ソングテーブルが使用中のため登録できませんでした")) << s.screen();
         EXPECT_TRUE(Shows(s, u8"NEW.SNG")) << s.screen();
         EXPECT_TRUE(s.readFile("NEW.SNG") == song);
         s.key(VK_RETURN);
     }).then([&] {
        EXPECT_EQ(s.find("#32770"), HWND(0)) << s.screen();
        ASSERT_TRUE(g_hwndActiveDoc);
        EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 0);
        s.key(VK_F4, {false, false, true});
    });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_TRUE(s.readFile("NEW.SNG") == song);
    EXPECT_TRUE(s.readFile("A.TBL") == table);
    EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "NEW.SNG", "SONG1.SNG"}));
}

// While it waits, the program keeps drawing and keeps what the user typed
// for when the wait is over; nothing typed acts in the middle of the update.
TEST(TableLock, TheWaitKeepsTheScreenDrawnAndTheInputForAfterwards) {
    ShortLockWait shortWait;
    Scenario s;
    const std::string table = faults::TableImage(1);
    s.writeFile("SONG1.SNG", faults::SongImage("MYSONG"));
    s.writeFile("A.TBL", table);
    LockHolder holder(s.dir() + "/A.TBL");
    ASSERT_TRUE(holder.locked());
    int result = -1;
    int presentsBefore = 0;
    int presentsAfter = 0;
    bool paintedDuring = false;
    std::string shownAfter;
    s.then([&] {
         ASSERT_TRUE(g_hwndActiveEdit);
         s.key(VK_END);
     })
        .then([&] {
            s.type("Q"); // queued at the display when the update starts
            InvalidateRect(g_hwndActiveDoc, NULL, TRUE); // as a dialog closed just before
            presentsBefore = s.display().presents();
            result = AppendTableRecord("A.TBL", "SONG", "NEW");
            presentsAfter = s.display().presents();
            paintedDuring = !GetUpdateRect(g_hwndActiveDoc, NULL, FALSE);
            char text[64] = "";
            GetWindowText(g_hwndActiveEdit, text, sizeof text);
            shownAfter = text;
        })
        .then([&] {
            char text[64] = "";
            GetWindowText(g_hwndActiveEdit, text, sizeof text);
            EXPECT_EQ(std::string(text), "MYSONGQ") << "the key typed during the wait was lost";
            s.key(VK_F4, {false, false, true});
        })
        .then([&] {
            if (s.find("#32770"))
                s.key('N');
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_EQ(result, TABLE_BUSY);
    EXPECT_GT(presentsAfter, presentsBefore) << "the screen was not kept up during the wait";
    EXPECT_TRUE(paintedDuring) << "what needed painting waited for the lock";
    EXPECT_EQ(shownAfter, "MYSONG") << "a key acted in the middle of the update";
    EXPECT_TRUE(s.readFile("A.TBL") == table);
}

// A request to end the session cuts the wait short; the table stays.
TEST(TableLock, ARequestToEndGivesTheWaitUp) {
    Scenario s;
    const std::string table = faults::TableImage(1);
    s.writeFile("A.TBL", table);
    LockHolder holder(s.dir() + "/A.TBL");
    ASSERT_TRUE(holder.locked());
    int result = -1;
    s.then([&] {
        s.endSession();
        result = AppendTableRecord("A.TBL", "SONG", "NEW"); // the full 10 s unless cut short
    });
    s.run(WinMain);
    EXPECT_EQ(result, TABLE_GIVEN_UP);
    EXPECT_TRUE(s.readFile("A.TBL") == table);
}

// A request to end while a save waits for the table: the song is saved, the wait is given up,
// and since no box can be answered any more, standard error says the song was not entered.
TEST(TableLock, ARequestToEndDuringASavesWaitIsToldOnStandardError) {
    Scenario s;
    const std::string song = faults::SongImage("NEWONE");
    const std::string table = faults::TableImage(2);
    s.writeFile("SONG1.SNG", song);
    s.writeFile("A.TBL", table);
    LockHolder holder(s.dir() + "/A.TBL");
    ASSERT_TRUE(holder.locked());
    bool stillRunning = false;
    testing::internal::CaptureStderr();
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] {
            ASSERT_TRUE(s.find("#32770"));
            s.type("NEW");
            s.key(VK_RETURN);
            s.endSession(); // reaches the program while the save waits (10 s unless cut short)
        })
        .then([&] {
            stillRunning = true;
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    // kept for the end: a full-screen display would hide it
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("saved but not entered"),
              std::string::npos);
    testing::internal::CaptureStderr();
    WriteLateMessages(); // at exit
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(stillRunning) << "the request to end was not honoured";
    EXPECT_NE(err.find("dorvu: NEW.SNG: saved but not entered in the song table"),
              std::string::npos)
        << err;
    EXPECT_TRUE(s.readFile("NEW.SNG") == song);
    EXPECT_TRUE(s.readFile("A.TBL") == table);
}

// A song deleted while another process holds the table: the file goes, the table stays
// as it was, and the user hears that its record could not be removed.
TEST(TableLock, ADeleteWhileTheTableIsHeldSaysTheRecordStayed) {
    ShortLockWait shortWait;
    Scenario s(120, 36);
    const std::string table = faults::TableImage(2);
    s.writeFile("OLD0.SNG", faults::SongImage("OLD0"));
    s.writeFile("A.TBL", table);
    LockHolder holder(s.dir() + "/A.TBL");
    ASSERT_TRUE(holder.locked());
    s.then([&] {
         s.alt('f');
         s.type("d");
     })
        .then([&] {
            HWND chooser = s.find("#32770", "ファイルの削除");
            ASSERT_TRUE(chooser);
            s.click(GetDlgItem(chooser, IDC_SONGS), 8, 8);
        })
        .then([&] { s.key(VK_RETURN); })
        .then([&] { s.key('Y'); })
        .then([&] {
            EXPECT_TRUE(Shows(
                s, u8"ファイル 'OLD0.SNG' "
                   u8"は削除しましたが，ソングテーブルが使用中のため登録を削除できませんでした．"))
                << s.screen();
            s.key(VK_RETURN);
        })
        .then([&] {
            s.key(VK_F4, {false, false, true});
        });
    s.run(WinMain);
    EXPECT_FALSE(std::filesystem::exists(s.dir() + "/OLD0.SNG"));
    EXPECT_TRUE(s.readFile("A.TBL") == table);
}

// A file has one record: adding one for a base name the table holds (entered meanwhile by
// another writer, or left by a deleted file) renames and redates that record in place.
TEST(TableLock, AddingARecordTheTableHoldsUpdatesItInPlace) {
    Scenario s;
    s.writeFile("A.TBL", faults::TableImage(2));
    EXPECT_EQ(AppendTableRecord("A.TBL", "NEWNAME", "old1"), TABLE_ENTERED);
    std::string after = s.readFile("A.TBL");
    ASSERT_EQ(after.size(), faults::TableImage(2).size());
    std::string record = after.substr(16 + 50, 50);
    EXPECT_EQ(record.substr(0, 31), "NEWNAME" + std::string(24, '\0'));
    EXPECT_EQ(record.substr(31, 11), "OLD1" + std::string(7, '\0'));
    EXPECT_NE(record.substr(42, 6), std::string(6, '\0')); // today's date
    EXPECT_EQ(after.substr(0, 16 + 50), faults::TableImage(2).substr(0, 16 + 50));
    // A base name it does not hold still gets a record of its own.
    EXPECT_EQ(AppendTableRecord("A.TBL", "THIRD", "NEW"), TABLE_ENTERED);
    EXPECT_EQ(s.readFile("A.TBL").size(), after.size() + 50);
}

} // namespace
