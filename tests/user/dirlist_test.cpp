// Directory lists on a real temporary directory: DlgDirList, LB_DIR and
// DlgDirSelect, and how a spec splits into directory and pattern.

#include "test_host.h"
#include "kernel/dos_names.h"
#include "testing/scenario.h"
#include "user/dirlist_spec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// "ソング" in CP932 and as the host spells it.
const char kSongDos[] = "\x83\x5C\x83\x93\x83\x4F";
// The directory is created under this name and must come back from the lists as kSongDos, which
// puts the conversion of host names to the test.
const char kSongHost[] = "ソング";

TEST(DirListSpec, SplitsAtTheLastSeparatorOutsideDoubleByteCharacters) {
    // The separator between directory and pattern is dropped, except where it stands for the root:
    // "C:\DIR\*.SNG" gives "C:\DIR", but "\*.*" keeps "\". A drive colon also splits and stays
    // with the directory, as in "C:*.*".
    struct Case {
        const char* spec;
        const char* directory;
        const char* pattern;
    } cases[] = {
        {"C:\\DIR\\*.SNG", "C:\\DIR", "*.SNG"},
        {"*.TBL", "", "*.TBL"},
        {"C:*.*", "C:", "*.*"},
        {"\\*.*", "\\", "*.*"},
        {"C:\\", "C:\\", ""},
        {"..\\*.*", "..", "*.*"},
        {"", "", ""},
        {"\x83\x5C\\*.*", "\x83\x5C", "*.*"}, // the trail byte of "ソ" is no separator
        {"\x83\x5C.SNG", "", "\x83\x5C.SNG"},
    };
    for (const Case& c : cases) {
        auto split = platform::user::dirlist::Split(c.spec);
        EXPECT_EQ(split.directory, c.directory) << c.spec;
        EXPECT_EQ(split.pattern, c.pattern) << c.spec;
    }
}

HWND g_main = 0;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The path window 203 has the same class and so the same procedure; the handle check keeps its
    // destruction from posting a quit message of its own.
    if (msg == WM_DESTROY && hwnd == g_main) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window standing in for a dialog: an unsorted list 204, a sorted list 202
// and a path window 203.
int PASCAL DirMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!test_host::RegisterTestClass(hInstance, "dirhost", HostProc))
        return -1;
    g_main = CreateWindow("dirhost", "Dirs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, hInstance,
                          nullptr);
    // Without LBS_SORT this list shows entries in the order they were inserted, so the tests see
    // the order DlgDirList itself produces.
    CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 8, 8, 160, 160,
                 g_main, static_cast<HMENU>(204), hInstance, nullptr);
    CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 180, 8, 160, 160, g_main,
                 static_cast<HMENU>(202), hInstance, nullptr);
    // A plain window is enough for the path, since the tests read it back as window text.
    CreateWindow("dirhost", "", WS_CHILD | WS_VISIBLE, 8, 200, 300, 16, g_main,
                 static_cast<HMENU>(203), hInstance, nullptr);
    ShowWindow(g_main, nCmdShow);
    return test_host::MessageLoop();
}

std::vector<std::string> Items(platform::testing::Scenario& s, int id) {
    return s.listItems(GetDlgItem(g_main, id));
}

std::string PathText() {
    // Starts empty so that a failed read gives an empty string.
    char buffer[200] = "";
    GetWindowText(GetDlgItem(g_main, 203), buffer, sizeof(buffer));
    return buffer;
}

// Builds the drive entries from the drives present at run time, so the expected lists don't depend
// on a fixed set of drives.
std::vector<std::string> DriveEntries() {
    std::vector<std::string> out;
    for (char d : platform::dos::Drives())
        out.push_back(std::string("[-") + d + "-]");
    return out;
}

class DirList : public ::testing::Test {
protected:
    // Creates the tree before the program runs. Directories come first because two of the files go
    // into SUB. The names mix upper and lower case and are out of order, and ".hid" and ".x.sng"
    // start with a dot; neither of those two may appear in a list. A failed ASSERT leaves this
    // helper but not the calling test.
    void fill(platform::testing::Scenario& s) {
        for (const char* d : {"SUB", "abc", kSongHost, ".hid"})
            ASSERT_EQ(mkdir((s.dir() + "/" + d).c_str(), 0755), 0);
        for (const char* f :
             {"B.SNG", "a.sng", "C.TXT", ".x.sng", "SUB/IN.SNG", "SUB/T.TBL", "ソ.SNG"})
            s.writeFile(f, "x");
    }
};

TEST_F(DirList, DirectoriesAndDrivesInNameOrderWithThePathShown) {
    platform::testing::Scenario s;
    fill(s);
    std::vector<std::string> dirs, sub;
    std::string path, subPath, spec, current;
    int result = 0;
    s.then([&] {
        // A writable array, because DlgDirList cuts the directory part off the spec in place.
        char buffer[64] = "*.*";
        // With these flags the list receives directories and drives but no plain files, although
        // the pattern matches them.
        result = DlgDirList(g_main, buffer, 204, 203, 0xC010);
        dirs = Items(s, 204);
        path = PathText();
        // Into SUB: it becomes current and lists its parent.
        char into[64] = "SUB\\*.SNG";
        DlgDirList(g_main, into, 204, 203, 0xC010);
        // After success just the pattern is left: "SUB\*.SNG" has become "*.SNG".
        spec = into;
        sub = Items(s, 204);
        subPath = PathText();
        current = platform::dos::CurrentDosDirectory();
        DestroyWindow(g_main);
    });
    s.run(DirMain);
    EXPECT_EQ(result, 1);
    // The parent comes first, then the directories by name without regard to case, so "abc" stands
    // before "SUB", and the drives follow at the end.
    std::vector<std::string> expected{"[..]", "[abc]", "[SUB]", std::string("[") + kSongDos + "]"};
    for (const std::string& d : DriveEntries())
        expected.push_back(d);
    EXPECT_EQ(dirs, expected);
    EXPECT_EQ(path, s.dosDir());
    EXPECT_EQ(spec, "*.SNG");
    EXPECT_EQ(current, s.dosDir() + "\\SUB");
    EXPECT_EQ(subPath, current);
    ASSERT_FALSE(sub.empty());
    EXPECT_EQ(sub.front(), "[..]");
    // SUB has no directories of its own and its two files are not listed, which leaves the parent
    // entry and the drives.
    EXPECT_EQ(sub.size(), 1 + DriveEntries().size());
}

TEST_F(DirList, PlainFilesMatchThePatternAndLbDirKeepsTheCurrentDirectory) {
    platform::testing::Scenario s;
    fill(s);
    std::vector<std::string> songs, tables, all;
    std::string current;
    LRESULT missing = 0;
    s.then([&] {
        char pattern[64] = "*.SNG";
        // A path control of 0 means no window shows the path, and file type 0 asks for plain
        // files.
        DlgDirList(g_main, pattern, 204, 0, 0);
        songs = Items(s, 204);
        HWND list = GetDlgItem(g_main, 202);
        // LB_DIR reads SUB without entering it; the current directory read at the end of this step
        // must still be the starting one.
        SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>("SUB\\*.TBL"));
        tables = s.listItems(list);
        // LB_DIR adds to what the list already holds, so the earlier entry has to be cleared
        // first.
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        // Files and directories together, sorted by the list box.
        SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("*.*"));
        all = s.listItems(list);
        missing = SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>("NOPE\\*.*"));
        current = platform::dos::CurrentDosDirectory();
        DestroyWindow(g_main);
    });
    s.run(DirMain);
    // "*.SNG" also matches "a.sng", so matching ignores case. The double-byte name shows that its
    // backslash trail byte doesn't break the listing.
    EXPECT_EQ(songs, (std::vector<std::string>{"a.sng", "B.SNG", "\x83\x5C.SNG"}));
    EXPECT_EQ(tables, (std::vector<std::string>{"T.TBL"}));
    EXPECT_EQ(all,
              (std::vector<std::string>{"[..]", "[abc]", "[SUB]", std::string("[") + kSongDos + "]",
                                        "a.sng", "B.SNG", "C.TXT", "\x83\x5C.SNG"}));
    EXPECT_EQ(missing, LB_ERR);
    EXPECT_EQ(current, s.dosDir());
}

TEST_F(DirList, AMissingDirectoryChangesNothing) {
    platform::testing::Scenario s;
    fill(s);
    std::vector<std::string> before, after;
    std::string spec, path, current;
    // Starts at 1, the opposite of the expected 0, so a call that did not happen can't pass for a
    // failure.
    int result = 1;
    s.then([&] {
        char first[64] = "*.*";
        DlgDirList(g_main, first, 204, 203, 0xC010);
        // The first call fills the list and the path window, giving the failing call below
        // something it could wrongly clear.
        before = Items(s, 204);
        char buffer[64] = "NOPE\\*.SNG";
        result = DlgDirList(g_main, buffer, 204, 203, 0xC010);
        spec = buffer;
        after = Items(s, 204);
        path = PathText();
        current = platform::dos::CurrentDosDirectory();
        DestroyWindow(g_main);
    });
    s.run(DirMain);
    EXPECT_EQ(result, 0);
    // On failure the spec keeps its directory part, unlike the successful call, which shortens it.
    EXPECT_EQ(spec, "NOPE\\*.SNG");
    EXPECT_EQ(after, before);
    EXPECT_EQ(path, s.dosDir());
    EXPECT_EQ(current, s.dosDir());
}

TEST_F(DirList, SelectGivesDirectoriesDrivesAndFilesInTheirForms) {
    platform::testing::Scenario s;
    // Brackets come off and a directory gains a backslash, ready for a pattern to be appended. A
    // drive becomes "C:" without one, and a file name stays as it is with FALSE as the answer.
    struct Case {
        std::string entry;
        std::string name;
        BOOL directory;
    } cases[] = {
        {"[SUB]", "SUB\\", TRUE},
        {"[..]", "..\\", TRUE},
        {"[-C-]", "C:", TRUE},
        {"B.SNG", "B.SNG", FALSE},
        {std::string("[") + kSongDos + "]", std::string(kSongDos) + "\\", TRUE},
        {std::string(130, 'L'), "", FALSE}, // longer than any DOS path: refused
    };
    std::vector<std::string> names;
    std::vector<BOOL> kinds;
    bool spill = false;
    BOOL none = TRUE;
    std::string noneText = "x";
    s.then([&] {
        HWND list = GetDlgItem(g_main, 204);
        // The text makes visible that a call with no selection writes an empty string instead of
        // leaving the buffer alone.
        char buffer[64] = "untouched";
        none = DlgDirSelect(g_main, buffer, 204); // nothing selected
        noneText = buffer;
        for (const Case& c : cases) {
            // Emptying the list first makes the new entry number 0, the one selected below.
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.entry.c_str()));
            SendMessage(list, LB_SETCURSEL, 0, 0);
            // Exactly the entry and its terminator, then a guard.
            std::vector<char> out(std::min<size_t>(c.entry.size(), 127) + 1 + 8, '#');
            // "[SUB]" gets 5 + 1 bytes and 8 guard bytes, and the result "SUB\" needs 5 with its
            // terminator. The 130-character entry has 127 + 1 bytes before its guard, so copying
            // it whole would show up as a spill.
            kinds.push_back(DlgDirSelect(g_main, out.data(), 204));
            names.push_back(out.data());
            if (std::string(out.end() - 8, out.end()) != "########")
                spill = true;
        }
        DestroyWindow(g_main);
    });
    s.run(DirMain);
    EXPECT_FALSE(none);
    EXPECT_EQ(noneText, "");
    EXPECT_FALSE(spill);
    // Stops before the loop if the step did not run, since names and kinds are indexed together
    // with cases.
    ASSERT_EQ(names.size(), std::size(cases));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], cases[i].name) << cases[i].entry;
        EXPECT_EQ(kinds[i], cases[i].directory) << cases[i].entry;
    }
}

} // namespace
