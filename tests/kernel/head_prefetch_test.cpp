// Heads read ahead for a listing: whatever happens to the files between the listing and the
// program's reads, the reads see what they would have seen with nothing read ahead.

#include "kernel_test_support.h"

#include "kernel/head_prefetch.h"

#include <io.h>
#include <windows.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::dos;
using kernel_test::WriteHost;

namespace {

constexpr UINT kHead = 116; // as a song's name is read

class Prefetch : public kernel_test::TempDirTest {
protected:
    // Lists the directory by a pattern, as a chooser does, and lets the workers read ahead.
    std::vector<std::string> List(const char* pattern = "*.SNG") {
        std::vector<std::string> names;
        DosPattern match(pattern);
        for (const auto& e : ListDirectory(".", false))
            if (!e.directory && match.matches(e.name))
                names.push_back(e.name);
        PrefetchListedFiles(pattern, names);
        platform::files::WaitForPrefetchedHeads();
        return names;
    }
    // What a program's open, read and close of the head gives; an open or read error by name.
    static std::string Read(const std::string& name, UINT bytes = kHead) {
        OFSTRUCT of;
        HFILE h = OpenFile(name.c_str(), &of, OF_READ);
        if (h == HFILE_ERROR)
            return "(open error " + std::to_string(of.nErrCode) + ")";
        std::string out(bytes, '\0');
        UINT got = _lread(h, out.data(), bytes);
        _lclose(h);
        if (got == static_cast<UINT>(HFILE_ERROR))
            return "(read error)";
        out.resize(got);
        return out;
    }
    static std::vector<std::string> ReadAll(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const std::string& n : names)
            out.push_back(Read(n));
        return out;
    }
    void Songs(std::initializer_list<const char*> names) {
        for (const char* n : names)
            WriteHost(Host(n), std::string(n) + std::string(200, '.'));
    }
};

TEST_F(Prefetch, ReadsOfAnUnchangedListingAreAnsweredFromTheHeads) {
    Songs({"A.SNG", "B.SNG", "C.SNG"});
    WriteHost(Host("SHORT.SNG"), "short");
    WriteHost(Host("EXACT.SNG"), std::string(kHead, 'e'));
    const size_t before = platform::files::PrefetchedHeadsTaken();
    auto names = List();
    auto got = ReadAll(names);
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken() - before, names.size());
    EndListingTrust();
    EXPECT_EQ(got, ReadAll(names));
    EXPECT_EQ(got.at(4), "short"); // a short read says the file is short
    EXPECT_EQ(got.at(3), std::string(kHead, 'e'));
}

// Each change happens after the workers read the heads and before the program's reads.
struct Change {
    const char* what;
    std::function<void(const std::string& dir)> make;
    std::string seenInB; // what the program's read of B.SNG gives then
};

TEST_F(Prefetch, ChangesBetweenTheListingAndTheReadsAreSeen) {
    const std::string other = "C.SNG" + std::string(200, '.');
    const Change changes[] = {
        {"rewritten in place, same size",
         [&](const std::string& d) {
             int fd = ::open((d + "/B.SNG").c_str(), O_WRONLY);
             ASSERT_EQ(pwrite(fd, "NEW", 3, 0), 3);
             ::close(fd);
         },
         "NEWNG" + std::string(kHead - 5, '.')},
        {"deleted", [&](const std::string& d) { ::unlink((d + "/B.SNG").c_str()); },
         "(open error 2)"},
        {"another renamed over it",
         [&](const std::string& d) { ::rename((d + "/C.SNG").c_str(), (d + "/B.SNG").c_str()); },
         other.substr(0, kHead)},
        {"renamed away",
         [&](const std::string& d) { ::rename((d + "/B.SNG").c_str(), (d + "/GONE.SNG").c_str()); },
         "(open error 2)"},
        {"a FIFO in its place",
         [&](const std::string& d) {
             ::unlink((d + "/B.SNG").c_str());
             ASSERT_EQ(mkfifo((d + "/B.SNG").c_str(), 0644), 0);
         },
         "(open error 5)"},
        {"a device in its place",
         [&](const std::string& d) {
             ::unlink((d + "/B.SNG").c_str());
             ASSERT_EQ(symlink("/dev/zero", (d + "/B.SNG").c_str()), 0);
         },
         "(open error 5)"},
        {"a link to itself in its place",
         [&](const std::string& d) {
             ::unlink((d + "/B.SNG").c_str());
             ASSERT_EQ(symlink("B.SNG", (d + "/B.SNG").c_str()), 0);
         },
         "(open error 5)"},
        {"cut short",
         [&](const std::string& d) { ASSERT_EQ(truncate((d + "/B.SNG").c_str(), 10), 0); },
         "B.SNG....."},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        for (const char* n : {"A.SNG", "B.SNG", "C.SNG", "GONE.SNG"})
            ::unlink(Host(n).c_str());
        Songs({"A.SNG", "B.SNG", "C.SNG"});
        auto names = List();
        c.make(dir_);
        EXPECT_EQ(Read("B.SNG"), c.seenInB);
        EXPECT_EQ(Read("A.SNG").substr(0, 5), "A.SNG");
        EndListingTrust();
    }
}

TEST_F(Prefetch, AFileTheProgramMayNotReadFailsAsTheHostSays) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Songs({"A.SNG", "B.SNG"});
    auto names = List();
    ASSERT_EQ(chmod(Host("B.SNG").c_str(), 0), 0);
    EXPECT_EQ(Read("B.SNG"), "(open error 5)");
    chmod(Host("B.SNG").c_str(), 0644);
}

TEST_F(Prefetch, AHeadIsTakenOnceAndOnlyWhileItsListingHolds) {
    Songs({"A.SNG", "B.SNG", "C.SNG"});
    auto names = List();
    EXPECT_EQ(Read("A.SNG").substr(0, 5), "A.SNG");
    // A second open of the same name asks the host: it sees a change made after the first.
    WriteHost(Host("A.SNG"), "second");
    EXPECT_EQ(Read("A.SNG"), "second");

    // A save through the kernel drops what is left, also in the same directory.
    WriteHost(Host("B.SNG"), "changed after the listing"); // the workers read the old one
    HFILE h = _lcreat("OTHER.TXT", 0);
    ASSERT_NE(h, HFILE_ERROR);
    ASSERT_EQ(_lwrite(h, "x", 1), 1u);
    ASSERT_EQ(_lclose(h), 0);
    const size_t before = platform::files::PrefetchedHeadsTaken();
    EXPECT_EQ(Read("B.SNG"), "changed after the listing");
    EXPECT_EQ(Read("C.SNG").substr(0, 5), "C.SNG");
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken(), before);

    // The next input drops them too; the directory listed twice reads ahead anew.
    names = List();
    EndListingTrust();
    EXPECT_EQ(Read("C.SNG").substr(0, 5), "C.SNG");
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken(), before);
    names = List();
    names = List();
    EXPECT_EQ(ReadAll(names).at(2).substr(0, 5), "C.SNG");
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken(), before + names.size());
}

// The current directory is listed as a program starts in it, after a file elsewhere was the
// last one opened: the listing itself keeps its directory, so the heads are read ahead.
TEST_F(Prefetch, TheCurrentDirectoryReadsAheadWhateverWasOpenedBefore) {
    Songs({"A.SNG", "B.SNG", "C.SNG"});
    ASSERT_EQ(mkdir(Host("SUB").c_str(), 0700), 0);
    WriteHost(Host("SUB/X.SNG"), "x");
    EXPECT_EQ(Read("SUB\\X.SNG"), "x"); // the directory of the names that follow is SUB now
    const size_t before = platform::files::PrefetchedHeadsTaken();
    auto names = List();
    EXPECT_EQ(ReadAll(names).at(1).substr(0, 5), "B.SNG");
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken() - before, names.size());
}

TEST_F(Prefetch, ReadsBeyondTheHeadGoToTheFile) {
    std::string image;
    for (int i = 0; i < 5000; ++i)
        image += static_cast<char>('a' + i % 26);
    WriteHost(Host("LONG.SNG"), image);
    Songs({"A.SNG"}); // one file alone is not read ahead
    List();
    const size_t before = platform::files::PrefetchedHeadsTaken();
    OFSTRUCT of;
    HFILE h = OpenFile("LONG.SNG", &of, OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_llseek(h, 0, 2), 5000);
    ASSERT_EQ(_llseek(h, 0, 0), 0);
    std::string first(kHead, '\0'), rest(6000, '\0');
    ASSERT_EQ(_lread(h, first.data(), kHead), kHead);
    UINT got = _lread(h, rest.data(), 6000);
    ASSERT_EQ(got, 5000 - kHead);
    rest.resize(got);
    EXPECT_EQ(first + rest, image);
    EXPECT_EQ(_lread(h, rest.data(), 10), 0u);
    _lclose(h);
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken(), before + 1);
}

TEST_F(Prefetch, OnlyAPatternThatPicksSeveralFilesReadsAhead) {
    Songs({"A.SNG", "B.SNG", "ONE.TBL"});
    const size_t before = platform::files::PrefetchedHeadsTaken();
    for (const char* pattern : {"*.*", "*", "A.SNG", "*.TBL"}) {
        auto names = List(pattern);
        ReadAll(names);
        EndListingTrust();
    }
    EXPECT_EQ(platform::files::PrefetchedHeadsTaken(), before);
}

TEST_F(Prefetch, SongsOfFourGigabytesReadAndLargerOnesDoNot) {
    struct {
        off_t size;
        bool reads;
    } cases[] = {{(2LL << 30) - 1, true},
                 {3LL << 30, true},
                 {(4LL << 30) - 1, true},
                 {4LL << 30, false},
                 {(5LL << 30) + 7, false}};
    Songs({"A.SNG"}); // one file alone is not read ahead
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        WriteHost(Host("BIG.SNG"), std::string(200, 'b'));
        ASSERT_EQ(truncate(Host("BIG.SNG").c_str(), c.size), 0);
        for (bool listed : {false, true}) {
            if (listed)
                List();
            EXPECT_EQ(Read("BIG.SNG"), c.reads ? std::string(kHead, 'b') : "(read error)");
            EndListingTrust();
        }
    }
}

} // namespace
