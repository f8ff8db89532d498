// Helpers for the command-line tests: the real program run on real temporary directories
// (tests/fixtures: song images, tables, scratch directories).
#pragma once

#include "fixtures/host_files.h"
#include "fixtures/songs.h"
#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace catalog_test {

// CP932 bytes of a UTF-8 text written in a test.
inline std::string Sjis(const std::string& utf8) {
    auto cp = platform::codepage::Utf8ToCp932(utf8);
    EXPECT_TRUE(cp.has_value()) << utf8;
    return cp.value_or("");
}

using fixtures::ReadHost;
using fixtures::ScratchDir;
using fixtures::SongImage;
using fixtures::WriteHost;

// One record as the command-line tests write them: a date and a spare byte of their own.
inline std::string Record(const std::string& cp932Song, const std::string& cp932Base,
                          const std::string& date = "\x5A\x5A\x01\x01\x0F\x0F", char spare = 'Q') {
    return fixtures::Record(cp932Song, cp932Base, date, spare);
}

inline const std::string kHeader = "TBLHEADER\x01\x02\x03\x04\x05\x06\x07";

inline std::string Table(const std::vector<std::string>& records) {
    return fixtures::TableImage(records, kHeader);
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Lines of a text, without their newlines.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program as the user nobody may start it. The build may lie where only its owner may
// enter (a clone under /root or in a home directory of mode 0700), so as root it is copied once
// into a directory of its own under /tmp. Empty when that copy cannot be made.
inline const std::string& ProgramForNobody() {
    struct Copy {
        std::string dir;
        std::string program;
        Copy() {
            if (geteuid() != 0) {
                program = DORVU_PROGRAM;
                return;
            }
            char templ[] = "/tmp/dvpXXXXXX";
            if (!mkdtemp(templ))
                return;
            dir = templ;
            const std::string to = dir + "/dorvu";
            std::error_code ec;
            if (chmod(dir.c_str(), 0755) == 0 &&
                std::filesystem::copy_file(DORVU_PROGRAM, to, ec) && chmod(to.c_str(), 0755) == 0)
                program = to;
        }
        ~Copy() {
            std::error_code ec;
            if (!dir.empty())
                std::filesystem::remove_all(dir, ec);
        }
    };
    static const Copy copy;
    return copy.program;
}

// Runs the real program with the arguments, in `cwd` when given; with `unprivileged`, as the
// user nobody when the tests run as root, so that file permissions hold for it (a test that
// asks for it first sees that ProgramForNobody() is not empty).
inline Result RunDorvu(const std::vector<std::string>& args, const std::string& cwd = "",
                       bool unprivileged = false) {
    const std::string program = unprivileged ? ProgramForNobody() : DORVU_PROGRAM;
    ScratchDir capture;
    const std::string outPath = capture.Host("out");
    const std::string errPath = capture.Host("err");
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nul = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || nul < 0)
            _exit(127);
        dup2(nul, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Result result;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the program ended by signal " << WTERMSIG(status);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadHost(outPath);
    result.err = ReadHost(errPath);
    return result;
}

} // namespace catalog_test
