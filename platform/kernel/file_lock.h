#pragma once

#include "kernel/unique_fd.h"

#include <string>

namespace platform::files {

// Takes an exclusive lock on `fd`, waiting a bounded time. After acquiring it, checks that
// `hostPath` still names the locked file; if another process replaced it meanwhile, reopens
// `hostPath` with `openFlags` (updating `fd`) and locks again. False on timeout or error.
bool LockExclusive(host::UniqueFd& fd, const std::string& hostPath, int openFlags);

} // namespace platform::files
