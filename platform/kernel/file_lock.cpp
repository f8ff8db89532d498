/*
 * Takes an exclusive flock without ever blocking in the call: it tries, pauses a few milliseconds
 * and tries again until a deadline. The limit and the optional waiter are process-wide settings,
 * read by the lock loop and its helpers. A lock counts only once the path is seen to name the
 * locked file still.
 */
#include "kernel/file_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace platform::files {
namespace {

constexpr int kPollMs = 5;

struct LockWait {
    std::chrono::milliseconds limit{10000};
    LockWaiter* waiter = nullptr;
};

LockWait& Wait() {
    static LockWait wait;
    return wait;
}

// Between two tries: the waiter's pause, or a plain sleep. False: give up.
bool Pause() {
    if (LockWaiter* waiter = Wait().waiter)
        return waiter->pause(kPollMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    return true;
}

// Tells the waiter that a wait began, and when it is over.
class WaitSpan {
public:
    WaitSpan() = default;
    WaitSpan(const WaitSpan&) = delete;
    WaitSpan& operator=(const WaitSpan&) = delete;
    ~WaitSpan() {
        if (waiter_)
            waiter_->end();
    }
    void start() {
        if (started_)
            return;
        started_ = true;
        // Kept for the destructor, so that end() reaches the waiter that got begin() even if
        // SetLockWaiter changes it during the wait.
        waiter_ = Wait().waiter;
        if (waiter_)
            waiter_->begin();
    }

private:
    bool started_ = false;
    LockWaiter* waiter_ = nullptr;
};

bool SameFile(int fd, const std::string& path) {
    struct stat a, b;
    // Inode numbers are unique only within one device, so both are compared. A path that is gone
    // also counts as a different file.
    return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

LockResult LockExclusive(host::UniqueFd& fd, const std::string& hostPath, int openFlags) {
    auto deadline = std::chrono::steady_clock::now() + Wait().limit;
    WaitSpan span;
    while (true) {
        if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            if (SameFile(fd.Get(), hostPath))
                return LockResult::Locked;
            // Replaced by rename while we waited: the lock guards a file nobody names now.
            host::UniqueFd fresh(::open(hostPath.c_str(), openFlags | O_CLOEXEC));
            if (!fresh.Valid())
                return LockResult::Failed;
            // The fresh descriptor holds no lock yet, so the loop tries again, still under the
            // first deadline.
            fd = std::move(fresh);
            continue;
        }
        // An interrupted try is treated like a held lock: it pauses and counts against the
        // deadline.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockResult::Failed;
        span.start();
        // Checked after a try, so a limit of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline)
            return LockResult::Busy;
        if (!Pause())
            return LockResult::GivenUp;
    }
}

void SetLockWaiter(LockWaiter* waiter) {
    Wait().waiter = waiter;
}

void SetLockWait(int ms) {
    Wait().limit = std::chrono::milliseconds(ms);
}

} // namespace platform::files
