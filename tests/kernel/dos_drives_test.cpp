// The drive mapping read from DORVU_DRIVE_<letter>: which variables map a drive and what the
// user is told about the others.
#include "kernel_test_support.h"

#include <map>
#include <string>
#include <vector>

using namespace platform::dos;
using kernel_test::WriteHost;

namespace {

class DosDrives : public kernel_test::TempDirTest {
protected:
    DriveMapping read(const std::map<std::string, std::string>& environment) {
        asked_.clear();
        return ReadDriveMapping([&](const char* name) -> const char* {
            asked_.push_back(name);
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        });
    }
    std::vector<std::string> asked_;
};

bool Mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(DosDrives, MapsDirectoriesAndLeavesOutTheRestSayingWhy) {
    std::filesystem::create_directory(Host("stick"));
    WriteHost(Host("file"), "not a directory");
    DriveMapping m = read({
        {"DORVU_DRIVE_A", Host("stick")},
        {"DORVU_DRIVE_B", Host("stick") + "//"}, // trailing slashes go
        {"DORVU_DRIVE_Z", "/"},                  // the host root is a directory too
        {"DORVU_DRIVE_C", Host("stick")},        // C: stays the host root
        {"DORVU_DRIVE_D", Host("missing")},
        {"DORVU_DRIVE_E", Host("file")},
        {"DORVU_DRIVE_F", "stick"}, // relative to nothing in particular
        {"DORVU_DRIVE_G", ""},      // set empty: as if unset
        {"DORVU_DRIVE_h", Host("stick")},
    });
    EXPECT_EQ(m.roots, (std::map<char, std::string>{
                           {'A', Host("stick")}, {'B', Host("stick")}, {'Z', "/"}}));
    ASSERT_EQ(m.problems.size(), 4u);
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_C", "C:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_D=" + Host("missing"), "D:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_E=" + Host("file"), "E:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_F=stick", "F:"));
    // Only the upper-case names of the 26 letters are looked up.
    ASSERT_EQ(asked_.size(), 26u);
    EXPECT_EQ(asked_.front(), "DORVU_DRIVE_A");
    EXPECT_EQ(asked_.back(), "DORVU_DRIVE_Z");
}

TEST_F(DosDrives, NothingSetMapsNothing) {
    DriveMapping m = read({});
    EXPECT_TRUE(m.roots.empty());
    EXPECT_TRUE(m.problems.empty());
}

// A value is told as file names are: an escape sequence, a bidirectional override, a byte
// that is no character and a backslash all show as text, never reach the terminal raw.
TEST_F(DosDrives, AValueIsToldWithNothingRawInIt) {
    DriveMapping m = read({
        {"DORVU_DRIVE_A", "/no\033[2Jwhere"},
        {"DORVU_DRIVE_B", "rel\u202Eevil"},
        {"DORVU_DRIVE_D", "/bad\xFF\\byte\r\n"},
        {"DORVU_DRIVE_E", Host("gone") + "/\u97F3\u697D"}, // plain characters stay themselves
    });
    ASSERT_EQ(m.problems.size(), 4u);
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_A=/no\\x1B[2Jwhere ", "A:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_B=rel\\xE2\\x80\\xAEevil ", "B:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_D=/bad\\xFF\\\\byte\\x0D\\x0A ", "D:"));
    EXPECT_TRUE(Mentions(m.problems, "DORVU_DRIVE_E=" + Host("gone") + "/\u97F3\u697D ", "E:"));
    for (const std::string& line : m.problems)
        for (char c : line)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
}
