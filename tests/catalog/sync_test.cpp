// dorvu --sync checked byte for byte: records added with today's date and removed, every
// other byte as it was; a second run changes nothing; tables it must not touch stay as they are.

#include "catalog_support.h"

#include <ctime>

using namespace catalog_test;

namespace {

// The date bytes a record written now carries.
std::string Today() {
    // Local time, not UTC, or the expected date would be wrong for some hours of the day in most
    // time zones.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    std::string date;
    // Year since 1900, month from 1 and day, each as one byte written twice: 5 March 2024 gives 7C
    // 7C 03 03 05 05.
    for (int v : {local.tm_year, local.tm_mon + 1, local.tm_mday})
        date += std::string(2, static_cast<char>(v));
    return date;
}

// The record a sync adds: the name cut to the field, the base name, the date, two zeros.
std::string Added(const std::string& song, const std::string& base, const std::string& date) {
    // Nothing is cut here. The caller passes a name that already fits the field, such as
    // LongName(14) for a song called LongName(16).
    return Record(song, base, date, '\0');
}

// "a" and 16 double-byte characters (33 bytes); a record holds "a" and 14 of them.
std::string LongName(size_t characters) {
    std::string name = "a";
    for (size_t i = 0; i < characters; ++i)
        name += "\x82\xA0";
    return name;
}

// Every kind of finding at once: a missing song (twice), an unlisted one, one whose name
// differs, a record that names no file here, a second record of one file. One sync mends all
// and touches no other byte; --check then finds nothing.
TEST(Sync, MendsEveryFindingAndKeepsEveryOtherByte) {
    ScratchDir dir;
    dir.Put("KEEP.SNG", SongImage("Keep"));
    dir.Put("DIFFER.SNG", SongImage("New name"));
    dir.Put("new1.sng", SongImage(Sjis("新しい歌")));
    dir.Put("LONG.SNG", SongImage(LongName(16)));
    dir.Put("NOTES.TXT", "not a song");
    const std::string keep = Record("Keep", "KEEP", "\x01\x02\x03\x04\x05\x06", 'K');
    const std::string differ = Record("Old name", "DIFFER", "\x11\x12\x13\x14\x15\x16", 'D');
    const std::string table =
        Table({Record("Gone", "GONE"), keep, Record("Gone too", "gone2"), differ,
               Record("Gone", "GONE"), Record("Up", "..\\UP"), Record("Keep again", "keep")});
    dir.Put("SONGS.TBL", table);

    const std::string p = dir.Path() + "/";
    auto report = [&](const std::string& remove, const std::string& rename,
                      const std::string& add) {
        const std::string along = "aああああああああああああああ"; // cut to 29 bytes
        return remove + "\t" + p + "GONE.SNG\t\"Gone\"\n" + remove + "\t" + p +
               "gone2.SNG\t\"Gone too\"\n" + rename + "\t" + p + "DIFFER.SNG\t\"New name\"\n" +
               remove + "\t" + p + "GONE.SNG\t\"Gone\"\n" + remove + "\t" + p +
               "SONGS.TBL\t\"Up\"\n" + remove + "\t" + p + "keep.SNG\t\"Keep again\"\n" + add +
               "\t" + p + "LONG.SNG\t\"" + along + "\"\n" + add + "\t" + p +
               "new1.sng\t\"新しい歌\"\n";
    };
    Result dry = RunDorvu({"--sync", "--dry-run", dir.Path()});
    EXPECT_EQ(dry.code, 0) << dry.err;
    EXPECT_EQ(dry.out, report("remove", "rename", "add"));
    EXPECT_EQ(dir.Get("SONGS.TBL"), table);

    const std::string before = Today();
    Result run = RunDorvu({"--sync", dir.Path()});
    const std::string after = Today();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, report("removed", "renamed", "added"));

    const std::string got = dir.Get("SONGS.TBL");
    std::string want;
    for (const std::string& date : {before, after}) {
        want = Table({keep, Record("New name", "DIFFER", date, 'D'),
                      Added(LongName(14), "LONG", date), Added(Sjis("新しい歌"), "new1", date)});
        if (got == want)
            break;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(dir.Snapshot().size(), 6u) << "a temporary file was left";

    // Nothing is left to do: a second run changes nothing and says nothing.
    Result again = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(dir.Get("SONGS.TBL"), got);
    Result check = RunDorvu({"--check", dir.Path()});
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_EQ(check.out, "");
}

TEST(Sync, LeavesAloneWhatItMustNotTouch) {
    struct LeaveCase {
        const char* title;
        std::string table; // empty: no table
        mode_t mode;       // 0: the table is a link to a table elsewhere
        int code;
        const char* says;
    };
    const std::string stale = Table({Record("Gone", "GONE")});
    const std::vector<LeaveCase> cases = {
        {"no table: none is created", "", 0644, 0, "no song table; none is created"},
        {"a read-only table", stale, 0444, 1, "read-only; not changed"},
        {"a damaged table", kHeader + Record("Gone", "GONE"), 0644, 1, "damaged song table"},
        {"a table of 64 KB", std::string(65536, '\0'), 0644, 1, "64 KB or more"},
        {"a table that is a link", stale, 0, 1, "a link, and no table is written through a link"},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.title);
        ScratchDir dir;
        dir.Put("A.SNG", SongImage("Alpha"));
        ScratchDir elsewhere;
        if (!c.table.empty() && c.mode == 0) {
            elsewhere.Put("REAL.TBL", c.table);
            ASSERT_EQ(symlink(elsewhere.Host("REAL.TBL").c_str(), dir.Host("SONGS.TBL").c_str()),
                      0);
        } else if (!c.table.empty()) {
            dir.Put("SONGS.TBL", c.table);
            ASSERT_EQ(chmod(dir.Host("SONGS.TBL").c_str(), c.mode), 0);
        }
        const auto before = dir.Snapshot();
        const auto beforeElsewhere = elsewhere.Snapshot();
        for (const char* dry : {"--dry-run", ""}) {
            std::vector<std::string> args = {"--sync", dir.Path()};
            if (*dry)
                args.insert(args.begin() + 1, dry);
            Result r = RunDorvu(args);
            EXPECT_EQ(r.code, c.code) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(dir.Snapshot(), before);
            EXPECT_EQ(elsewhere.Snapshot(), beforeElsewhere);
        }
    }
}

TEST(Sync, SaysWhatItCannotRecord) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("SHORT.SNG", "too short");
    dir.Put("A.B.SNG", SongImage("Dots"));
    dir.Put("NINECHARSXY.SNG", SongImage("Long base"));
    dir.Put("♫.SNG", SongImage("Note"));
    dir.Put("SONGS.TBL", Table({}));
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "added\t" + dir.Path() + "/A.SNG\t\"Alpha\"\n");
    const std::vector<std::string> says = {"A.B.SNG: not added: a record would name A.SNG instead",
                                           "NINECHARSXY.SNG: not added: its base name is longer",
                                           "SHORT.SNG: not added: too short",
                                           "♫.SNG: not added: CP932 cannot hold its name"};
    EXPECT_EQ(Lines(r.err).size(), says.size()) << r.err;
    for (const std::string& s : says)
        EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
    EXPECT_EQ(dir.Get("SONGS.TBL").size(), 16u + 50 + 1);
}

// A song name is recorded byte for byte when it fits, a lone lead byte at its end and all.
TEST(Sync, ANameIsRecordedWhole) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("abc\x81"));
    dir.Put("SONGS.TBL", Table({}));
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "added\t" + dir.Path() + "/A.SNG\t\"abc\\x81\"\n");
    EXPECT_EQ(dir.Get("SONGS.TBL").substr(16, 5), std::string("abc\x81\0", 5));
    EXPECT_EQ(RunDorvu({"--check", dir.Path()}).code, 0);
}

// A table with a second name (a hard link elsewhere) is written in place, as every save of a
// file with more than one link is: both names keep the one file, and both see the new table.
TEST(Sync, ATableWithASecondNameIsWrittenInPlace) {
    ScratchDir dir;
    ScratchDir elsewhere;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("SONGS.TBL", Table({Record("Gone", "GONE")}));
    ASSERT_EQ(link(dir.Host("SONGS.TBL").c_str(), elsewhere.Host("COPY.TBL").c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(dir.Host("SONGS.TBL").c_str(), &before), 0);
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "removed\t" + dir.Path() + "/GONE.SNG\t\"Gone\"\nadded\t" + dir.Path() +
                         "/A.SNG\t\"Alpha\"\n");
    struct stat after;
    ASSERT_EQ(stat(dir.Host("SONGS.TBL").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(elsewhere.Get("COPY.TBL"), dir.Get("SONGS.TBL"));
    EXPECT_EQ(dir.Get("SONGS.TBL").size(), 16u + 50 + 1);
    EXPECT_EQ(dir.Snapshot().size(), 2u) << "the old image was left beside the table";
}

TEST(Sync, AFullTableTakesWhatFits) {
    ScratchDir dir;
    std::vector<std::string> records;
    for (int k = 0; k < 1309; ++k) {
        std::string base = "R";
        base += std::to_string(k);
        records.push_back(Record("S", base));
        dir.Put(base + ".SNG", SongImage("S"));
    }
    dir.Put("SONGS.TBL", Table(records));
    for (const char* name : {"X1.SNG", "X2.SNG", "X3.SNG"})
        dir.Put(name, SongImage(name));
    Result r = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "added\t" + dir.Path() + "/X1.SNG\t\"X1.SNG\"\n");
    EXPECT_NE(r.err.find("2 songs not added: the song table is full"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Get("SONGS.TBL").size(), 16u + 1310 * 50 + 1);
}

// Whatever bytes the fuzz corpus holds as a table: no crash, nothing changed but by --sync, and
// what --sync writes is a table of the right shape.
TEST(Sync, TablesOfTheFuzzCorpus) {
    for (const auto& e : std::filesystem::directory_iterator(DORVU_TABLE_CORPUS)) {
        SCOPED_TRACE(e.path().filename().string());
        ScratchDir dir;
        dir.Put("A.SNG", SongImage("Alpha"));
        dir.Put("SONGS.TBL", ReadHost(e.path().string()));
        const auto before = dir.Snapshot();
        for (const char* command : {"--check", "--list"}) {
            Result r = RunDorvu({command, dir.Path()});
            EXPECT_LT(r.code, 2) << command << r.err;
        }
        Result dry = RunDorvu({"--sync", "--dry-run", dir.Path()});
        EXPECT_LT(dry.code, 2) << dry.err;
        EXPECT_EQ(dir.Snapshot(), before);
        Result r = RunDorvu({"--sync", dir.Path()});
        EXPECT_LT(r.code, 2) << r.err;
        const std::string table = dir.Get("SONGS.TBL");
        if (table != before.at("SONGS.TBL")) {
            EXPECT_EQ((table.size() - 16) % 50, 1u);
            EXPECT_EQ(table.back(), '\0');
            EXPECT_EQ(table.compare(0, 16, before.at("SONGS.TBL"), 0, 16), 0);
            EXPECT_EQ(RunDorvu({"--sync", dir.Path()}).out, "") << "a second run changed it";
        }
        EXPECT_EQ(dir.Snapshot().size(), 2u);
    }
}

} // namespace
