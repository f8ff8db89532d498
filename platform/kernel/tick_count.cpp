// Milliseconds from the host's monotonic clock (time since the host started), wrapping at 2^32.

#include <windows.h>

#include <chrono>

namespace {
DWORD MonotonicMilliseconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
} // namespace

extern "C" {
DWORD WINAPI GetTickCount(void) {
    return MonotonicMilliseconds();
}
DWORD WINAPI GetCurrentTime(void) {
    return MonotonicMilliseconds();
}
}
