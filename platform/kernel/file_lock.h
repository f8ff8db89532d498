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
    GivenUp, // the waiter gave the wait up (a request to end the session)
    Failed,  // the host could not lock it at all (ENOLCK, EIO, ...) or it could not be reopened
};
LockResult LockExclusive(host::UniqueFd& fd, const std::string& hostPath, int openFlags);

// What a wait for a lock does: the window system hands one that keeps the screen drawn and
// shows the busy sign; without one the wait sleeps.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    // The lock is held elsewhere: a wait starts.
    virtual void begin() {}
    // Between two tries, for about `ms` milliseconds; false gives the wait up.
    virtual bool pause(int ms) = 0;
    // The wait is over, the lock taken or given up.
    virtual void end() {}
};
void SetLockWaiter(LockWaiter* waiter);
// How long a lock is waited for before it is given up (10 s unless set).
void SetLockWait(int ms);

} // namespace platform::files
