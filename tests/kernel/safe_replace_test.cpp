#include "kernel_test_support.h"

#include <io.h>
#include <windows.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kernel_test::ModeOf;
using kernel_test::ReadHost;
using kernel_test::WriteHost;

namespace {

class SafeReplace : public kernel_test::TempDirTest {
protected:
    // Names in the directory as the host sees them, hidden ones too.
    std::vector<std::string> HostNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Plain files as a DOS listing shows them.
    std::vector<std::string> ListedFiles() const {
        std::vector<std::string> names;
        // Lists the current directory, which therefore has to be the test's own directory.
        for (const auto& e : platform::dos::ListDirectory("."))
            if (!e.directory)
                names.push_back(e.name);
        return names;
    }

    // Runs `body` in a child process and returns its exit status.
    template <typename Body>
    int InChild(Body body) {
        // A body that returns ends in _exit, which skips exit handlers and static destructors, so
        // an open handle gets no cleanup. A body that calls std::exit does run them.
        pid_t pid = fork();
        if (pid == 0)
            _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // 100 stands for a child that did not exit by itself, such as one killed by a signal; it
        // differs from the step numbers that bodies return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
};

TEST_F(SafeReplace, TargetChangesOnlyOnClose) {
    WriteHost(Host("song.sng"), "OLD CONTENT");
    OFSTRUCT of;
    HFILE h = OpenFile("SONG.SNG", &of, OF_CREATE | OF_WRITE);
    // DOS keeps handles 0 to 4 for the standard devices, so a file gets 5 or more; HFILE_ERROR is
    // -1 and fails here too.
    ASSERT_GE(h, 5);
    EXPECT_EQ(_lwrite(h, "NEW", 3), 3u);
    EXPECT_EQ(ReadHost(Host("song.sng")), "OLD CONTENT");
    // The temporary lives beside the target, hidden from listings.
    EXPECT_EQ(HostNames().size(), 2u);
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{"song.sng"});
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("song.sng")), "NEW");
    EXPECT_EQ(HostNames(), std::vector<std::string>{"song.sng"});
}

TEST_F(SafeReplace, ReadsAndSeeksActOnTheNewContent) {
    WriteHost(Host("f"), "old old old");
    HFILE h = OpenFile("f", nullptr, OF_CREATE | OF_READWRITE);
    ASSERT_GE(h, 5);
    // The end is at 0 although the old file has 11 bytes.
    EXPECT_EQ(_llseek(h, 0, 2), 0); // starts empty
    EXPECT_EQ(_lwrite(h, "hello", 5), 5u);
    EXPECT_EQ(_llseek(h, 1, 0), 1);
    char buf[8] = {};
    // Four of the five bytes remain after position 1. The zeroed buffer ends the string.
    EXPECT_EQ(_lread(h, buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(_chsize(h, 2), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("f")), "he");
}

// Writes after the first are gathered: a seek, a read, a size query and a size change in
// between still see and place every byte as written, across the gathering's megabyte too.
TEST_F(SafeReplace, GatheredWritesLandWhereTheyWereMade) {
    WriteHost(Host("f"), "old");
    HFILE h = OpenFile("f", nullptr, OF_CREATE | OF_READWRITE);
    ASSERT_GE(h, 5);
    std::string model;
    auto put = [&](const std::string& bytes) {
        LONG at = _llseek(h, 0, 1);
        ASSERT_EQ(_lwrite(h, bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
        if (model.size() < at + bytes.size())
            model.resize(at + bytes.size(), '\0');
        model.replace(static_cast<size_t>(at), bytes.size(), bytes);
    };
    put("AAAA");
    put("BBBB");
    EXPECT_EQ(_llseek(h, 0, 2), 8); // the size counts what was gathered
    EXPECT_EQ(_llseek(h, 2, 0), 2);
    put("cc");
    EXPECT_EQ(_llseek(h, 0, 2), 8);
    put("DD");
    EXPECT_EQ(_llseek(h, 1, 0), 1);
    char buf[16] = {};
    EXPECT_EQ(_lread(h, buf, 9), 9u);
    EXPECT_EQ(std::string(buf), model.substr(1, 9));
    // Pieces of odd sizes past the megabyte, a write back into them, then a cut.
    for (int i = 0; i < 40; ++i)
        put(std::string(30011, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(_llseek(h, 1048570, 0), 1048570);
    put("XYZXYZXYZXYZ");
    EXPECT_EQ(_llseek(h, 0, 2), static_cast<LONG>(model.size()));
    put("GGGG");
    EXPECT_EQ(_llseek(h, 0, 2), static_cast<LONG>(model.size()));
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    put("EE");
    ASSERT_EQ(_chsize(h, 1100000), 0);
    model.resize(1100000);
    EXPECT_EQ(_llseek(h, 0, 2), 1100000);
    put("FF");
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_TRUE(ReadHost(Host("f")) == model);
}

// A size limit met by gathered writes: a later write reports the full disk, the close fails,
// and the old file stays.
TEST_F(SafeReplace, OldFileSurvivesALimitMetByGatheredWrites) {
    const std::string old = "OLD CONTENT";
    WriteHost(Host("song.sng"), old);
    int status = InChild([] {
        struct rlimit limit = {200000, 200000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        std::string piece(32768, 'n');
        HFILE h = OpenFile("song.sng", nullptr, OF_CREATE | OF_WRITE);
        if (h < 5)
            return 2;
        UINT n = 0;
        int writes = 0;
        while (writes < 100 && (n = _lwrite(h, piece.data(), 32768)) == 32768)
            ++writes;
        if (n != 0 || writes != 33) // the first, 32 gathered; the next sends them and is refused
            return 3;
        if (_lclose(h) != HFILE_ERROR)
            return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHost(Host("song.sng")), old);
    EXPECT_EQ(HostNames(), std::vector<std::string>{"song.sng"});
}

TEST_F(SafeReplace, KeepsPermissionsOfTheOldFile) {
    WriteHost(Host("f"), "x");
    chmod(Host("f").c_str(), 0640);
    HFILE h = _lcreat("f", 0);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ModeOf(Host("f")), 0640u);
    EXPECT_EQ(ReadHost(Host("f")), "");

    // A new file with the read-only attribute becomes read-only once it is complete.
    h = _lcreat("ro", 1);
    ASSERT_GE(h, 5);
    EXPECT_EQ(_lwrite(h, "data", 4), 4u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadHost(Host("ro")), "data");
    // 0200 is the owner's write bit. The write above must still work, so the mode cannot stand in
    // the way of the open handle.
    EXPECT_EQ(ModeOf(Host("ro")) & 0200, 0u);
}

TEST_F(SafeReplace, ReplacesWhatASymbolicLinkPointsTo) {
    std::filesystem::create_directory(Host("real"));
    WriteHost(Host("real/f"), "old");
    std::filesystem::create_symlink(Host("real/f"), Host("link"));
    HFILE h = OpenFile("link", nullptr, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 5);
    _lwrite(h, "new", 3);
    EXPECT_EQ(_lclose(h), 0);
    // Putting the new file in place of the link itself would turn the link into a plain file and
    // leave real/f old.
    EXPECT_TRUE(std::filesystem::is_symlink(Host("link")));
    EXPECT_EQ(ReadHost(Host("real/f")), "new");
}

TEST_F(SafeReplace, OldFileSurvivesAFailedWrite) {
    std::string old(4000, 'o');
    WriteHost(Host("song.sng"), old);
    WriteHost(Host("other.sng"), old);
    int status = InChild([] {
        // No file may grow past 100 bytes. A process without privileges cannot raise a hard limit
        // again, hence the child. Crossing the limit also sends SIGXFSZ, and dying from it would
        // show as status 100.
        struct rlimit limit = {100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        std::string data(1000, 'n');
        HFILE h = OpenFile("song.sng", nullptr, OF_CREATE | OF_WRITE);
        if (h < 5)
            return 2;
        UINT n = _lwrite(h, data.data(), 1000);
        // A short count and an error are both acceptable; only a claim that all 1000 bytes were
        // written is wrong.
        if (n == 1000)
            return 3;
        // Later writes that fit cannot make the file whole again.
        _llseek(h, 0, 0);
        _lwrite(h, "x", 1);
        if (_lclose(h) != HFILE_ERROR)
            return 4;
        // A size change beyond the limit fails the same way.
        h = OpenFile("other.sng", nullptr, OF_CREATE | OF_WRITE);
        // The order matters: the size change must fail first, and the close must then still report
        // it.
        if (h < 5 || _chsize(h, 5000) != -1 || _lclose(h) != HFILE_ERROR)
            return 5;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHost(Host("song.sng")), old);
    EXPECT_EQ(ReadHost(Host("other.sng")), old);
    // A failed close also removes the temporary, so just the two targets remain.
    EXPECT_EQ(HostNames(), (std::vector<std::string>{"other.sng", "song.sng"}));
}

TEST_F(SafeReplace, OldFileSurvivesAnUnclosedHandle) {
    WriteHost(Host("song.sng"), "OLD");
    // A process that dies mid-save never closes its handle.
    int status = InChild([] {
        HFILE h = OpenFile("song.sng", nullptr, OF_CREATE | OF_WRITE);
        if (h < 5 || _lwrite(h, "NE", 2) != 2)
            return 1;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHost(Host("song.sng")), "OLD");
    // Only the listing is compared, since a process that dies this way may leave its temporary on
    // the host.
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{"song.sng"});

    // A process that exits normally with the handle open removes its temporary.
    status = InChild([] {
        HFILE h = OpenFile("song.sng", nullptr, OF_CREATE | OF_WRITE);
        if (h < 5 || _lwrite(h, "NE", 2) != 2)
            return 1;
        std::exit(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHost(Host("song.sng")), "OLD");
}

TEST_F(SafeReplace, FailsWhereTheTargetCannotBeReplaced) {
    std::filesystem::create_directory(Host("dir"));
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("dir", &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
    // 5 is the DOS code for access denied.
    EXPECT_EQ(of.nErrCode, 5);
    EXPECT_EQ(_lcreat("nodir\\f", 0), HFILE_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(Host("dir")));
}

} // namespace
