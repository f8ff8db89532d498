// Saving under faults: a write that fails part way, and a process killed in
// the middle of saving. Each case checks the bytes on disk afterwards.

#include "faults.h"

#include "document.h"
#include "dorvu.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

using faults::ListHost;
using faults::ReadHost;
using faults::Shows;
using platform::testing::Scenario;

namespace {

class SaveFaults : public fixtures::ScratchDirTest {};

// The image the editor makes when it appends `typed` to the name `name`.
std::string Edited(const std::string& image, const std::string& name, const std::string& typed) {
    return fixtures::WithSongName(image, name + typed);
}

TEST_F(SaveFaults, AWriteThatFailsPartWayKeepsTheOldSongAndTheChange) {
    const std::string old = faults::SongImage("LIMITED", 200000);
    faults::WriteHost(Host("SONG1.SNG"), old);
    int status = faults::RunInChild([&] {
        rlimit limit{70000, 70000};
        struct rlimit hard;
        getrlimit(RLIMIT_FSIZE, &hard);
        limit.rlim_max = hard.rlim_max;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        Scenario s;
        faults::EditAndSave(s, "Z", [&] {
            EXPECT_TRUE(Shows(s, u8"書き込みに失敗しました。")) << s.screen();
            s.key(VK_RETURN);
        });
        s.then([&] {
             EXPECT_EQ(s.find("#32770"), HWND(0));
             ASSERT_TRUE(g_hwndActiveDoc);
             EXPECT_EQ(GetWindowWord(g_hwndActiveDoc, WW_CHANGED), 1);
             EXPECT_EQ(s.text(g_hwndActiveEdit), "LIMITEDZ");
             s.key(VK_F4, {false, false, true});
         }).then([&] {
            // the close question for the changed song: do not save
            EXPECT_TRUE(Shows(s, u8"変更されました")) << s.screen();
            s.key('N');
        });
        s.run(WinMain, Dos("SONG1.SNG"));
    });
    EXPECT_TRUE(faults::ExitedCleanly(status));
    EXPECT_TRUE(ReadHost(Host("SONG1.SNG")) == old);
    EXPECT_EQ(ListHost(dir_), std::vector<std::string>{"SONG1.SNG"});
}

// The moments at which the saving process is killed: the temporary file has
// appeared, holds part of the image, or holds all of it.
struct KillMoment {
    const char* what;
    double fraction; // of the image written to the temporary file
};

void PrintTo(const KillMoment& m, std::ostream* os) {
    *os << m.what;
}

class KilledMidSave : public SaveFaults, public ::testing::WithParamInterface<KillMoment> {};

off_t TemporarySize(const std::string& dir) {
    for (const std::string& n : ListHost(dir)) {
        if (n[0] != '.')
            continue;
        struct stat st;
        if (stat((dir + "/" + n).c_str(), &st) == 0)
            return st.st_size;
    }
    return -1;
}

TEST_P(KilledMidSave, LeavesTheOldSongOrTheNewOneWhole) {
    const size_t tail = 15u << 20; // near the largest block there is
    const std::string old = faults::SongImage("BIGSONG", tail, 3);
    const std::string edited = Edited(old, "BIGSONG", "X");
    faults::WriteHost(Host("BIG.SNG"), old);

    // The child says where its scenario's directory is, so that it goes even when the child
    // is killed before its scenario could remove it.
    int where[2];
    ASSERT_EQ(pipe(where), 0);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(where[0]);
        {
            Scenario s;
            [[maybe_unused]] ssize_t n = write(where[1], s.dir().data(), s.dir().size());
            close(where[1]);
            faults::EditAndSave(s, "X", [&] { s.key(VK_F4, {false, false, true}); });
            s.run(WinMain, Dos("BIG.SNG"));
        }
        _exit(0);
    }
    close(where[1]);
    const off_t wanted = static_cast<off_t>(static_cast<double>(old.size()) * GetParam().fraction);
    int status = 0;
    bool exited = false;
    while (!exited) {
        off_t size = TemporarySize(dir_);
        if (size >= 0 && size >= wanted)
            break;
        exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    char childDir[256] = "";
    ssize_t got = read(where[0], childDir, sizeof childDir - 1);
    close(where[0]);
    if (got > 0) {
        childDir[got] = 0;
        std::error_code ec;
        std::filesystem::remove_all(childDir, ec);
    }

    const std::string now = ReadHost(Host("BIG.SNG"));
    RecordProperty("outcome", std::string(exited ? "saved before the kill" : "killed") + ", " +
                                  (now == old      ? "old song"
                                   : now == edited ? "new song"
                                                   : "mix") +
                                  " on disk");
    EXPECT_TRUE(now == old || now == edited)
        << GetParam().what << ": " << now.size() << " bytes, neither the old song nor the new";

    // A temporary the killed process left behind is no song for the chooser.
    Scenario s;
    s.then([&] {
         s.alt('f');
         s.type("o");
     })
        .then([&] {
            HWND dlg = s.find("#32770");
            ASSERT_TRUE(dlg);
            SetDlgItemText(dlg, 201, (Dos("*.*")).c_str());
            s.key(VK_RETURN);
        })
        .then([&] {
            HWND dlg = s.find("#32770");
            ASSERT_TRUE(dlg);
            EXPECT_EQ(s.listItems(GetDlgItem(dlg, 202)), std::vector<std::string>{"BIG.SNG"});
            std::vector<std::string> songs = s.listItems(GetDlgItem(dlg, 205));
            ASSERT_EQ(songs.size(), 1u);
            EXPECT_TRUE(songs[0] == "BIGSONG" || songs[0] == "BIGSONGX") << songs[0];
            s.key(VK_ESCAPE);
        })
        .then([&] {
            s.key(VK_F4, {false, false, true});
        });
    s.run(WinMain);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledMidSave,
                         ::testing::Values(KillMoment{"temporary created", 0.0},
                                           KillMoment{"a quarter written", 0.25},
                                           KillMoment{"three quarters written", 0.75},
                                           KillMoment{"all written", 1.0}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
