// dorvu --check on a table of directories: the findings and the exit code of each, and no
// file changed by --check, --list or --sync --dry-run.

#include "catalog_support.h"

#include <algorithm>

using namespace catalog_test;

namespace {

struct File {
    std::string name;  // UTF-8, as on the host
    std::string bytes; // kDirectory: a directory
};

// A marker compared by content: a File whose bytes equal this text becomes a directory, so no case
// can use the text as the contents of a song or table.
const std::string kDirectory = "<directory>";

// One directory to build and what --check must say of it. The findings may stand in any order,
// because both sides are sorted before they are compared, but a repeated finding must be repeated
// here too.
struct CheckCase {
    const char* title;
    std::vector<File> files;
    std::vector<std::string> findings; // "KIND NAME", NAME the last part of the path
    int code;
};

std::string Song(const std::string& utf8Name) {
    return SongImage(Sjis(utf8Name));
}

// Only the song name is converted. The base name goes into the record as it stands, so a Japanese
// one must be passed through Sjis by the caller.
std::string Rec(const std::string& utf8Song, const std::string& base) {
    return Record(Sjis(utf8Song), base);
}

// "KIND NAME" for each finding line, sorted.
std::vector<std::string> Findings(const std::string& out) {
    std::vector<std::string> got;
    for (const std::string& line : Lines(out)) {
        size_t tab = line.find('\t');
        // Without a first tab, tab + 1 wraps round to 0 and this search finds nothing either, so
        // the one check below catches a line with no tab as well as a line with one.
        size_t tab2 = line.find('\t', tab + 1);
        EXPECT_NE(tab2, std::string::npos) << "not KIND<TAB>PATH<TAB>DETAIL: " << line;
        std::string path = line.substr(tab + 1, tab2 - tab - 1);
        // Keeps the part after the last slash, since the temporary directory has another name on
        // each run. Without a slash, rfind gives npos, npos + 1 is 0 and the whole path stays.
        got.push_back(line.substr(0, tab) + " " + path.substr(path.rfind('/') + 1));
    }
    std::sort(got.begin(), got.end());
    return got;
}

// Fills the table with zero bytes up to the wanted length, after its own end byte.
std::string Padded(std::string table, size_t length) {
    table.resize(length, '\0');
    return table;
}

// 1310 records are the most that stay below 64 KB: 16 header bytes + 1310 * 50 + 1 end byte =
// 65517, and one more record would make 65567. No song goes with them, so each record is reported
// as missing.
std::string FullTable() {
    std::vector<std::string> records;
    for (int k = 0; k < 1310; ++k) {
        const std::string n = std::to_string(k);
        records.push_back(Record("S" + n, "R" + n));
    }
    return Table(records);
}

// "a" and 16 double-byte characters: 33 bytes, which a record cuts to 29, not 30.
std::string LongNameSjis() {
    std::string name = "a";
    for (int i = 0; i < 16; ++i)
        name += "\x82\xA0"; // あ
    return name;
}

std::vector<CheckCase> Cases() {
    const File a{"A.SNG", Song("Alpha")};
    const File b{"B.SNG", Song("ベータ")};
    const std::string ab = Table({Rec("Alpha", "A"), Rec("ベータ", "B")});
    const std::string oneRecord = kHeader + Rec("Alpha", "A");
    std::string fullSongField = Record(std::string(31, 'x'), "A");
    std::string fullBaseField = Record("Alpha", "ABCDEFGHIJK");
    return {
        {"songs without a table", {a, b}, {}, 0},
        {"a table that is true", {a, b, {"SONGS.TBL", ab}}, {}, 0},
        {"a record matches its file whatever the case",
         {{"a.sng", Song("Alpha")}, {"songs.tbl", Table({Rec("Alpha", "A")})}},
         {},
         0},
        {"a record whose file is missing",
         {a, {"SONGS.TBL", Table({Rec("Alpha", "A"), Rec("Gone", "GONE")})}},
         {"missing GONE.SNG"},
         1},
        {"a song without a record",
         {a, b, {"SONGS.TBL", Table({Rec("Alpha", "A")})}},
         {"unlisted B.SNG"},
         1},
        {"a second record of one file, whatever the case",
         {a, b, {"SONGS.TBL", Table({Rec("Alpha", "A"), Rec("ベータ", "B"), Rec("Alpha", "a")})}},
         {"duplicate a.SNG"},
         1},
        {"a second record of a missing file",
         {a, {"SONGS.TBL", Table({Rec("Alpha", "A"), Rec("Gone", "GONE"), Rec("Gone", "GONE")})}},
         {"missing GONE.SNG", "duplicate GONE.SNG"},
         1},
        {"a record whose name differs from the file's",
         {a, b, {"SONGS.TBL", Table({Rec("Alpha", "A"), Rec("ガンマ", "B")})}},
         {"differs B.SNG"},
         1},
        {"a long name recorded as a save cuts it, on a whole character",
         {{"LONG.SNG", SongImage(LongNameSjis())},
          {"SONGS.TBL", Table({Record(LongNameSjis().substr(0, 29), "LONG")})}},
         {},
         0},
        {"a long name recorded with a half character",
         {{"LONG.SNG", SongImage(LongNameSjis())},
          {"SONGS.TBL", Table({Record(LongNameSjis().substr(0, 27) + "b", "LONG")})}},
         {"differs LONG.SNG"},
         1},
        {"records whose names leave the directory or name nothing",
         {a,
          {"SONGS.TBL", Table({Rec("Alpha", "A"), Record("up", "..\\X"), Record("sub", "SUB\\A"),
                               Record("drive", "C:A"), Record("none", ""), Record("dots", ".."),
                               Record("half", "A\x83 B")})}},
         {"outside SONGS.TBL", "outside SONGS.TBL", "outside SONGS.TBL", "outside SONGS.TBL",
          "outside SONGS.TBL", "outside SONGS.TBL"},
         1},
        {"a record of a song whose name the listing leaves out",
         {{".HIDDEN.SNG", Song("Hidden")}, {"SONGS.TBL", Table({Rec("Hidden", ".hidden")})}},
         {},
         0},
        {"a record that names a directory",
         {{"SUB.SNG", kDirectory}, {"SONGS.TBL", Table({Rec("Sub", "SUB")})}},
         {"missing SUB.SNG"},
         1},
        {"an empty table", {a, {"SONGS.TBL", ""}}, {"damaged SONGS.TBL"}, 1},
        {"a table shorter than a header", {a, {"SONGS.TBL", "TBL\0\0"}}, {"damaged SONGS.TBL"}, 1},
        {"a header without its end byte", {a, {"SONGS.TBL", kHeader}}, {"damaged SONGS.TBL"}, 1},
        {"records without the end byte", {a, {"SONGS.TBL", oneRecord}}, {"damaged SONGS.TBL"}, 1},
        {"an end byte that is not zero",
         {a, {"SONGS.TBL", oneRecord + "\x01"}},
         {"damaged SONGS.TBL"},
         1},
        {"bytes after the end byte",
         {a, {"SONGS.TBL", oneRecord + std::string(3, '\0')}},
         {"damaged SONGS.TBL"},
         1},
        {"a song name that fills its field",
         {a, {"SONGS.TBL", Table({fullSongField})}},
         {"damaged SONGS.TBL"},
         1},
        {"a file name that fills its field",
         {a, {"SONGS.TBL", Table({fullBaseField})}},
         {"damaged SONGS.TBL"},
         1},
        {"a table of 64 KB", {a, {"SONGS.TBL", Padded(ab, 65536)}}, {"damaged SONGS.TBL"}, 1},
        {"a table beyond 64 KB", {a, {"SONGS.TBL", Padded(ab, 70000)}}, {"damaged SONGS.TBL"}, 1},
        {"a full table is not damaged",
         {{"SONGS.TBL", FullTable()}},
         std::vector<std::string>(1310, "missing"),
         1},
        {"songs too short to hold a name",
         {{"A.SNG", std::string(115, 'x')}, {"B.SNG", std::string(116, 'x')}},
         {"unnamed A.SNG"},
         1},
        {"a listed song too short to hold a name",
         {{"A.SNG", std::string(20, 'x')}, {"SONGS.TBL", Table({Rec("Alpha", "A")})}},
         {"unnamed A.SNG"},
         1},
        {"a song file name CP932 cannot hold", {a, {"♫.sng", Song("x")}}, {"unlisted ♫.sng"}, 1},
        {"Japanese file names",
         {{"歌.SNG", Song("夜明け")}, {"SONGS.TBL", Table({Rec("夜明け", Sjis("歌"))})}},
         {},
         0},
        {"a song no record can hold",
         {a,
          {"A.B.SNG", Song("dots")},
          {"LONGBASENAME.SNG", Song("long")},
          {"SONGS.TBL", Table({Rec("Alpha", "A")})}},
         {"unlisted A.B.SNG", "unlisted LONGBASENAME.SNG"},
         1},
        {"of two tables the first by name counts",
         {a, {"A.TBL", Table({Rec("Alpha", "A")})}, {"B.TBL", Table({Rec("Gone", "GONE")})}},
         {},
         0},
    };
}

TEST(Check, FindsWhatIsNotTrueAndChangesNothing) {
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        ScratchDir dir;
        for (const File& f : c.files) {
            if (f.bytes == kDirectory)
                ASSERT_EQ(mkdir(dir.Host(f.name).c_str(), 0755), 0);
            else
                dir.Put(f.name, f.bytes);
        }
        const auto before = dir.Snapshot();
        Result r = RunDorvu({"--check", dir.Path()});
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        std::vector<std::string> want = c.findings;
        std::sort(want.begin(), want.end());
        std::vector<std::string> got = Findings(r.out);
        if (c.findings.size() == 1310) { // only the kinds of a long list
            for (std::string& g : got)
                g = g.substr(0, g.find(' '));
        }
        EXPECT_EQ(got, want) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(RunDorvu({"--list", dir.Path()}).code == 2, false);
        EXPECT_NE(RunDorvu({"--list", "--json", dir.Path()}).code, 2);
        EXPECT_NE(RunDorvu({"--sync", "--dry-run", dir.Path()}).code, 2);
        EXPECT_EQ(dir.Snapshot(), before) << "a file changed";

        // What --sync leaves, a second --sync leaves as it is, and no record of a missing
        // file stays in a table that --sync may change.
        RunDorvu({"--sync", dir.Path()});
        const auto synced = dir.Snapshot();
        EXPECT_EQ(synced.size(), before.size()) << "a file appeared or went";
        RunDorvu({"--sync", dir.Path()});
        EXPECT_EQ(dir.Snapshot(), synced) << "a second --sync changed something";
        if (std::find(c.findings.begin(), c.findings.end(), "damaged SONGS.TBL") ==
            c.findings.end()) {
            Result after = RunDorvu({"--check", dir.Path()});
            EXPECT_EQ(after.out.find("missing\t"), std::string::npos) << after.out;
        }
    }
}

TEST(Check, DirectoriesThatCannotBeRead) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("GONE.TBL", Table({Record("Gone", "GONE")}));
    dir.Put("plain", "not a directory");
    ASSERT_EQ(mkdir(dir.Host("♫").c_str(), 0755), 0);
    struct ErrorCase {
        std::string dir;
        std::string says;
    };
    const std::vector<ErrorCase> cases = {
        {dir.Host("nothing"), "no such directory"},
        {dir.Host("plain"), "not a directory"},
        {dir.Host("♫"), "CP932"},
        {std::string("/").append(140, 'x'), "no such directory"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.dir);
        for (const char* command : {"--check", "--list", "--sync"}) {
            Result r = RunDorvu({command, c.dir});
            EXPECT_EQ(r.code, 2) << command;
            EXPECT_EQ(r.out, "") << command;
            ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }
    // A directory that cannot be read spoils the exit code, not the others' findings.
    Result r = RunDorvu({"--check", dir.Path(), dir.Host("nothing")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Findings(r.out), (std::vector<std::string>{"missing GONE.SNG", "unlisted A.SNG"}));
}

// Permissions that keep the program out: the directory, the table, a song.
TEST(Check, WhatThePermissionsKeepOut) {
    if (ProgramForNobody().empty())
        GTEST_SKIP() << "the program cannot be copied where the user nobody may start it";
    ScratchDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    for (const char* sub : {"closed", "table", "song"})
        ASSERT_EQ(mkdir(dir.Host(sub).c_str(), 0755), 0);
    dir.Put("closed/A.SNG", SongImage("Alpha"));
    dir.Put("table/A.SNG", SongImage("Alpha"));
    dir.Put("table/SONGS.TBL", Table({Record("Alpha", "A")}));
    dir.Put("song/A.SNG", SongImage("Alpha"));
    dir.Put("song/B.SNG", SongImage("Beta"));
    ASSERT_EQ(chmod(dir.Host("closed").c_str(), 0311), 0); // no listing
    ASSERT_EQ(chmod(dir.Host("table/SONGS.TBL").c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.Host("song/B.SNG").c_str(), 0), 0);
    const auto before = dir.Snapshot();

    Result closed = RunDorvu({"--check", dir.Host("closed")}, "", true);
    EXPECT_EQ(closed.code, 2);
    EXPECT_NE(closed.err.find("closed: cannot be read: Permission denied"), std::string::npos)
        << closed.err;
    for (const char* command : {"--check", "--list", "--sync"}) {
        Result table = RunDorvu({command, dir.Host("table")}, "", true);
        EXPECT_EQ(table.code, 2) << command;
        EXPECT_EQ(table.err,
                  "dorvu: " + dir.Host("table") + "/SONGS.TBL: the song table cannot be read\n");
    }
    Result song = RunDorvu({"--check", dir.Host("song")}, "", true);
    EXPECT_EQ(song.code, 1);
    EXPECT_EQ(song.out, "unnamed\t" + dir.Host("song") + "/B.SNG\tits song name cannot be read\n");
    EXPECT_EQ(dir.Snapshot(), before);
    ASSERT_EQ(chmod(dir.Host("closed").c_str(), 0755), 0);
}

// A song the listing leaves out is reported with the reason it is left out: a
// name CP932 cannot hold, or a host name that is no DOS name; --sync and
// --list give the same reason.
TEST(Check, SaysWhyASongIsUnseen) {
    const std::string cp932 = "CP932 cannot hold its name, so Dorvu cannot see it";
    const std::string notDos = "it is not a DOS name, so Dorvu cannot see it";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\u266B.sng", cp932},
        {"Q\"Z.SNG", notDos},
        {"A\tB.SNG", notDos},
        {"A\x1B"
         "B.SNG",
         notDos},
        {"A\\B.SNG", notDos},
        {"A B.SNG", notDos},
        {"CON.SNG", notDos},
        {"a|b.sng", notDos},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        dir.Put(name, SongImage("x"));
        Result list = RunDorvu({"--list", dir.Path()}); // the songs, without a table
        EXPECT_TRUE(list.err.ends_with(": not listed: " + reason + "\n")) << list.err;
        dir.Put("SONGS.TBL", Table({}));
        Result check = RunDorvu({"--check", dir.Path()});
        EXPECT_EQ(check.code, 1);
        std::vector<std::string> lines = Lines(check.out);
        ASSERT_EQ(lines.size(), 1u) << check.out;
        EXPECT_TRUE(lines[0].starts_with("unlisted\t")) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("\t" + reason)) << lines[0];
        Result sync = RunDorvu({"--sync", "--dry-run", dir.Path()});
        EXPECT_TRUE(sync.err.ends_with(": not added: " + reason + "\n")) << sync.err;
    }
}

TEST(Check, ControlBytesInADirectoryNameAreShownEscaped) {
    Result r = RunDorvu({"--check", "/tmp/no\nsuch\x1b[31m"});
    EXPECT_EQ(r.code, 2);
    // The newline and the escape byte are shown as \x0A and \x1B, which keeps the message on one
    // line and stops the terminal from acting on the colour sequence; the printable [31m stays as
    // it is.
    EXPECT_EQ(r.err, "dorvu: /tmp/no\\x0Asuch\\x1B[31m: no such directory\n");
}

// Host names reach the terminal escaped, bidirectional controls too (a right-to-left override
// would turn the line around); quotes inside a song name are escaped in the details.
TEST(Check, NamesAndDetailsAreShownEscaped) {
    ScratchDir dir;
    dir.Put("\u202Egnp.SNG", SongImage("Override"));
    dir.Put("Q.SNG", SongImage("say \"hi\"\tnow"));
    dir.Put("SONGS.TBL", Table({Record("a \"b\"", "Q")}));
    Result r = RunDorvu({"--check", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "differs\t" + dir.Path() +
                         "/Q.SNG\trecord 1 \"a \\\"b\\\"\" of SONGS.TBL; the file says "
                         "\"say \\\"hi\\\"\\x09now\"\n"
                         "unlisted\t" +
                         dir.Path() +
                         "/\\xE2\\x80\\xAEgnp.SNG\tCP932 cannot hold its name, so Dorvu cannot "
                         "see it\n");
}

// Songs whose names differ only in letter case: a record names one of them, and the others are
// reported, by --check and by --sync, until they are renamed.
TEST(Check, TwinsInLetterCaseAreReported) {
    ScratchDir dir;
    dir.Put("abc.SNG", SongImage("Lower"));
    dir.Put("ABC.SNG", SongImage("Upper"));
    dir.Put("Abc.sng", SongImage("Mixed"));
    dir.Put("SONGS.TBL", Table({}));
    const std::string p = dir.Path() + "/";
    const std::string twin = "; its name differs only in letter case from ABC.SNG, which a "
                             "record %s, and no record can name both\n";
    auto says = [&](const char* how) {
        std::string t = twin;
        t.replace(t.find("%s"), 2, how);
        return t;
    };
    Result before = RunDorvu({"--check", dir.Path()});
    EXPECT_EQ(before.code, 1);
    EXPECT_EQ(before.out, "unlisted\t" + p + "ABC.SNG\t\"Upper\" has no record in SONGS.TBL\n" +
                              "unlisted\t" + p + "Abc.sng\t\"Mixed\" has no record in SONGS.TBL" +
                              says("would name") + "unlisted\t" + p +
                              "abc.SNG\t\"Lower\" has no record in SONGS.TBL" + says("would name"));
    Result sync = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(sync.code, 1);
    EXPECT_EQ(sync.out, "added\t" + p + "ABC.SNG\t\"Upper\"\n");
    EXPECT_NE(sync.err.find("Abc.sng: not added: its name differs only in letter case from "
                            "ABC.SNG, which a record is added for"),
              std::string::npos)
        << sync.err;
    EXPECT_NE(sync.err.find("abc.SNG: not added"), std::string::npos) << sync.err;
    Result after = RunDorvu({"--check", dir.Path()});
    EXPECT_EQ(after.code, 1);
    EXPECT_EQ(after.out, "unlisted\t" + p + "Abc.sng\t\"Mixed\" has no record in SONGS.TBL" +
                             says("names") + "unlisted\t" + p +
                             "abc.SNG\t\"Lower\" has no record in SONGS.TBL" + says("names"));
}

TEST(Check, ADirectoryWithALongDosName) {
    ScratchDir dir;
    std::string deep = dir.Path();
    while (deep.size() < 140) {
        deep.append("/").append(20, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    Result r = RunDorvu({"--check", deep});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("127 bytes"), std::string::npos) << r.err;
}

TEST(Check, TheCurrentDirectoryByDefault) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("SONGS.TBL", Table({}));
    Result r = RunDorvu({"--check"}, dir.Path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "unlisted\t./A.SNG\t\"Alpha\" has no record in SONGS.TBL\n");
}

// Directories are reached through the drive whose root holds them most closely.
TEST(Check, DirectoriesOnMappedDrives) {
    // A drive root so deep that drive C: could not name the directory in 127 bytes.
    ScratchDir base;
    std::string root = base.Path();
    while (root.size() < 140) {
        root.append("/").append(30, 'd');
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    }
    ASSERT_EQ(mkdir((root + "/songs").c_str(), 0755), 0);
    WriteHost(root + "/songs/A.SNG", SongImage("Alpha"));
    WriteHost(root + "/songs/SONGS.TBL", Table({}));
    EXPECT_EQ(RunDorvu({"--check", root + "/songs"}).code, 2);

    setenv("DORVU_DRIVE_A", root.c_str(), 1);
    setenv("DORVU_DRIVE_B", (base.Path() + "/nowhere").c_str(), 1);
    Result sync = RunDorvu({"--sync", root + "/songs"});
    unsetenv("DORVU_DRIVE_A");
    unsetenv("DORVU_DRIVE_B");
    EXPECT_EQ(sync.code, 0) << sync.err;
    EXPECT_EQ(sync.out, "added\t" + root + "/songs/A.SNG\t\"Alpha\"\n");
    // the mapping that names no directory is said once, and the rest goes on
    EXPECT_EQ(Lines(sync.err).size(), 1u) << sync.err;
    EXPECT_NE(sync.err.find("DORVU_DRIVE_B="), std::string::npos) << sync.err;
}

} // namespace
