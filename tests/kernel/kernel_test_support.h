#pragma once

// Helpers for the kernel tests: a real temporary directory and CP932 literals.

#include "kernel/codepage.h"
#include "kernel/dos_names.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace kernel_test {

// CP932 bytes of a UTF-8 literal.
inline std::string Cp(const char* utf8) {
    auto cp = platform::codepage::Utf8ToCp932(utf8);
    EXPECT_TRUE(cp.has_value()) << utf8;
    return cp.value_or("");
}

// The DOS name of a host path on drive C: (the host root).
inline std::string DosOf(const std::string& hostPath) {
    std::string dos = "C:" + Cp(hostPath.c_str());
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    return dos;
}

inline std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteHost(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

inline unsigned ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A fresh directory under /tmp that is also the DOS current directory for the test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/kt.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        ASSERT_TRUE(platform::dos::SetCurrentDosDirectory(DosOf(dir_)));
    }
    void TearDown() override {
        platform::dos::SetCurrentDosDirectory("C:\\");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Host(const std::string& name) const { return dir_ + "/" + name; }
    std::string Dos(const std::string& name) const { return DosOf(Host(name)); }

    std::string dir_;
};

} // namespace kernel_test
