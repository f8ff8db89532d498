#include "kernel_test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace platform::dos;
using kernel_test::Cp;
using kernel_test::DosOf;
using kernel_test::WriteHost;

namespace {

// The listing test names every visible entry made here, so a file added to SetUp must also go into
// its expected list. ABC.txt and abc.TXT have to exist side by side, which takes a host file
// system that tells case apart.
class DosNames : public kernel_test::TempDirTest {
protected:
    void SetUp() override {
        // The base class goes first, because the Host() paths below lie in the directory it
        // provides.
        TempDirTest::SetUp();
        std::filesystem::create_directory(Host("Songs"));
        WriteHost(Host("Songs/a.sng"), "a");
        WriteHost(Host("ABC.txt"), "upper");
        WriteHost(Host("abc.TXT"), "lower");
        std::filesystem::create_directory(Host("ソング"));
        WriteHost(Host("ソング/x.sng"), "x");
        // "ソ" is 83 5C in CP932: its trail byte is a backslash.
        std::filesystem::create_directory(Host("ソ"));
        WriteHost(Host("ソ/表.sng"), "t"); // "表" is 95 5C
        WriteHost(Host("plain"), "file");
    }
};

TEST_F(DosNames, ResolvesComponentByComponent) {
    std::string base = dir_.substr(dir_.rfind('/') + 1);
    struct Case {
        std::string dosName;
        std::optional<std::string> host; // relative to the test directory
    };
    const Case cases[] = {
        {"songs\\A.SNG", "Songs/a.sng"},
        {"SONGS/a.sng", "Songs/a.sng"},
        {"abc.TXT", "abc.TXT"}, // exact match preferred
        {"ABC.txt", "ABC.txt"}, // exact match preferred
        {"Abc.Txt", "ABC.txt"}, // no exact match: the first in host order
        {".\\Songs\\..\\Songs\\.\\a.sng", "Songs/a.sng"},
        {"..\\" + base + "\\abc.TXT", "abc.TXT"},
        {DosOf(dir_) + "\\Songs\\a.sng", "Songs/a.sng"},
        {"c:" + Cp(dir_.c_str()) + "/songs/a.sng", "Songs/a.sng"},
        {"newfile.sng", "newfile.sng"}, // last component may be missing
        {"Songs\\NEW.SNG", "Songs/NEW.SNG"},
        {Cp("ソング\\X.SNG"), "ソング/x.sng"},
        {Cp("ソ\\表.SNG"), "ソ/表.sng"},
        {Cp("ソ\\新しい.sng"), "ソ/新しい.sng"},
        {"missing\\x.sng", std::nullopt}, // a directory on the way is missing
        {"plain\\x.sng", std::nullopt},   // a file is no directory
        {"Q:\\x.sng", std::nullopt},      // unknown drive
        {"a:x.sng", std::nullopt},
        {"1:x.sng", std::nullopt},
        {"bad\x81", std::nullopt}, // lead byte without trail byte
        {"a\x01"
         "b",
         std::nullopt}, // control byte
        {"x:y:z", std::nullopt},
        {"", std::nullopt},
        // a final dot only says there is no extension; a blank ends a DOS name, so no
        // name holds one; the devices, with any extension and in any case, are no files
        {"plain.", "plain"},
        {"Songs.\\a.sng", "Songs/a.sng"},
        {"new.", "new"},
        {"a.sng.", std::nullopt},
        {"a..", std::nullopt},
        {"...", std::nullopt},
        {"a b", std::nullopt},
        {" plain", std::nullopt},
        {"plain ", std::nullopt},
        {"a\tb", std::nullopt},
        {"con", std::nullopt},
        {"CON.SNG", std::nullopt},
        {"Nul.x", std::nullopt},
        {"aux", std::nullopt},
        {"prn.txt", std::nullopt},
        {"com1", std::nullopt},
        {"COM4.SNG", std::nullopt},
        {"lpt1", std::nullopt},
        {"lpt3.", std::nullopt},
        {"clock$", std::nullopt},
        {"songs\\con", std::nullopt},
        {"con\\x.sng", std::nullopt},
        {"com5", "com5"},
        {"lpt4.sng", "lpt4.sng"},
        {"console", "console"},
        {"clock", "clock"},
    };
    for (const auto& c : cases) {
        auto host = ResolveToHost(c.dosName);
        if (c.host) {
            ASSERT_TRUE(host.has_value()) << c.dosName;
            EXPECT_EQ(*host, Host(*c.host)) << c.dosName;
        } else {
            EXPECT_FALSE(host.has_value()) << c.dosName << " -> " << host.value_or("");
        }
    }
}

// Names parsed one after the other, as a listing's songs are read by their full names: each
// is what it would be alone, whatever came before it.
TEST_F(DosNames, FullNamesInARowParseAsAlone) {
    const std::string so = Cp("ソ"); // its trail byte is 0x5C
    const struct {
        std::string name, full;
    } names[] = {
        {"C:\\TMP\\A\\X.SNG", "C:\\TMP\\A\\X.SNG"},
        {"C:\\TMP\\A\\Y.SNG", "C:\\TMP\\A\\Y.SNG"},
        {"C:\\TMP\\A\\" + so + ".SNG", "C:\\TMP\\A\\" + so + ".SNG"},
        {"C:\\TMP\\A\\" + so + "\\Z.SNG", "C:\\TMP\\A\\" + so + "\\Z.SNG"},
        {"C:\\TMP\\A\\" + so + "\\W.SNG", "C:\\TMP\\A\\" + so + "\\W.SNG"},
        {"C:\\TMP\\A\\..\\Q.SNG", "C:\\TMP\\Q.SNG"},
        {"C:\\TMP\\A\\..\\R.SNG", "C:\\TMP\\R.SNG"},
        {"C:\\TMP\\A\\.", "C:\\TMP\\A"},
        {"C:\\TMP\\A\\..", "C:\\TMP"},
        {"C:\\TMP\\B\\Y.SNG", "C:\\TMP\\B\\Y.SNG"},
        {"C:\\TMP\\B\\" + std::string(120, 'N'), ""},
        {"C:\\TMP\\B\\Y.SNG", "C:\\TMP\\B\\Y.SNG"},
    };
    for (const auto& n : names)
        EXPECT_EQ(FullDosPath(n.name).value_or(""), n.full) << n.name;
}

TEST_F(DosNames, FullPathsAndTheirLimit) {
    // The current directory comes without a trailing backslash here, so the expected paths add
    // one. ".." at the root stays at the root, and a drive letter alone stands for that drive's
    // current directory.
    std::string cwd = CurrentDosDirectory();
    EXPECT_EQ(FullDosPath("x.sng").value_or(""), cwd + "\\x.sng");
    EXPECT_EQ(FullDosPath("\\").value_or(""), "C:\\");
    EXPECT_EQ(FullDosPath("C:\\..\\..").value_or(""), "C:\\");
    EXPECT_EQ(FullDosPath("C:").value_or(""), cwd);
    EXPECT_EQ(FullDosPath("sub/.\\x").value_or(""), cwd + "\\sub\\x");
    // A trail byte 0x5C is not a separator.
    EXPECT_EQ(FullDosPath(Cp("ソ")).value_or(""), cwd + "\\" + Cp("ソ"));

    // 127 bytes is the longest full path; one more fails like a missing file.
    size_t room = kMaxDosPath - cwd.size() - 1;
    // The one byte taken off besides the directory is for the joining backslash: with a directory
    // of 20 bytes, 20 + 1 + 106 makes 127.
    std::string fits(room, 'N');
    std::string tooLong(room + 1, 'N');
    EXPECT_EQ(FullDosPath(fits).value_or("").size(), 127u);
    EXPECT_TRUE(ResolveToHost(fits).has_value());
    EXPECT_FALSE(FullDosPath(tooLong).has_value());
    EXPECT_FALSE(ResolveToHost(tooLong).has_value());
    // An overlong name gets the same status as an unknown drive, not that of a missing file,
    // although nothing of that name exists either.
    EXPECT_EQ(LookUpDosName(tooLong).status, Lookup::Invalid);
}

// MissingLast means that the directory was found and just the final component is absent, which is
// what creating a file needs. OpenFile's error codes draw the same line, with 2 for a missing file
// and 3 for a missing directory.
TEST_F(DosNames, LookupTellsMissingFileFromMissingPath) {
    EXPECT_EQ(LookUpDosName("songs\\a.sng").status, Lookup::Found);
    EXPECT_EQ(LookUpDosName("songs\\zz.sng").status, Lookup::MissingLast);
    EXPECT_EQ(LookUpDosName("nodir\\zz.sng").status, Lookup::PathMissing);
    EXPECT_EQ(LookUpDosName("R:\\zz.sng").status, Lookup::Invalid);
}

TEST_F(DosNames, CurrentDirectoryKeepsHostSpelling) {
    std::string start = CurrentDosDirectory();
    EXPECT_EQ(start, DosOf(dir_));
    ASSERT_TRUE(SetCurrentDosDirectory("SONGS"));
    EXPECT_EQ(CurrentDosDirectory(), start + "\\Songs");
    EXPECT_EQ(ResolveToHost("A.SNG").value_or(""), Host("Songs/a.sng"));
    // The name ends in the bytes 83 5C 5C. Just the last one is a trailing separator to drop;
    // taking off both would cut the character in half.
    ASSERT_TRUE(SetCurrentDosDirectory(Cp("..\\ソ\\")));
    EXPECT_EQ(CurrentDosDirectory(), start + "\\" + Cp("ソ"));

    // Failures leave the current directory alone.
    EXPECT_FALSE(SetCurrentDosDirectory("..\\plain"));
    EXPECT_FALSE(SetCurrentDosDirectory("..\\nowhere"));
    EXPECT_FALSE(SetCurrentDosDirectory("Q:\\"));
    EXPECT_EQ(CurrentDosDirectory(), start + "\\" + Cp("ソ"));

    // The host process's own working directory never changes.
    char* cwd = getcwd(nullptr, 0);
    EXPECT_NE(std::string(cwd), Host("ソ"));
    // Given a null buffer, getcwd allocates one itself, which the caller must free.
    free(cwd);
}

TEST_F(DosNames, DrivesHoldC) {
    auto drives = Drives();
    EXPECT_NE(std::find(drives.begin(), drives.end(), 'C'), drives.end());
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
}

TEST_F(DosNames, ListsInNameOrderLeavingOutWhatDosCannotShow) {
    std::filesystem::create_directory(Host("zdir"));
    std::filesystem::create_directory(Host(".hidden"));
    WriteHost(Host(".SONG.SNG.tmp"), "temporary");
    WriteHost(Host("_under"), "u");
    WriteHost(Host("b.sng"), "b");
    WriteHost(Host("B2.sng"), "b");
    WriteHost(Host("ｿﾝｸﾞ.sng"), "k");
    WriteHost(Host("😀.sng"), "no CP932 form");
    WriteHost(Host("¥.sng"), "converts to a backslash");
    WriteHost(Host("ro.sng"), "r");
    chmod(Host("ro.sng").c_str(), 0444);
    // no DOS names: a blank, a final dot, devices
    WriteHost(Host("a b.sng"), "blank");
    WriteHost(Host("x."), "final dot");
    WriteHost(Host("con.sng"), "device");
    std::filesystem::create_directory(Host("Lpt1"));
    std::filesystem::create_directory_symlink(Host("Songs"), Host("link"));

    std::vector<std::string> names;
    for (const auto& e : ListDirectory("."))
        names.push_back(e.name + (e.directory ? "/" : "") + (e.readOnly ? "!" : ""));
    // lstrcmpi order on unsigned bytes, letters folded to lower case:
    // "." < "_" < letters < double-byte characters (81-9F) < half-width kana (A1-DF).
    std::vector<std::string> expected = {
        "../",
        "_under",
        "ABC.txt",
        "abc.TXT",
        "b.sng",
        "B2.sng",
        "link/",
        "plain",
        "ro.sng!",
        "Songs/",
        "zdir/",
        Cp("ソ") + "/",
        Cp("ソング") + "/",
        Cp("ｿﾝｸﾞ.sng"),
    };
    EXPECT_EQ(names, expected);
}

// The listing's order is lstrcmpi's (exact order breaking ties), also where a folded letter,
// a sign between the two cases and double-byte characters with letter trail bytes meet.
TEST_F(DosNames, ListingOrderIsLstrcmpiOrder) {
    // Folding must go to lower case and skip trail bytes. "[", "^" and "_" (5B, 5E, 5F) lie
    // between "Z" and "a", so "A[" comes before "Ab" only when "b" counts as 62. "ア" is 83 41 and
    // "ソ" is 83 5C: folding the 41 to 61 would put "ア" last. After the seven letters of "abcdefg"
    // such a character has its lead as the eighth byte and its trail as the ninth.
    const std::vector<std::string> names = {
        "a_",
        "A[",
        "a^",
        "Ab",
        "aB",
        "AB",
        "ab",
        "a",
        "A",
        "b",
        "z",
        "Z_",
        "z[",
        "ソ",
        "ソa",
        "ソA",
        "ソ_",
        "ア",
        "アb",
        "ｱ",
        "ｱa",
        "aソ",
        "Aア",
        "~",
        "0",
        "9a",
        "9A",
        // longer than the eight bytes the sort compares first
        "LONGNAME_A",
        "longname_b",
        "LongName[",
        "longnameソ",
        "LONGNAMEア1",
        "longnamﾝ",
        "abcdefgソ",
        "ABCDEFGア",
        "abcdefgソa",
        "ABCDEFGソA",
    };
    std::filesystem::create_directory(Host("order"));
    for (const auto& n : names)
        WriteHost(Host("order/" + n), "x");
    std::vector<std::string> listed;
    // A directory below the root also lists its parent, which is not among the names written.
    for (const auto& e : ListDirectory("ORDER"))
        if (e.name != "..")
            listed.push_back(e.name);
    std::vector<std::string> expected;
    for (const auto& n : names)
        expected.push_back(Cp(n.c_str()));
    // lstrcmpi finds "AB", "Ab", "aB" and "ab" equal, and std::sort promises no order among
    // equals. The byte comparison settles it: AB, Ab, aB, ab.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        int order = lstrcmpi(a.c_str(), b.c_str());
        return (order != 0 ? order : std::strcmp(a.c_str(), b.c_str())) < 0;
    });
    EXPECT_EQ(listed, expected);
}

TEST_F(DosNames, RootListsNoParent) {
    for (const auto& e : ListDirectory("C:\\"))
        EXPECT_NE(e.name, "..");
    // A directory that cannot be found gives an empty list, without even "..".
    EXPECT_TRUE(ListDirectory("nowhere").empty());
}

TEST(DosPattern, MatchesLikeDos) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A final ".*" also accepts a name without a dot, and "*." takes names with no extension,
    // whether or not they end in a dot. Any other extension needs its dot, so "SNG" fails "*.SNG".
    // A star may run across dots, as in "A.B.SNG".
    const Case cases[] = {
        {"SONG1.SNG", "*.SNG", true},
        {"song1.sng", "*.SNG", true},
        {"SONG1.SNGX", "*.SNG", false},
        {"SONG1.SNG", "*.*", true},
        {"README", "*.*", true},
        {"README", "*.", true},
        {"READ.ME", "*.", false},
        {"A.SNG", "?.SNG", true},
        {"AB.SNG", "?.SNG", false},
        {"ABC", "A*C", true},
        {"ABXC", "A*C", true},
        {"ABCD", "A*C", false},
        {"", "*", true},
        {"X", "", false},
        {"A.B.SNG", "*.sng", true},
        {"SNG", "*.SNG", false},
        {"README", "READ*.*", true},
        {"README.", "*.", true},
    };
    for (const auto& c : cases) {
        // The function and the prepared DosPattern object are two ways to the same answer and must
        // agree on each case.
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
        EXPECT_EQ(DosPattern(c.pattern).matches(c.name), c.match) << c.name << " ~ " << c.pattern;
    }
    // "?" takes a double-byte character whole; its trail byte is never a letter to fold.
    EXPECT_TRUE(MatchesDosPattern(Cp("ソ.SNG"), "?.sng"));
    EXPECT_FALSE(MatchesDosPattern(Cp("ソ.SNG"), "??.sng"));
    EXPECT_TRUE(MatchesDosPattern("\x82\x61", "\x82\x61"));
    EXPECT_FALSE(MatchesDosPattern("\x82\x61", "\x82\x41"));
}

} // namespace
