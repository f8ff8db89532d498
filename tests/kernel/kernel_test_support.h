#pragma once

// Helpers for the kernel tests: a real temporary directory (tests/fixtures) that is the DOS
// current directory, and CP932 literals.

#include "fixtures/host_files.h"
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
    return fixtures::DosName(hostPath);
}

using fixtures::ReadHost;
using fixtures::WriteHost;

inline unsigned ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A fresh directory under /tmp that is also the DOS current directory for the test.
class TempDirTest : public fixtures::ScratchDirTest {
protected:
    void SetUp() override { ASSERT_TRUE(platform::dos::SetCurrentDosDirectory(DosOf(dir_))); }
    void TearDown() override { platform::dos::SetCurrentDosDirectory("C:\\"); }
};

} // namespace kernel_test
