// What the kernel keeps between calls (the directory last resolved, the last listing, the file
// pointer) must never hide a change made beside it.

#include "kernel_test_support.h"

#include <io.h>
#include <windows.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::dos;
using kernel_test::WriteHost;

namespace {

class KeptState : public kernel_test::TempDirTest {
protected:
    std::vector<std::string> Names(const char* dir = ".") {
        std::vector<std::string> names;
        for (const auto& e : ListDirectory(dir, false))
            if (e.name != "..")
                names.push_back(e.name);
        return names;
    }
    std::string ReadAll(const char* dosName) {
        HFILE h = _lopen(dosName, OF_READ);
        if (h == HFILE_ERROR)
            return "(none)";
        char buffer[64];
        UINT got = _lread(h, buffer, sizeof buffer);
        _lclose(h);
        return got == static_cast<UINT>(HFILE_ERROR) ? "(error)" : std::string(buffer, got);
    }
};

TEST_F(KeptState, ListingsShowFilesAddedAndRemovedBehindTheirBack) {
    WriteHost(Host("A.SNG"), "a");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.SNG"}));
    WriteHost(Host("B.SNG"), "b"); // by the host, at once after the listing
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.SNG", "B.SNG"}));
    ASSERT_EQ(unlink(Host("A.SNG").c_str()), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B.SNG"}));
    // and through the kernel
    HFILE h = _lcreat("C.SNG", 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B.SNG", "C.SNG"}));
    EXPECT_EQ(_unlink("B.SNG"), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C.SNG"}));
}

TEST_F(KeptState, ReadOnlyBitsAreReadFreshEachTime) {
    WriteHost(Host("R.SNG"), "r");
    auto readOnly = [] { return ListDirectory(".").at(1).readOnly; }; // after ".."
    EXPECT_FALSE(readOnly());
    chmod(Host("R.SNG").c_str(), 0444); // the directory itself does not change
    EXPECT_TRUE(readOnly());
    EXPECT_FALSE(ListDirectory(".", false).at(1).readOnly);
}

TEST_F(KeptState, NamesResolveAfterTheirDirectoryIsReplaced) {
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "old");
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "old");
    std::filesystem::remove_all(Host("SUB"));
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "(none)");
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "new");
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "new");
    // other spellings still resolve case-insensitively, an exact one first
    WriteHost(Host("SUB/mixed.sng"), "mixed");
    EXPECT_EQ(ReadAll("SUB\\MIXED.SNG"), "mixed");
    WriteHost(Host("SUB/MIXED.SNG"), "exact");
    EXPECT_EQ(ReadAll("SUB\\MIXED.SNG"), "exact");
    EXPECT_EQ(ReadAll("SUB\\MISSING.SNG"), "(none)");
    EXPECT_EQ(_lopen("SUB", OF_READ), HFILE_ERROR); // a directory is no file
}

TEST_F(KeptState, ADirectoryMovedAwayIsNotWrittenThrough) {
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "old");
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "old");
    // moved away and replaced under its name: both still exist
    std::filesystem::rename(Host("SUB"), Host("MOVED"));
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "new");
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "new");
    OFSTRUCT of;
    HFILE h = OpenFile("SUB\\B.SNG", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    _lwrite(h, "b", 1);
    _lclose(h);
    EXPECT_TRUE(std::filesystem::exists(Host("SUB/B.SNG")));
    EXPECT_FALSE(std::filesystem::exists(Host("MOVED/B.SNG")));
}

// Names read right after their directory was listed open in the directory listed, as the
// list the user sees describes it; a write never does, and the next input ends that.
TEST_F(KeptState, AListedDirectoryReadsAsListedUntilTheNextInput) {
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "old");
    EXPECT_EQ(Names("SUB"), (std::vector<std::string>{"A.SNG"}));
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "old");
    std::filesystem::rename(Host("SUB"), Host("MOVED"));
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/A.SNG"), "new");
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "old");
    HFILE h = _lopen("SUB\\A.SNG", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "NEW", 3), 3u);
    _lclose(h);
    EXPECT_EQ(kernel_test::ReadHost(Host("SUB/A.SNG")), "NEW");
    EXPECT_EQ(kernel_test::ReadHost(Host("MOVED/A.SNG")), "old");
    EndListingTrust();
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "NEW");
    // a listing of the new directory trusts that one
    EXPECT_EQ(Names("SUB"), (std::vector<std::string>{"A.SNG"}));
    EXPECT_EQ(ReadAll("SUB\\A.SNG"), "NEW");
}

// The current directory set again is the kept one only while its path still leads to it.
TEST_F(KeptState, ACurrentDirectorySetAgainFollowsAReplacement) {
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/OLD.SNG"), "old");
    const std::string sub = Dos("SUB");
    ASSERT_TRUE(SetCurrentDosDirectory(sub));
    EXPECT_EQ(Names(), (std::vector<std::string>{"OLD.SNG"}));
    ASSERT_TRUE(SetCurrentDosDirectory(sub)); // the kept directory, as it stands
    EXPECT_EQ(ReadAll("OLD.SNG"), "old");
    std::filesystem::rename(Host("SUB"), Host("MOVED"));
    std::filesystem::create_directory(Host("SUB"));
    WriteHost(Host("SUB/NEW.SNG"), "new");
    ASSERT_TRUE(SetCurrentDosDirectory(sub));
    EXPECT_EQ(Names(), (std::vector<std::string>{"NEW.SNG"}));
    EXPECT_EQ(ReadAll("NEW.SNG"), "new");
    std::filesystem::remove_all(Host("SUB"));
    EXPECT_FALSE(SetCurrentDosDirectory(sub));
    WriteHost(Host("SUB"), "a file under the name");
    EXPECT_FALSE(SetCurrentDosDirectory(sub));
}

TEST_F(KeptState, AFifoUnderASongsNameDoesNotBlockAndIsNoFile) {
    ASSERT_EQ(mkfifo(Host("PIPE.SNG").c_str(), 0644), 0);
    EXPECT_EQ(_lopen("PIPE.SNG", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("PIPE.SNG", OF_READWRITE), HFILE_ERROR);
}

TEST_F(KeptState, TheFilePointerMovesOnlyWhereItMay) {
    WriteHost(Host("P.SNG"), "0123456789");
    HFILE h = _lopen("P.SNG", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    char b[4] = {};
    EXPECT_EQ(_llseek(h, 0, 2), 10);
    EXPECT_EQ(_llseek(h, -11, 1), HFILE_ERROR); // before the start: refused, pointer kept
    EXPECT_EQ(_llseek(h, 0, 1), 10);
    EXPECT_EQ(_llseek(h, -3, 1), 7);
    EXPECT_EQ(_lread(h, b, 4), 3u);
    EXPECT_EQ(std::string(b, 3), "789");
    EXPECT_EQ(_llseek(h, 2, 0), 2);
    EXPECT_EQ(_lwrite(h, "ab", 2), 2u);
    EXPECT_EQ(_llseek(h, 0, 1), 4);
    EXPECT_EQ(_lread(h, b, 2), 2u);
    EXPECT_EQ(std::string(b, 2), "45");
    WriteHost(Host("P.SNG"), "0123456789ABCDEF"); // grown by the host: the end moves with it
    EXPECT_EQ(_llseek(h, 0, 2), 16);
    EXPECT_EQ(_llseek(h, 4, 2), 20); // beyond the end is allowed
    EXPECT_EQ(_lread(h, b, 4), 0u);
    EXPECT_EQ(_llseek(h, 0, 3), HFILE_ERROR);
    _lclose(h);
}

} // namespace
