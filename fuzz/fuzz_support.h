// Helpers shared by the fuzz targets: a scratch directory and a hard check.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Stops the run with a message; libFuzzer keeps the input that got here.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// A directory for one fuzzing process, removed when the process ends. It lives on
// /dev/shm when there is one, so that the fsync of every safe replacement is cheap.
class ScratchDir {
public:
    ScratchDir() {
        struct stat st;
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        std::string templ = base + "/dfzXXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        host_ = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(host_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Host() const { return host_; }
    std::string Host(const std::string& name) const { return host_ + "/" + name; }
    // The DOS name of an entry here; drive C: is the host root.
    std::string Dos(const std::string& name = "") const {
        std::string dos = "C:" + host_ + "\\" + name;
        for (char& c : dos)
            if (c == '/')
                c = '\\';
        return dos;
    }

private:
    std::string host_;
};

} // namespace fuzz
