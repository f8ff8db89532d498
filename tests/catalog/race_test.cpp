// dorvu --sync while another process adds records to the same table, as a running Dorvu does
// when it saves new songs: no record of either is lost, and the table stays whole.

#include "fixtures/lock_holder.h"
#include "catalog_support.h"

#include <windows.h>

#include "songtable.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <set>

#include <sys/file.h>

using namespace catalog_test;

namespace {

constexpr int kStale = 120; // records whose files are gone: --sync removes them
constexpr int kNew = 120;   // songs without records: --sync adds them
constexpr int kSaved = 120; // songs the other process records meanwhile

std::string Name(const char* prefix, int k) {
    return prefix + std::to_string(k);
}

// The base names of a table, or why it is not whole.
bool Bases(const std::string& t, std::vector<std::string>& bases, std::string& why) {
    if (t.size() < 17 || (t.size() - 16) % 50 != 1 || t.back() != '\0' ||
        t.compare(0, 16, kHeader) != 0) {
        why = "broken table of " + std::to_string(t.size()) + " bytes";
        return false;
    }
    for (size_t at = 16; at + 50 < t.size(); at += 50)
        bases.emplace_back(t.c_str() + at + 31);
    return true;
}

TEST(SyncRace, NothingIsLostWhileAnotherProcessAddsRecords) {
    ScratchDir dir;
    std::vector<std::string> records;
    for (int k = 0; k < kStale; ++k)
        records.push_back(Record("Stale", Name("OLD", k)));
    dir.Put("SONGS.TBL", Table(records));
    for (int k = 0; k < kNew; ++k)
        dir.Put(Name("NEW", k) + ".SNG", SongImage(Name("New ", k)));
    // The other process's songs exist before it records them, as after a save.
    for (int k = 0; k < kSaved; ++k)
        dir.Put(Name("SAV", k) + ".SNG", SongImage(Name("Saved ", k)));

    std::string dosTable = "C:" + dir.Path() + "\\SONGS.TBL";
    std::replace(dosTable.begin(), dosTable.end(), '/', '\\');
    std::fflush(nullptr);
    pid_t saver = fork();
    if (saver == 0) {
        for (int k = 0; k < kSaved; ++k)
            AppendTableRecord(dosTable.c_str(), Name("Saved ", k).c_str(), Name("SAV", k).c_str());
        _exit(0);
    }
    Result r = RunDorvu({"--sync", dir.Path()});
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(r.code, 0) << r.err;

    std::vector<std::string> bases;
    std::string why;
    ASSERT_TRUE(Bases(dir.Get("SONGS.TBL"), bases, why)) << why;
    std::set<std::string> got(bases.begin(), bases.end());
    for (int k = 0; k < kStale; ++k)
        EXPECT_FALSE(got.count(Name("OLD", k))) << Name("OLD", k) << " is still there";
    for (int k = 0; k < kNew; ++k)
        EXPECT_TRUE(got.count(Name("NEW", k))) << Name("NEW", k) << " was not added";
    for (int k = 0; k < kSaved; ++k)
        EXPECT_TRUE(got.count(Name("SAV", k))) << Name("SAV", k) << " was lost";
    EXPECT_EQ(dir.Snapshot().size(), static_cast<size_t>(1 + kNew + kSaved))
        << "a temporary file was left";
}

using fixtures::LockHolder;

// A table held all the while costs one wait for the whole directory, and one line says so.
TEST(SyncRace, ATableHeldAllTheWhileCostsOneWait) {
    ScratchDir dir;
    std::vector<std::string> records;
    for (int k = 0; k < 30; ++k) {
        records.push_back(Record("Stale", Name("OLD", k)));
        dir.Put(Name("NEW", k) + ".SNG", SongImage(Name("New ", k)));
    }
    dir.Put("SONGS.TBL", Table(records));
    const auto before = dir.Snapshot();
    LockHolder holder(dir.Host("SONGS.TBL"), 0, [] {});
    ASSERT_TRUE(holder.locked());
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dorvu: " + dir.Host("SONGS.TBL") +
                         ": the song table was not changed: another program held it locked all "
                         "the while\n");
    EXPECT_EQ(dir.Snapshot(), before);
}

// What the other program changes while --sync waits for the table is what --sync goes by: a
// song deleted meanwhile gets no record, one saved meanwhile keeps the record it was given.
TEST(SyncRace, WhatChangedDuringTheWaitIsWhatCounts) {
    ScratchDir dir;
    dir.Put("KEEP.SNG", SongImage("Keep"));
    dir.Put("GOING.SNG", SongImage("Going")); // no record: --sync would add it
    dir.Put("SONGS.TBL", Table({Record("Keep", "KEEP")}));
    const std::string saved = Table({Record("Keep", "KEEP"), Record("Saved", "SAVED")});
    LockHolder holder(dir.Host("SONGS.TBL"), 300, [&] {
        unlink(dir.Host("GOING.SNG").c_str());    // a Delete's file
        dir.Put("SAVED.SNG", SongImage("Saved")); // a save's file and its record
        dir.Put(".new.tbl", saved);
        rename(dir.Host(".new.tbl").c_str(), dir.Host("SONGS.TBL").c_str());
    });
    ASSERT_TRUE(holder.locked());
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.Get("SONGS.TBL"), saved);
    EXPECT_EQ(RunDorvu({"--check", dir.Path()}).out, "");
}

#ifdef DORVU_FAULT_SHIM
// The host fails the table's lock or its write (the fault shim under LD_PRELOAD): the table
// stays as it was, and one line gives the reason.
TEST(SyncFaults, ATableThatCannotBeWrittenIsLeftWithItsReason) {
    const struct {
        const char* faults;
        const char* says;
    } cases[] = {
        {"flock=ENOLCK@/SONGS.TBL", "it could not be locked"},
        {"pwrite=ENOSPC@SONGS.TBL", "the disk is full"},
        {"fsync=EIO@SONGS.TBL", "it could not be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        ScratchDir dir;
        dir.Put("NEW.SNG", SongImage("New"));
        dir.Put("SONGS.TBL", Table({Record("Gone", "GONE")}));
        const auto before = dir.Snapshot();
        setenv("LD_PRELOAD", DORVU_FAULT_SHIM, 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS",
               (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        setenv("DORVU_FAULTS", c.faults, 1);
        Result r = RunDorvu({"--sync", dir.Path()});
        unsetenv("DORVU_FAULTS");
        unsetenv("LD_PRELOAD");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "dorvu: " + dir.Host("SONGS.TBL") +
                             ": the song table was not changed: " + c.says + "\n");
        EXPECT_EQ(dir.Snapshot(), before);
    }
}
#endif

} // namespace
