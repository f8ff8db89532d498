// A drive mapped with DORVU_DRIVE_A, as a user's stick would be: opened from the command line,
// listed and entered in the chooser and the save-as dialog. DORVU_DRIVE_B names a missing
// directory: it is left out everywhere. The mapping is read at the first DOS name, so this test
// program sets it up before any test runs.
#include "app/app_test_support.h"
#include "fixtures/host_files.h"
#include "testing/scenario.h"

#include "document.h"
#include "dorvu.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

// The program's own entry point, which Scenario::run calls inside the test process.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::Scenario;
using namespace app_test;

// Filled in by MappedDrives::SetUp, so it is empty until the tests start. The helpers below build
// their host paths from it.
std::string g_stick; // the host directory of drive A:

// GoogleTest calls SetUp once before the first test and TearDown once after the last, so all tests
// in this program share one directory and one mapping.
class MappedDrives : public ::testing::Environment {
public:
    void SetUp() override {
        stick_ = std::make_unique<fixtures::ScratchDir>();
        g_stick = stick_->Path();
        setenv("DORVU_DRIVE_A", g_stick.c_str(), 1);
        // This path is never created, and ClearStick removes whatever lies beside it, so drive B:
        // stays missing in each test.
        setenv("DORVU_DRIVE_B", (g_stick + "/missing").c_str(), 1);
    }
    void TearDown() override { stick_.reset(); }

private:
    std::unique_ptr<fixtures::ScratchDir> stick_;
};

// Registration has to come before the tests are run, which the initialiser of a namespace-scope
// variable ensures. Nothing reads the variable, hence the attribute. GoogleTest takes ownership of
// the object.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new MappedDrives);

// A fresh stick for each test.
void ClearStick() {
    // Only the contents go. The directory itself must stay, because the mapping made in SetUp
    // still names it.
    for (const auto& e : std::filesystem::directory_iterator(g_stick))
        std::filesystem::remove_all(e.path());
}

void WriteOnStick(const std::string& name, const std::string& bytes) {
    fixtures::WriteHost(g_stick + "/" + name, bytes);
}

std::string ReadFromStick(const std::string& name) {
    return fixtures::ReadHost(g_stick + "/" + name);
}

// Finds whichever of the two dialogs is open, by its title. The result is null when neither is,
// which the tests use to check that a dialog has closed.
HWND Dialog(const Scenario& s) {
    HWND chooser = s.find("#32770", "ファイルのオープン");
    return chooser ? chooser : s.find("#32770", "新規保管");
}

std::vector<std::string> Items(const Scenario& s, int id) {
    return s.listItems(GetDlgItem(Dialog(s), id));
}

// Gives -1 when the item is not listed. The chooser test uses that to show that a drive's root has
// no "[..]".
int IndexOf(const Scenario& s, int id, const std::string& item) {
    std::vector<std::string> items = Items(s, id);
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void DoubleClickItem(Scenario& s, int id, int index) {
    // List rows are taken as 16 pixels high and the click lands in the middle of one: index 2
    // gives y = 2*16+8 = 40. The index counts from the top of the list box, so the list must not
    // be scrolled.
    s.doubleClick(GetDlgItem(Dialog(s), id), 8, index * 16 + 8);
}

// The drives as the dialog's directory list shows them.
std::vector<std::string> Drives(const Scenario& s) {
    std::vector<std::string> drives;
    // Drives are the items written like "[-A-]". Other entries, such as "[..]", do not have the
    // dash.
    for (const std::string& item : Items(s, IDC_DIRS))
        if (item.starts_with("[-"))
            drives.push_back(item);
    return drives;
}

std::vector<HWND> Documents() {
    std::vector<HWND> docs;
    // Walks the children of the MDI client window. Those with an owner are not documents and are
    // skipped.
    for (HWND w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (!GetWindow(w, GW_OWNER))
            docs.push_back(w);
    return docs;
}

std::string SongNameOf(const Scenario& s, HWND doc) {
    return s.text(GetDlgItem(doc, ID_EDITOR));
}

// Alt+F4 closes the program, so that WinMain returns and run() can give its result.
void Quit(Scenario& s) {
    s.key(VK_F4, kAlt);
}

} // namespace

TEST(MappedDrive, TheCommandLineOpensASongOnIt) {
    ClearStick();
    WriteOnStick("SONG.SNG", Song("ON THE STICK"));
    Scenario s(120, 36);
    // The steps are only queued here; they run once run() has started the program. Each one checks
    // what the input of the step before has brought about.
    s.then([&] {
        std::vector<HWND> docs = Documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(s.text(docs[0]), "A:SONG.SNG");
        EXPECT_EQ(SongNameOf(s, docs[0]), "ON THE STICK");
        Quit(s);
    });
    // The name is passed in lower case, while the window title checked above shows it in capitals.
    EXPECT_EQ(s.run(WinMain, "a:song.sng"), 0);
}

TEST(MappedDrive, TheChooserListsItAndOpensASongFromIt) {
    ClearStick();
    WriteOnStick("SONG.SNG", Song("ON THE STICK"));
    Scenario s(120, 36);
    // Goes to the scenario's own directory, which is where the chooser starts, so the two lists of
    // songs can be told apart.
    s.writeFile("HOME.SNG", Song("AT HOME"));
    s.then([&] {
         s.alt('f');
         s.type("o");
     })
        .then([&] {
            EXPECT_EQ(Items(s, IDC_SONGS), std::vector<std::string>{"AT HOME"});
            // B: is set in the environment but its directory does not exist, so only A: and C: may
            // appear.
            EXPECT_EQ(Drives(s), (std::vector<std::string>{"[-A-]", "[-C-]"}));
            DoubleClickItem(s, IDC_DIRS, IndexOf(s, IDC_DIRS, "[-A-]"));
        })
        .then([&] {
            EXPECT_EQ(s.text(GetDlgItem(Dialog(s), IDC_PATH)), "A:\\");
            EXPECT_EQ(Items(s, IDC_SONGS), std::vector<std::string>{"ON THE STICK"});
            // a drive's root has no parent entry
            EXPECT_EQ(IndexOf(s, IDC_DIRS, "[..]"), -1);
            DoubleClickItem(s, IDC_SONGS, 0);
        })
        .then([&] {
            EXPECT_FALSE(Dialog(s));
            std::vector<HWND> docs = Documents();
            ASSERT_EQ(docs.size(), 1u);
            EXPECT_EQ(SongNameOf(s, docs[0]), "ON THE STICK");
            Quit(s);
        });
    EXPECT_EQ(s.run(WinMain), 0);
}

TEST(MappedDrive, SaveAsWritesOntoIt) {
    ClearStick();
    Scenario s(120, 36);
    s.writeFile("SONG1.SNG", Song("FIRST"));
    s.then([&] {
         s.alt('f');
         s.type("a");
     })
        .then([&] {
            EXPECT_EQ(Drives(s), (std::vector<std::string>{"[-A-]", "[-C-]"}));
            DoubleClickItem(s, IDC_DIRS, IndexOf(s, IDC_DIRS, "[-A-]"));
        })
        .then([&] {
            EXPECT_EQ(s.text(GetDlgItem(Dialog(s), IDC_PATH)), "A:\\");
            s.alt('a'); // the name field
            // Home and then Shift+End select the name already in the field, so that typing
            // replaces it instead of adding to it.
            s.key(VK_HOME);
            s.key(VK_END, kShift);
            s.type("COPY.SNG");
            s.key(VK_RETURN);
        })
        .then([&] {
            EXPECT_FALSE(Dialog(s)) << s.screen();
            std::vector<HWND> docs = Documents();
            ASSERT_EQ(docs.size(), 1u);
            EXPECT_EQ(s.text(docs[0]), "COPY.SNG");
            // A successful save clears the changed mark, so quitting raises no question.
            EXPECT_EQ(GetWindowWord(docs[0], WW_CHANGED), 0);
            Quit(s);
        });
    EXPECT_EQ(s.run(WinMain, "song1.sng"), 0);
    // Read from the host after the program has ended: the copy is on the stick and the original is
    // unchanged.
    EXPECT_EQ(ReadFromStick("COPY.SNG"), Song("FIRST"));
    EXPECT_EQ(s.readFile("SONG1.SNG"), Song("FIRST"));
}
