// Helpers for the command-line tests: the real program run on real temporary directories,
// song images and song tables built byte by byte.
#pragma once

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

// A song image: 25 header bytes, the name, CR LF and `tail` more bytes.
inline std::string SongImage(const std::string& cp932Name, size_t tail = 200) {
    std::string image;
    for (int i = 0; i < 25; ++i)
        image += static_cast<char>(0x80 + i);
    image += cp932Name + "\r\n";
    for (size_t i = 0; i < tail; ++i)
        image += static_cast<char>((i * 7 + 3) & 0xFF);
    return image;
}

// One 50-byte record: song name, base name, the date bytes and a spare byte.
inline std::string Record(const std::string& cp932Song, const std::string& cp932Base,
                          const std::string& date = "\x5A\x5A\x01\x01\x0F\x0F", char spare = 'Q') {
    std::string r(50, '\0');
    r.replace(0, std::min<size_t>(cp932Song.size(), 31), cp932Song.substr(0, 31));
    r.replace(31, std::min<size_t>(cp932Base.size(), 11), cp932Base.substr(0, 11));
    r.replace(42, 6, date);
    r[49] = spare;
    return r;
}

inline const std::string kHeader = "TBLHEADER\x01\x02\x03\x04\x05\x06\x07";

inline std::string Table(const std::vector<std::string>& records) {
    std::string t = kHeader;
    for (const std::string& r : records)
        t += r;
    return t + std::string(1, '\0');
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHost(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Lines of a text, without their newlines.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A temporary directory of songs, removed with everything in it.
class SongFolder {
public:
    SongFolder() {
        char templ[] = "/tmp/dvcXXXXXX";
        EXPECT_NE(mkdtemp(templ), nullptr);
        path_ = templ;
    }
    ~SongFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SongFolder(const SongFolder&) = delete;
    SongFolder& operator=(const SongFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Host(const std::string& name) const { return path_ + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        WriteHost(Host(name), bytes);
    }
    std::string Get(const std::string& name) const { return ReadHost(Host(name)); }

    // Every file's name and bytes, to show that nothing changed.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            files[e.path().filename().string()] =
                e.is_regular_file() ? ReadHost(e.path().string()) : "<dir>";
        return files;
    }

private:
    std::string path_;
};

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
    SongFolder capture;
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
