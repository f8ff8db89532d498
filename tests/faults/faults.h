// Helpers for the fault tests: the fixtures (tests/fixtures) they use, and running a piece of
// a test in a child process that can be limited or killed.
#pragma once

#include "app/app_test_support.h"
#include "fixtures/host_files.h"
#include "fixtures/songs.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace faults {

using fixtures::ListHost;
using fixtures::ReadHost;
using fixtures::SongImage;
using fixtures::WriteHost;

// A table image of `records` records OLD0, OLD1, ... and the trailer byte.
inline std::string TableImage(int records, char trailer = '\0') {
    return fixtures::TableImage(fixtures::NumberedRecords(records), fixtures::kTableHeader,
                                trailer);
}

// Runs `body` in a forked child and returns its exit status (as waitpid
// gives it). The child exits 0 only when `body` returned without a failed
// assertion; its failure messages show in the output.
inline int RunInChild(const std::function<void()>& body) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

inline bool ExitedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In a child running as root: becomes an ordinary user, so that the host's
// permissions on directories apply. `dir` is handed to that user first.
inline void DropRootFor(const std::string& dir) {
    if (geteuid() != 0)
        return;
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
    for (const std::string& n : ListHost(dir))
        ASSERT_EQ(lchown((dir + "/" + n).c_str(), nobody, nobody), 0);
    ASSERT_EQ(setgid(nobody), 0);
    ASSERT_EQ(setuid(nobody), 0);
}

// The texts of the message box (or dialog) that is up, its caption first.
inline std::string DialogTexts(const platform::testing::Scenario& s) {
    HWND box = s.find("#32770");
    if (!box)
        return {};
    std::string all = s.text(box);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        all += "|" + s.text(c);
    return all;
}

// True when the screen shows the text (a UTF-8 literal: u8"...").
using app_test::Shows;

// In the document the program opened: appends `typed` to the song name and saves it,
// confirming the overwrite question; `afterSave` runs on the first idle turn after.
inline void EditAndSave(platform::testing::Scenario& s, const std::string& typed,
                        std::function<void()> afterSave) {
    s.then([&s, typed] {
         s.key(VK_END);
         s.type(typed);
     })
        .then([&s] {
            s.alt('f');
            s.type("s");
        })
        .then([&s] {
            EXPECT_TRUE(Shows(s, u8"オーバーライトしてよろしいですか？")) << s.screen();
            s.key(VK_RETURN);
        })
        .then(std::move(afterSave));
}

// Saves the document the program opened under a new name with Save As.
inline void SaveAs(platform::testing::Scenario& s, const std::string& name) {
    s.then([&s] {
         s.alt('f');
         s.type("a");
     }).then([&s, name] {
        ASSERT_TRUE(s.find("#32770"));
        s.type(name);
        s.key(VK_RETURN);
    });
}

} // namespace faults
