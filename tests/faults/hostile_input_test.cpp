// Hostile and broken input: odd song lengths and names, huge and sparse
// files, broken tables, awkward file names and an overlong command line.
// Each must give a clear message or a sound listing and change no file.

#include "faults.h"

#include "dorvu.h"

#include <fcntl.h>
#include <unistd.h>

using faults::Shows;
using platform::testing::Scenario;

namespace {

// Child ids in the chooser dialog; InChooser and the list checks reach its controls by these
// numbers, so they have to match the dialog's own.
constexpr int kFileNameEdit = 201;
constexpr int kFileList = 202;
constexpr int kSongList = 205;

// Control bytes drawn raw would reach the terminal.
bool HasRawControls(const std::string& screen) {
    // Taken as unsigned: with a signed char, bytes from 0x80 up would be negative, fall below 0x20
    // and count as controls. Newline is exempt.
    for (unsigned char c : screen)
        if (c < 0x20 && c != '\n')
            return true;
    return false;
}

// Opens the song chooser on `pattern` and hands the dialog to `check`.
void InChooser(Scenario& s, const std::string& pattern, std::function<void(HWND)> check) {
    // Only queues steps, which play once run() is called. `pattern` and `check` are therefore
    // captured by value, while `s` and whatever `check` refers to must live until run() returns. A
    // failed ASSERT leaves just its own step.
    s.then([&s] {
         s.alt('f');
         s.type("o");
     })
        .then([&s, pattern] {
            HWND dlg = s.find("#32770");
            ASSERT_TRUE(dlg);
            SetDlgItemText(dlg, kFileNameEdit, pattern.c_str());
            // With a wildcard in the name field, Return lists again and keeps the dialog up, so
            // the next step can look it up and read the new lists.
            s.key(VK_RETURN);
        })
        .then([&s, check] {
            HWND dlg = s.find("#32770");
            ASSERT_TRUE(dlg);
            EXPECT_FALSE(HasRawControls(s.screen()));
            check(dlg);
            // Closes the chooser, so that the Alt+F4 of a following Quit goes to the main window
            // and not to the dialog.
            s.key(VK_ESCAPE);
        });
}

void Quit(Scenario& s) {
    // Alt+F4. Queued as the last step, so that the program ends and run() returns to the checks on
    // the files.
    s.then([&s] { s.key(VK_F4, {false, false, true}); });
}

// Files of every length around the name and the chooser's head: opened from
// the command line, shown, closed, never changed.
class SongLength : public ::testing::TestWithParam<size_t> {};

TEST_P(SongLength, OpensOrSaysItCannotAndChangesNothing) {
    const size_t length = GetParam();
    Scenario s;
    // The full image is 25 + 4 + 2 + 200 = 231 bytes, so each length is a plain cut: 25 keeps the
    // header alone, 27 the header and "NA".
    std::string bytes = faults::SongImage("NAME", 200).substr(0, length);
    s.writeFile("ODD.SNG", bytes);
    s.then([&] {
        if (length == 0) {
            EXPECT_TRUE(Shows(s, u8"読み込みに失敗しました。")) << s.screen();
            s.key(VK_RETURN);
            return;
        }
        ASSERT_TRUE(g_hwndActiveEdit) << s.screen();
        std::string name = s.text(g_hwndActiveEdit);
        std::string field = length > 25 ? bytes.substr(25) : "";
        // The name shown must be a prefix of what the file holds from byte 25 on. At length 27
        // that is "NA"; at 25 or less the field is empty, and so must the name be.
        EXPECT_EQ(field.compare(0, name.size(), name), 0) << name;
        EXPECT_LE(name.size(), 34u);
    });
    s.then([&] {
        // A step of its own, because the error box of the empty file has to be dismissed before
        // the absence of a song window means anything.
        EXPECT_EQ(s.find("mpchild") != 0, length != 0);
        EXPECT_FALSE(HasRawControls(s.screen()));
    });
    InChooser(s, "*.SNG", [&](HWND dlg) {
        // only a file longer than the chooser's head gets a song name;
        // the others an empty entry, so that the lists stay aligned
        EXPECT_EQ(s.listItems(GetDlgItem(dlg, kSongList)),
                  std::vector<std::string>{length > 115 ? "NAME" : ""});
    });
    Quit(s);
    s.run(WinMain, "ODD.SNG");
    EXPECT_TRUE(s.readFile("ODD.SNG") == bytes);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SongLength, ::testing::Values(0, 1, 25, 26, 27, 57, 58, 115, 116),
                         [](const auto& info) { return std::to_string(info.param); });

// Song names holding what a terminal or a parser must never take raw.
struct HostileName {
    const char* what;
    // A std::string and not a char pointer, so that a name can hold NUL bytes; such a literal
    // needs its length given.
    std::string name;
};

class HostileSongName : public ::testing::TestWithParam<HostileName> {};

TEST_P(HostileSongName, ShowsAsPlaceholdersAndSavesByteForByte) {
    Scenario s(100, 30);
    const std::string song = faults::SongImage(GetParam().name, 300);
    s.writeFile("EVIL.SNG", song);
    s.then([&] {
         ASSERT_TRUE(g_hwndActiveEdit);
         EXPECT_FALSE(HasRawControls(s.screen())) << GetParam().what;
         // saved unchanged: the image goes back as it came
         s.alt('f');
         s.type("s");
     }).then([&] { s.key(VK_RETURN); }); // overwrite
    // One entry in each list: an odd name may neither drop its row nor split it, or files and
    // songs would no longer pair up.
    InChooser(s, "*.SNG", [&](HWND dlg) {
        EXPECT_EQ(s.listItems(GetDlgItem(dlg, kFileList)), std::vector<std::string>{"EVIL.SNG"});
        EXPECT_EQ(s.listItems(GetDlgItem(dlg, kSongList)).size(), 1u);
    });
    Quit(s);
    s.run(WinMain, "EVIL.SNG");
    EXPECT_TRUE(s.readFile("EVIL.SNG") == song) << GetParam().what;
    EXPECT_EQ(faults::ListHost(s.dir()), std::vector<std::string>{"EVIL.SNG"});
}

// "\x1e" and "A" are separate literals because a hex escape would take the A as a further digit.
// In the lead byte case 31 letters and digits precede 0x82, which then stands directly before the
// CR; a reader pairing bytes blindly would swallow the line end. Tests are named by index since
// the labels contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileSongName,
    ::testing::Values(HostileName{"escape sequences", "\x1b[2J\x1b]0;owned\x07\x1b[31mRED"},
                      HostileName{"control bytes", std::string("\x01\x02\x08\x09\x0b\x0c\x7f", 7)},
                      HostileName{"mnemonic marks", "(\x1e"
                                                    "A\x1f\xb1)\x1e\x1f"},
                      HostileName{"invalid CP932", "\x81\x20\xff\xa0\xfd\x85\x40\x81"},
                      HostileName{"lead byte before CR", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\x82"},
                      HostileName{"nul bytes", std::string("A\0B\0C", 5)}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(HostileFiles, ASparseFileBeyondFourGigabytesIsRefusedAndUntouched) {
    Scenario s;
    s.writeFile("HUGE.SNG", faults::SongImage("HUGE", 200));
    const std::string host = s.dir() + "/HUGE.SNG";
    // Extends the file with a hole, so hardly any disk is used. The size is 5368709127; cut to 32
    // bits it would read as 1073741831, a believable length. The LL keeps the shift from
    // overflowing an int.
    ASSERT_EQ(truncate(host.c_str(), (5LL << 30) + 7), 0);
    s.then([&] {
         EXPECT_TRUE(Shows(s, u8"読み込みに失敗しました。")) << s.screen();
         s.key(VK_RETURN);
     }).then([&] { EXPECT_EQ(s.find("mpchild"), HWND(0)); });
    InChooser(s, "*.SNG", [&](HWND dlg) {
        EXPECT_EQ(s.listItems(GetDlgItem(dlg, kSongList)), std::vector<std::string>{""});
    });
    Quit(s);
    s.run(WinMain, "HUGE.SNG");
    struct stat st;
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, (5LL << 30) + 7);
    // 31 bytes are the header (25), "HUGE" (4) and CR LF (2). Read directly, so that the 5 GB are
    // never loaded.
    char head[31] = {};
    int fd = open(host.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read(fd, head, sizeof(head)), 31);
    close(fd);
    EXPECT_EQ(std::string(head, 31), faults::SongImage("HUGE", 200).substr(0, 31));
}

// Broken tables in the chooser: a sound listing (never more entries than
// whole records, no file outside the directory) and the table unchanged.
struct BrokenTable {
    const char* what;
    std::string bytes;
    // An upper bound only: listing fewer entries, or none, also passes.
    size_t mostEntries;
};

using fixtures::Record;

class BrokenTableListing : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenTableListing, ListsSoundlyAndChangesNothing) {
    Scenario s;
    const BrokenTable& c = GetParam();
    s.writeFile("SONGS.TBL", c.bytes);
    s.writeFile("SONG1.SNG", faults::SongImage("ONE", 200));
    InChooser(s, "*.SNG", [&](HWND dlg) {
        std::vector<std::string> files = s.listItems(GetDlgItem(dlg, kFileList));
        std::vector<std::string> songs = s.listItems(GetDlgItem(dlg, kSongList));
        EXPECT_LE(songs.size(), c.mostEntries) << c.what;
        // A backslash or colon in an entry would mean that a path or drive from the table got
        // through to the list.
        for (const std::string& f : files) {
            EXPECT_EQ(f.find('\\'), std::string::npos) << f;
            EXPECT_EQ(f.find(':'), std::string::npos) << f;
            EXPECT_LE(f.size(), 15u) << f; // 11 bytes of base name and .SNG
        }
        for (const std::string& n : songs)
            EXPECT_LE(n.size(), 31u);
    });
    Quit(s);
    s.run(WinMain);
    EXPECT_TRUE(s.readFile("SONGS.TBL") == c.bytes) << c.what;
}

std::vector<BrokenTable> BrokenTables() {
    std::vector<BrokenTable> cases;
    for (size_t n : {0, 1, 15, 16})
        cases.push_back({"short table", std::string(n, 'H'), 0});
    cases.push_back({"header and trailer", std::string(16, 'H') + std::string(1, '\0'), 0});
    cases.push_back({"64 KB of letters", std::string(65536, 'A'), 1310});
    cases.push_back({"70000 bytes of records",
                     std::string(16, 'H') +
                         [] {
                             std::string r;
                             for (int k = 0; k < 1400; ++k) {
                                 const std::string n = std::to_string(k);
                                 r += Record("SONG" + n, "S" + n);
                             }
                             return r;
                         }(),
                     1310});
    cases.push_back({"fields without terminators",
                     std::string(16, 'H') + std::string(50, '\x83') + std::string(50, 'Z') + "\0",
                     2});
    cases.push_back({"names leading outside",
                     std::string(16, 'H') + Record("UP", "..\\..\\ETC") +
                         Record("DRIVE", "C:\\X") + Record("DOT", "..") +
                         Record("SLASH", "A/B") + std::string(1, '\0'),
                     4});
    cases.push_back(
        {"a record cut short",
         std::string(16, 'H') + Record("ONE", "SONG1") + Record("HALF", "HALF").substr(0, 20),
         1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tables, BrokenTableListing, ::testing::ValuesIn(BrokenTables()),
                         [](const auto& info) { return std::to_string(info.index); });

// File names with a trail byte 0x5C, a blank and a host name CP932 cannot
// hold: the first opened, edited and saved to the right file; the others no
// DOS names, never listed and never touched.
TEST(HostileFiles, AwkwardFileNamesOpenSaveAndListSoundly) {
    Scenario s(100, 30);
    const std::string song = faults::SongImage("SO", 200);
    s.writeFile(reinterpret_cast<const char*>(u8"ソ表.SNG"), song);
    s.writeFile(reinterpret_cast<const char*>(u8"ソ 表.SNG"), song);
    s.writeFile(reinterpret_cast<const char*>(u8"\U0001F3B5.SNG"), song);
    s.then([&] {
         ASSERT_TRUE(g_hwndActiveEdit) << s.screen();
         s.key(VK_END);
         s.type("X");
         s.alt('f');
         s.type("s");
     }).then([&] { s.key(VK_RETURN); });
    InChooser(s, "*.SNG", [&](HWND dlg) {
        EXPECT_EQ(s.listItems(GetDlgItem(dlg, kFileList)), std::vector<std::string>{"ソ表.SNG"});
    });
    Quit(s);
    s.run(WinMain, "ソ表.SNG");
    std::string saved = song;
    saved.replace(25, 5, "SOX\r\n");
    EXPECT_TRUE(s.readFile(reinterpret_cast<const char*>(u8"ソ表.SNG")) == saved);
    EXPECT_TRUE(s.readFile(reinterpret_cast<const char*>(u8"ソ 表.SNG")) == song);
    EXPECT_TRUE(s.readFile(reinterpret_cast<const char*>(u8"\U0001F3B5.SNG")) == song);
    EXPECT_EQ(faults::ListHost(s.dir()).size(), 3u);
}

TEST(HostileFiles, ACommandLineLongerThanAnyBufferIsRefusedWhole) {
    for (size_t length : {127, 128, 300, 5000}) {
        Scenario s;
        std::string line(length, 'A');
        // The extension ends the line, so 127 gives 123 letters and ".SNG"; a line cut short
        // anywhere would lose it.
        line.replace(length - 4, 4, ".SNG");
        s.then([&] {
            EXPECT_EQ(s.find("mpchild"), HWND(0)) << length;
            // A message box is optional here, but if one is up it has to go before Quit sends
            // Alt+F4.
            if (s.find("#32770"))
                s.key(VK_RETURN);
        });
        Quit(s);
        s.run(WinMain, line);
        // The directory began empty, so any entry would be a file created under the long name or a
        // shortened form of it.
        EXPECT_TRUE(faults::ListHost(s.dir()).empty()) << length;
    }
}

} // namespace
