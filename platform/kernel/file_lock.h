#pragma once

#include "kernel/unique_fd.h"

#include <string>

namespace platform::files {

// Takes an exclusive lock on `fd`, waiting a bounded time (see SetLockWait). After acquiring it,
// checks that `hostPath` still names the locked file; if another process replaced it meanwhile,
// reopens `hostPath` with `openFlags` (updating `fd`) and locks again.
enum class LockResult {
    Locked,
    Busy,    // another holder kept it for the whole wait
    GivenUp, // the wait hook gave the wait up (a request to end the session)
    Failed,  // the host could not lock it at all (ENOLCK, EIO, ...) or it could not be reopened
};
LockResult LockExclusive(host::UniqueFd& fd, const std::string& hostPath, int openFlags);

// Runs while a lock is waited for, between two tries, for about `ms` milliseconds; false
// gives the wait up. The window system sets one that keeps the screen drawn; without one
// the wait sleeps.
using LockWaitHook = bool (*)(int ms);
void SetLockWaitHook(LockWaitHook hook);
// How long a lock is waited for before it is given up (10 s unless set).
void SetLockWait(int ms);

} // namespace platform::files
