// Listing directories past what the program can show: a list box holds what
// its 16-bit indices address and says so when it is full, so that nothing
// shown stands for another file; and a listing of many unreadable songs
// beeps once.

#include "faults.h"

#include "resource.h"

#include <cstdio>

using faults::Shows;
using platform::testing::Scenario;

namespace {

HWND Chooser(const Scenario& s) {
    return s.find("#32770", "ファイルのオープン");
}

void OpenChooser(Scenario& s) {
    s.alt('f');
    s.type("o");
}

std::string Item(HWND list, int index) {
    char text[64] = "";
    if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 64)
        return "(too long)";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The song name stored in a song file of the directory.
std::string SongNameIn(const Scenario& s, const std::string& file) {
    std::string bytes = s.readFile(file);
    if (bytes.size() < 27)
        return "(no song)";
    return bytes.substr(25, bytes.find('\r', 25) - 25);
}

TEST(ListsFaults, AChooserOfMoreSongsThanAListHoldsSaysSoAndShowsEachRight) {
    constexpr int kSongs = 65600;
    Scenario s(120, 36);
    for (int i = 0; i < kSongs; ++i) {
        char file[32];
        char name[16];
        std::snprintf(file, sizeof file, "NAME%05d.SNG", i);
        std::snprintf(name, sizeof name, "S%05d", i);
        s.writeFile(file, faults::SongImage(name, 100));
    }
    HWND files = 0;
    HWND songs = 0;
    OpenChooser(s);
    s.then([&] {
         EXPECT_TRUE(Shows(s, u8"すべてのソングは表示されていません")) << s.screen();
         s.key(VK_RETURN);
     })
        .then([&] {
            ASSERT_TRUE(Chooser(s)) << s.screen();
            files = GetDlgItem(Chooser(s), IDC_FILES);
            songs = GetDlgItem(Chooser(s), IDC_SONGS);
            EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 65535);
            EXPECT_EQ(SendMessage(songs, LB_GETCOUNT, 0, 0), 65535);
            // Each song listed stands beside its own file, to the last.
            for (int k : {0, 1, 40000, 65534}) {
                std::string file = Item(files, k);
                char want[32];
                std::snprintf(want, sizeof want, "NAME%05d.SNG", k);
                EXPECT_EQ(file, want);
                EXPECT_EQ(Item(songs, k), SongNameIn(s, file)) << k;
            }
            EXPECT_EQ(SendMessage(songs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("X")),
                      LB_ERRSPACE);
            EXPECT_EQ(SendMessage(songs, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("X")),
                      LB_ERRSPACE);
            EXPECT_EQ(Item(songs, 0), "S00000");
            SetFocus(songs);
            s.key(VK_END);
        })
        .then([&] {
            // The last song shown is the last one the list holds, and it opens.
            ASSERT_TRUE(Chooser(s));
            EXPECT_EQ(SendMessage(songs, LB_GETCURSEL, 0, 0), 65534);
            EXPECT_EQ(s.text(GetDlgItem(Chooser(s), IDC_FILENAME)), "NAME65534.SNG");
            EXPECT_TRUE(Shows(s, u8"S65534")) << s.screen();
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_FALSE(Chooser(s));
            EXPECT_TRUE(Shows(s, u8"NAME65534.SNG")) << s.screen();
            EXPECT_TRUE(Shows(s, u8"S65534")) << s.screen();
            s.key(VK_F4, {false, false, true});
        });
    s.run(WinMain);
}

// Every notification the parent of a full list hears is LBN_ERRSPACE, also
// without LBS_NOTIFY.
LRESULT CALLBACK NoteErrSpace(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static int* notes = nullptr;
    if (msg == WM_CREATE)
        notes = static_cast<int*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    if (msg == WM_COMMAND && notes && HIWORD(lParam) == static_cast<WORD>(LBN_ERRSPACE))
        ++*notes;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(ListsFaults, AFullListBoxRefusesMoreAndTellsItsParent) {
    Scenario s;
    WNDCLASS wc{};
    wc.lpfnWndProc = NoteErrSpace;
    wc.lpszClassName = "errspaceparent";
    ASSERT_TRUE(RegisterClass(&wc));
    for (DWORD style : {DWORD(0), DWORD(LBS_SORT | LBS_NOTIFY)}) {
        int notes = 0;
        HWND parent = CreateWindow("errspaceparent", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                                   0, &notes);
        HWND list = CreateWindow("listbox", "", WS_CHILD | style, 0, 0, 100, 50, parent, (HMENU)7,
                                 0, nullptr);
        ASSERT_TRUE(list);
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < 65535; ++i) {
            char t[16];
            wsprintf(t, "I%05d", i);
            ASSERT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)), i);
        }
        EXPECT_EQ(notes, 0);
        EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A")), LB_ERRSPACE);
        EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("A")),
                  LB_ERRSPACE);
        EXPECT_EQ(notes, 2);
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 65535);
        EXPECT_EQ(Item(list, 3), "I00003");
        EXPECT_EQ(Item(list, 65534), "I65534");
        // Room made is room to use.
        EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 65534);
        EXPECT_GE(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Z")), 0);
        DestroyWindow(parent);
    }
}

// Listing thousands of songs whose names cannot be read sounds one beep.
TEST(ListsFaults, AListingOfThousandsOfUnreadableSongsBeepsOnce) {
    Scenario s(120, 36);
    for (int i = 0; i < 3000; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "BAD%05d.SNG", i);
        s.writeFile(file, "TOO SHORT");
    }
    int before = -1;
    s.then([&] {
         before = s.beeps();
         OpenChooser(s);
     })
        .then([&] {
            ASSERT_TRUE(Chooser(s));
            EXPECT_EQ(SendMessage(GetDlgItem(Chooser(s), IDC_SONGS), LB_GETCOUNT, 0, 0), 3000);
            EXPECT_EQ(s.beeps(), before + 1);
            s.key(VK_RETURN); // the listing again: one more beep
        })
        .then([&] {
            ASSERT_TRUE(Chooser(s));
            EXPECT_EQ(s.beeps(), before + 2);
            s.key(VK_ESCAPE);
        })
        .then([&] {
            s.key(VK_F4, {false, false, true});
        });
    s.run(WinMain);
}

} // namespace
