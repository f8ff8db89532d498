#include "kernel_test_support.h"

#include <windows.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using kernel_test::ReadHost;
using kernel_test::WriteHost;

namespace {

class ExclusiveLock : public kernel_test::TempDirTest {};

// One read-modify-write of a counter file, holding the exclusive lock across the read, the
// safe replacement under the same name and the close.
bool IncrementCounter() {
    HFILE lock = _lopen("COUNTER", OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (lock == HFILE_ERROR)
        return false;
    char buf[16] = {};
    UINT n = _lread(lock, buf, sizeof buf - 1);
    if (n == (UINT)HFILE_ERROR)
        return false;
    int value = std::atoi(buf);
    HFILE out = OpenFile("COUNTER", nullptr, OF_CREATE | OF_WRITE);
    if (out == HFILE_ERROR)
        return false;
    int len = wsprintf(buf, "%d", value + 1);
    bool ok = _lwrite(out, buf, (UINT)len) == (UINT)len && _lclose(out) == 0;
    return _lclose(lock) == 0 && ok;
}

TEST_F(ExclusiveLock, SerialisesUpdatesAcrossProcesses) {
    WriteHost(Host("counter"), "0");
    constexpr int kRounds = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        if (child == 0) {
            for (int i = 0; i < kRounds; ++i)
                if (!IncrementCounter())
                    _exit(1);
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A lost update would leave less; a lock on a replaced file would let two through.
    EXPECT_EQ(ReadHost(Host("counter")), std::to_string(2 * kRounds));
}

TEST_F(ExclusiveLock, IsReleasedByClose) {
    WriteHost(Host("f"), "x");
    HFILE first = _lopen("f", OF_READ | OF_SHARE_EXCLUSIVE);
    ASSERT_GE(first, 5);
    EXPECT_EQ(_lclose(first), 0);
    HFILE second = _lopen("f", OF_READ | OF_SHARE_EXCLUSIVE);
    EXPECT_GE(second, 5);
    _lclose(second);
    // Shared opens take no lock at all.
    HFILE a = _lopen("f", OF_READ | OF_SHARE_DENY_NONE);
    HFILE b = _lopen("f", OF_READ | OF_SHARE_EXCLUSIVE);
    EXPECT_GE(a, 5);
    EXPECT_GE(b, 5);
    _lclose(a);
    _lclose(b);
}

} // namespace
