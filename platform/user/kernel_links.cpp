// The kernel knows nothing of windows, painting or input: what it must do for them it is
// handed here, when the window system starts.

#include "user/hooks.h"
#include "user/message_queue.h"

#include "kernel/dos_names.h"
#include "kernel/file_lock.h"

namespace platform::user {

void ConnectKernel() {
    // A wait for a locked file keeps the screen alive.
    files::SetLockWaiter(&ScreenKeepingLockWaiter());
    // The user may have seen a listed directory change: the listing is no longer trusted.
    SetInputTakenHook(dos::EndListingTrust);
}

} // namespace platform::user
