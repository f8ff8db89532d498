// dorvu --list and --list --json: the chooser's songs in its order, in UTF-8, with control
// bytes and bytes that are no character escaped.

#include "catalog_support.h"

#include <cstdio>

using namespace catalog_test;

namespace {

TEST(List, SongFilesInTheChoosersOrder) {
    ScratchDir dir;
    dir.Put("歌1.SNG", SongImage(Sjis("夜明けのうた")));
    dir.Put("B.SNG", SongImage("Summer"));
    dir.Put("a.sng", SongImage(Sjis("ｱｲｳ ｴｵ")));
    dir.Put("NOTES.TXT", SongImage("not a song"));
    ASSERT_EQ(mkdir(dir.Host("SUB.SNG").c_str(), 0755), 0);

    Result text = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_EQ(text.out, "a.sng\tｱｲｳ ｴｵ\nB.SNG\tSummer\n歌1.SNG\t夜明けのうた\n");
    EXPECT_EQ(text.err, "");

    Result json = RunDorvu({"--list", dir.Path(), "--json"});
    EXPECT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(json.out,
              "[\n"
              "  {\"file\": \"a.sng\", \"song\": \"ｱｲｳ ｴｵ\", \"source\": \"file\"},\n"
              "  {\"file\": \"B.SNG\", \"song\": \"Summer\", \"source\": \"file\"},\n"
              "  {\"file\": \"歌1.SNG\", \"song\": \"夜明けのうた\", \"source\": \"file\"}\n"
              "]\n");
}

TEST(List, TheTableInRecordOrderWhenThereIsOne) {
    ScratchDir dir;
    dir.Put("B.SNG", SongImage("Summer"));
    dir.Put("SONGS.TBL", Table({Record(Sjis("冬の歌"), "WINTER"), Record("Summer", "b"),
                                Record(Sjis("どこにも"), "..\\X")}));
    Result text = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(text.code, 0) << text.err;
    // as the chooser shows it: a record whose file is missing too, and one that names no file
    EXPECT_EQ(text.out, "WINTER.SNG\t冬の歌\nb.SNG\tSummer\n\tどこにも\n");

    Result json = RunDorvu({"--list", "--json", dir.Path()});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out,
              "[\n"
              "  {\"file\": \"WINTER.SNG\", \"song\": \"冬の歌\", \"source\": \"table\"},\n"
              "  {\"file\": \"b.SNG\", \"song\": \"Summer\", \"source\": \"table\"},\n"
              "  {\"file\": null, \"song\": \"どこにも\", \"source\": \"table\"}\n"
              "]\n");
}

TEST(List, ControlBytesAndBrokenCharactersAreEscaped) {
    struct EscapeCase {
        std::string name; // CP932 bytes in the song file
        std::string text;
        std::string json;
    };
    const std::vector<EscapeCase> cases = {
        {"Tab\there", "Tab\\x09here", "\"Tab\\u0009here\""},
        {"\x1b[31mred", "\\x1B[31mred", "\"\\u001B[31mred\""},
        {"del\x7f", "del\\x7F", "\"del\\u007F\""},
        {"A\\B", "A\\\\B", "\"A\\\\B\""},
        {"say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\x80\xfd" + Sjis("歌"), "\\x80\\xFD歌", "\"\xEF\xBF\xBD\xEF\xBF\xBD歌\""},
        {"\x81 x", "\\x81 x", "\"\xEF\xBF\xBD x\""},
        {"abc\x81", "abc\\x81", "\"abc\xEF\xBF\xBD\""}, // a lone lead byte at the end
        {Sjis("ソ表") + "\n", "ソ表\\x0A", "\"ソ表\\u000A\""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir dir;
        dir.Put("A.SNG", SongImage(c.name));
        Result text = RunDorvu({"--list", dir.Path()});
        EXPECT_EQ(text.out, "A.SNG\t" + c.text + "\n");
        Result json = RunDorvu({"--list", "--json", dir.Path()});
        EXPECT_EQ(json.out, "[\n  {\"file\": \"A.SNG\", \"song\": " + c.json +
                                ", \"source\": \"file\"}\n]\n");
        // the same name from a table
        dir.Put("SONGS.TBL", Table({Record(c.name.substr(0, 30), "A")}));
        EXPECT_EQ(RunDorvu({"--list", dir.Path()}).out, "A.SNG\t" + c.text + "\n");
    }
}

// A song's size counts only up to what DOS can hold: beyond 2 GB its name is still read, beyond
// 4 GB - 1 the file is no DOS file and says so.
TEST(List, LargeSongsAreReadUpToFourGigabytes) {
    ScratchDir dir;
    const struct {
        const char* file;
        off_t size;
    } songs[] = {{"A.SNG", (2LL << 30) - 1},
                 {"B.SNG", 3LL << 30},
                 {"C.SNG", (4LL << 30) - 1},
                 {"D.SNG", 4LL << 30}};
    for (const auto& s : songs) {
        dir.Put(s.file, SongImage(s.file));
        ASSERT_EQ(truncate(dir.Host(s.file).c_str(), s.size), 0);
    }
    Result r = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "A.SNG\tA.SNG\nB.SNG\tB.SNG\nC.SNG\tC.SNG\nD.SNG\t\n");
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("D.SNG: larger than the 4 GB - 1 bytes a DOS file can hold"),
              std::string::npos)
        << r.err;
}

TEST(List, WhatCannotBeListedIsSaid) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("SHORT.SNG", std::string(115, 'x'));
    dir.Put("♫.SNG", SongImage("Note"));
    Result text = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(text.out, "A.SNG\tAlpha\nSHORT.SNG\t\n");
    EXPECT_EQ(Lines(text.err).size(), 2u) << text.err;
    EXPECT_NE(text.err.find("SHORT.SNG: too short"), std::string::npos) << text.err;
    EXPECT_NE(text.err.find("♫.SNG: not listed: CP932 cannot hold its name"), std::string::npos)
        << text.err;
    Result json = RunDorvu({"--list", "--json", dir.Path()});
    EXPECT_EQ(json.code, 1);
    EXPECT_EQ(json.out, "[\n"
                        "  {\"file\": \"A.SNG\", \"song\": \"Alpha\", \"source\": \"file\"},\n"
                        "  {\"file\": \"SHORT.SNG\", \"song\": null, \"source\": \"file\"}\n"
                        "]\n");

    ScratchDir empty;
    EXPECT_EQ(RunDorvu({"--list", empty.Path()}).out, "");
    EXPECT_EQ(RunDorvu({"--list", "--json", empty.Path()}).out, "[]\n");
}

// Only plain files under names that are no DOS names are said to be left out, a link to one
// too, in name order: a directory, a FIFO, a link to nothing and a hidden name are no songs.
TEST(List, OnlyPlainFilesAreSaidToBeLeftOut) {
    ScratchDir dir;
    dir.Put("A.SNG", SongImage("Alpha"));
    dir.Put("Z Z.SNG", SongImage("Blank"));
    dir.Put(".H I.SNG", SongImage("Hidden"));
    ASSERT_EQ(mkdir(dir.Host("D D.SNG").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.Host("F F.SNG").c_str(), 0644), 0);
    ASSERT_EQ(symlink("A.SNG", dir.Host("L L.SNG").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.Host("N N.SNG").c_str()), 0);
    Result text = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(text.out, "A.SNG\tAlpha\n");
    const std::string why = ": not listed: it is not a DOS name, so Dorvu cannot see it\n";
    EXPECT_EQ(text.err, "dorvu: " + dir.Path() + "/L L.SNG" + why + "dorvu: " + dir.Path() +
                            "/Z Z.SNG" + why);
}

TEST(List, ADamagedTableIsListedAsTheChooserListsIt) {
    ScratchDir dir;
    dir.Put("SONGS.TBL", kHeader + Record("Alpha", "A") + Record("Beta", "B")); // no end byte
    Result r = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "A.SNG\tAlpha\nB.SNG\tBeta\n");
    EXPECT_NE(r.err.find("damaged song table"), std::string::npos) << r.err;
}

// A directory of 100,000 songs: every one listed in order and checked, none lost on the way.
// The songs are empty files (too short to hold a name), so that they cost no disk blocks.
TEST(List, AHundredThousandSongs) {
    ScratchDir dir;
    constexpr int kSongs = 100000;
    for (int k = 0; k < kSongs; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "S%06d.SNG", k);
        int fd = open(dir.Host(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        close(fd);
    }
    dir.Put("A.SNG", SongImage("First"));

    Result list = RunDorvu({"--list", dir.Path()});
    EXPECT_EQ(list.code, 1);
    std::vector<std::string> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kSongs + 1));
    EXPECT_EQ(lines.front(), "A.SNG\tFirst");
    EXPECT_EQ(lines[1], "S000000.SNG\t");
    EXPECT_EQ(lines.back(), "S099999.SNG\t");
    EXPECT_EQ(Lines(list.err).size(), static_cast<size_t>(kSongs));

    dir.Put("SONGS.TBL", Table({Record("First", "A"), Record("Gone", "GONE")}));
    Result check = RunDorvu({"--check", dir.Path()});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(Lines(check.out).size(), static_cast<size_t>(1 + 2 * kSongs)); // unlisted, unnamed
    EXPECT_EQ(check.out.find("missing\t"), 0u);

    Result sync = RunDorvu({"--sync", dir.Path()});
    EXPECT_EQ(sync.code, 1);
    EXPECT_EQ(sync.out, "removed\t" + dir.Path() + "/GONE.SNG\t\"Gone\"\n");
    EXPECT_EQ(dir.Get("SONGS.TBL"), Table({Record("First", "A")}));
}

} // namespace
