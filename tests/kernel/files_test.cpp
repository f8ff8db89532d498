/*
 * Runs the Windows file calls on files in a temporary directory and checks the outcome twice: by
 * what the calls return and by what the host then finds on disk. Handles start at 5, and failures
 * come back as HFILE_ERROR or -1, with OpenFile also leaving a DOS error code in its OFSTRUCT.
 * Most tests follow one handle through a series of calls in which each result depends on the file
 * position or size left by the one before, so steps cannot be reordered freely. The last two tests
 * cover temporary file names and procedure instances and do without the fixture.
 */
#include "kernel_test_support.h"

#include <io.h>
#include <windows.h>

#include <cstring>
#include <vector>

using kernel_test::Cp;
using kernel_test::ReadHost;
using kernel_test::WriteHost;

namespace {

class Files : public kernel_test::TempDirTest {};

TEST_F(Files, ReadWriteSeekOnAnExistingFile) {
    WriteHost(Host("data.bin"), "0123456789");
    HFILE h = _lopen("DATA.BIN", OF_READWRITE);
    ASSERT_GE(h, 5);
    char buf[16] = {};
    EXPECT_EQ(_lread(h, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Four bytes were read, so two further on is 6. The write then covers bytes 6 and 7, which
    // gives the "012345ab89" checked at the end.
    EXPECT_EQ(_llseek(h, 2, 1), 6);
    EXPECT_EQ(_lwrite(h, "ab", 2), 2u);
    EXPECT_EQ(_llseek(h, -1, 2), 9);
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    EXPECT_EQ(_llseek(h, -1, 0), -1); // before the start
    EXPECT_EQ(_llseek(h, 0, 3), -1);  // no such origin
    EXPECT_EQ(_llseek(h, 0, 1), 0);   // a failed seek does not move
    EXPECT_EQ(_lread(h, buf, sizeof buf), 10u);
    EXPECT_EQ(_lread(h, buf, sizeof buf), 0u); // end of file
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("data.bin")), "012345ab89");
}

TEST_F(Files, AccessModesAreEnforced) {
    WriteHost(Host("f"), "abc");
    char buf[4];
    HFILE r = _lopen("f", OF_READ);
    ASSERT_NE(r, HFILE_ERROR);
    EXPECT_EQ(_lwrite(r, "x", 1), (UINT)HFILE_ERROR);
    // The first handle is still open, so this also shows that both can be held at once and that
    // the sharing bits do not disturb the access mode.
    HFILE w = _lopen("f", OF_WRITE | OF_SHARE_DENY_NONE);
    ASSERT_NE(w, HFILE_ERROR);
    EXPECT_EQ(_lread(w, buf, 1), (UINT)HFILE_ERROR);
    // The access modes are 0, 1 and 2; 3 is none of them.
    EXPECT_EQ(_lopen("f", 3), HFILE_ERROR);
    EXPECT_EQ(_lopen("missing", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(".", OF_READ), HFILE_ERROR); // a directory
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    _lclose(r);
    _lclose(w);
}

TEST_F(Files, TransfersAreCappedAt65535Bytes) {
    std::vector<char> big(70000, 'z');
    HFILE h = _lcreat("big", 0);
    ASSERT_NE(h, HFILE_ERROR);
    // A request that is too large is cut to the 16-bit maximum, neither refused nor wrapped: 70000
    // taken modulo 65536 would have moved just 4464 bytes.
    EXPECT_EQ(_lwrite(h, big.data(), 70000), 65535u);
    EXPECT_EQ(_lwrite(h, big.data(), 0), 0u);
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    EXPECT_EQ(_lread(h, big.data(), 70000), 65535u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("big")).size(), 65535u);
}

TEST_F(Files, HandlesThatAreNotOpenAreRefused) {
    WriteHost(Host("f"), "abc");
    HFILE h = _lopen("f", OF_READ);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_lclose(h), 0);
    char buf[4];
    // The list holds a handle just closed, numbers below the first valid one, the error value
    // itself and a number not in use. Nothing is opened inside the loop, so the closed number
    // cannot come back to life.
    for (HFILE bad : {h, 0, 1, 4, -1, 9999}) {
        EXPECT_EQ(_lread(bad, buf, 1), (UINT)HFILE_ERROR) << bad;
        EXPECT_EQ(_lwrite(bad, "x", 1), (UINT)HFILE_ERROR) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
        EXPECT_EQ(_chsize(bad, 0), -1) << bad;
    }
}

TEST_F(Files, OpenFileParsesExistsAndReportsErrors) {
    WriteHost(Host("Song1.sng"), "s");
    OFSTRUCT of;
    // Filling the structure with a pattern makes sure that the values checked below were written
    // by OpenFile and were not zero by chance.
    std::memset(&of, 0x55, sizeof of);
    // Success is 0 here, as no file is opened, while the other styles answer with a positive
    // number.
    EXPECT_EQ(OpenFile("song1.sng", &of, OF_PARSE), 0);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    std::string upper = Dos("SONG1.SNG");
    // The path is reported in full and in upper case, whatever the spelling on disk. The expected
    // text is folded too, because the test directory's own name may hold small letters.
    AnsiUpper(upper.data());
    EXPECT_STREQ(of.szPathName, upper.c_str());

    // Parsing needs no file, only a name that can be parsed.
    EXPECT_EQ(OpenFile("nothere\\x.sng", &of, OF_PARSE), 0);
    EXPECT_EQ(OpenFile("Q:\\x.sng", &of, OF_PARSE), -1);
    EXPECT_EQ(OpenFile(std::string(130, 'x').c_str(), &of, OF_PARSE), -1);

    HFILE e = OpenFile("SONG1.SNG", &of, OF_EXIST);
    EXPECT_GT(e, 0);
    EXPECT_EQ(_lclose(e), HFILE_ERROR); // already closed again

    struct Case {
        const char* name;
        UINT style;
        // DOS error codes: 2 is file not found, 3 path not found, 5 access denied.
        WORD error;
    };
    const Case failures[] = {
        {"nothere.sng", OF_READ, 2},
        {"nothere.sng", OF_EXIST, 2},
        {"nodir\\x.sng", OF_READ, 3},
        {"nodir\\x.sng", OF_CREATE | OF_WRITE, 3},
        {".", OF_READ, 5},
        {"nothere.sng", OF_DELETE, 2},
    };
    for (const auto& c : failures) {
        // Cleared each time, or the code left by one case could satisfy the next.
        of.nErrCode = 0;
        EXPECT_EQ(OpenFile(c.name, &of, c.style), HFILE_ERROR) << c.name;
        EXPECT_EQ(of.nErrCode, c.error) << c.name;
    }

    HFILE h = OpenFile("song1.sng", &of, OF_READ);
    ASSERT_GE(h, 5);
    // The last failure left 2 in the field, so a successful open must reset it.
    EXPECT_EQ(of.nErrCode, 0);
    _lclose(h);
    EXPECT_GT(OpenFile("song1.sng", &of, OF_DELETE), 0);
    EXPECT_FALSE(std::filesystem::exists(Host("Song1.sng")));
}

TEST_F(Files, CP932NamesReachUtf8HostFiles) {
    // The OFSTRUCT may be null. OF_CREATE makes the file but not the directories leading to it.
    HFILE h = OpenFile(Cp("曲\\ソング.SNG").c_str(), nullptr, OF_CREATE | OF_WRITE);
    EXPECT_EQ(h, HFILE_ERROR); // no such directory yet
    std::filesystem::create_directory(Host("曲"));
    OFSTRUCT of;
    h = OpenFile(Cp("曲\\ソング.SNG").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_lwrite(h, "song", 4), 4u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("曲/ソング.SNG")), "song");
}

// The host lets root write to a file of mode 0444, so the refusal has to come from the mode bits
// and not from a failing host call.
TEST_F(Files, ReadOnlyFilesResistWritesEvenAsRoot) {
    WriteHost(Host("ro.sng"), "keep");
    chmod(Host("ro.sng").c_str(), 0444);
    OFSTRUCT of;
    EXPECT_EQ(_lopen("ro.sng", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lopen("ro.sng", OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("ro.sng", 0), HFILE_ERROR);
    EXPECT_EQ(OpenFile("ro.sng", &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
    // On the host, removing a file is a matter of the directory's permissions, so a read-only file
    // would go without a check of its own.
    EXPECT_EQ(OpenFile("ro.sng", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
    EXPECT_EQ(_unlink("ro.sng"), -1);
    EXPECT_EQ(ReadHost(Host("ro.sng")), "keep");
    HFILE r = _lopen("ro.sng", OF_READ);
    EXPECT_NE(r, HFILE_ERROR);
    _lclose(r);
}

TEST_F(Files, UnlinkRemovesPlainFilesOnly) {
    WriteHost(Host("gone.sng"), "x");
    std::filesystem::create_directory(Host("dir"));
    EXPECT_EQ(_unlink("GONE.SNG"), 0);
    EXPECT_FALSE(std::filesystem::exists(Host("gone.sng")));
    EXPECT_EQ(_unlink("gone.sng"), -1);
    EXPECT_EQ(_unlink("dir"), -1);
    EXPECT_EQ(_unlink(nullptr), -1);
    EXPECT_TRUE(std::filesystem::exists(Host("dir")));
}

TEST_F(Files, ChsizeShortensAndExtendsKeepingThePosition) {
    WriteHost(Host("f"), "abcdef");
    HFILE h = _lopen("f", OF_READWRITE);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_llseek(h, 4, 0), 4);
    // The position stays at 4 although the file now ends at 2. Growing it to 5 afterwards fills
    // the gap with zero bytes and does not bring back "cde".
    EXPECT_EQ(_chsize(h, 2), 0);
    EXPECT_EQ(_llseek(h, 0, 1), 4);
    EXPECT_EQ(_chsize(h, 5), 0);
    EXPECT_EQ(_llseek(h, 0, 1), 4);
    EXPECT_EQ(_chsize(h, -1), -1);
    _lclose(h);
    // The length is given because the text would otherwise end at its first zero byte.
    EXPECT_EQ(ReadHost(Host("f")), std::string("ab\0\0\0", 5));

    HFILE r = _lopen("f", OF_READ);
    EXPECT_EQ(_chsize(r, 0), -1); // not open for writing
    _lclose(r);
    EXPECT_EQ(ReadHost(Host("f")).size(), 5u);
}

// The end a seek finds follows every change of size, through this handle or another.
TEST_F(Files, SeekFromTheEndFollowsTheSize) {
    WriteHost(Host("f"), "abcdef");
    HFILE h = _lopen("f", OF_READWRITE);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_llseek(h, 0, 2), 6);
    EXPECT_EQ(_lwrite(h, "gh", 2), 2u);
    EXPECT_EQ(_llseek(h, 0, 2), 8);
    EXPECT_EQ(_chsize(h, 3), 0);
    EXPECT_EQ(_llseek(h, 0, 2), 3);

    HFILE other = _lopen("f", OF_WRITE);
    ASSERT_GE(other, 5);
    EXPECT_EQ(_chsize(other, 10), 0);
    // The size was changed through the other handle, so an end remembered per handle would still
    // say 3.
    EXPECT_EQ(_llseek(h, 0, 2), 10);
    _lclose(other);
    _lclose(h);

    OFSTRUCT of;
    HFILE again = OpenFile("f", &of, OF_READ);
    EXPECT_EQ(_llseek(again, 0, 2), 10);
    _lclose(again);
}

} // namespace

namespace {

TEST(TempFileName, NamesAndCreatesAFreshFile) {
    // Room for the longest DOS path, 127 bytes, and the closing zero.
    char name[128];
    // A number other than zero is used as given, in four hex digits after the prefix, and no file
    // is made. C:\TMP is the host's /tmp.
    EXPECT_EQ(GetTempFileName(0, "SNG", 0x1A2B, name), 0x1A2B);
    EXPECT_STREQ(name, "C:\\TMP\\~SNG1A2B.TMP");
    EXPECT_FALSE(std::filesystem::exists("/tmp/~SNG1A2B.TMP"));

    // Zero asks for a free number, and the file is created at once. That keeps the name taken, so
    // the second call has to find another.
    int n = GetTempFileName(0, "KT", 0, name);
    ASSERT_NE(n, 0);
    auto host = platform::dos::ResolveToHost(name);
    ASSERT_TRUE(host.has_value());
    EXPECT_TRUE(std::filesystem::exists(*host));
    char second[128];
    EXPECT_NE(GetTempFileName(0, "KT", 0, second), 0);
    EXPECT_STRNE(name, second);
    // These files lie outside any test directory, so the test removes them itself.
    EXPECT_EQ(_unlink(name), 0);
    EXPECT_EQ(_unlink(second), 0);
}

LRESULT CALLBACK SomeProcedure() {
    return 7;
}

TEST(ProcInstance, IsTheProcedureItself) {
    FARPROC thunk = MakeProcInstance(SomeProcedure, 1);
    // No separate thunk is built: the pointer that comes back is the procedure and can be called
    // directly.
    EXPECT_EQ(thunk, SomeProcedure);
    EXPECT_EQ(thunk(), 7);
    FreeProcInstance(thunk);
}

} // namespace
