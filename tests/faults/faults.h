// Helpers for the fault tests: song images, host-side file checks, and
// running a piece of a test in a child process that can be limited or killed.
#pragma once

#include "app/app_test_support.h"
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

// A song image: 25 header bytes, the name, CR LF, then `tail` bytes of a
// pattern that shows any shift or mix.
inline std::string SongImage(const std::string& name, size_t tail = 200, char seed = 0) {
    std::string image;
    for (int i = 0; i < 25; ++i)
        image += static_cast<char>(0x80 + i);
    image += name;
    image += "\r\n";
    for (size_t i = 0; i < tail; ++i)
        image += static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return image;
}

// A table image: a 16-byte header, `records` records OLD0, OLD1, ... and the
// trailer byte.
inline std::string TableImage(int records, char trailer = '\0') {
    std::string t = "TABLEHEADER-0123";
    for (int k = 0; k < records; ++k) {
        std::string r(50, '\0');
        std::string name = "OLD" + std::to_string(k);
        r.replace(0, name.size(), name);
        r.replace(31, name.size(), name);
        t += r;
    }
    return t + std::string(1, trailer);
}

inline std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHost(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every name in a host directory (hidden ones too), sorted.
inline std::vector<std::string> ListHost(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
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

} // namespace faults
