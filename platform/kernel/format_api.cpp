// wsprintf and its forms; all go through one formatter.

#include <windows.h>

#include "kernel/format.h"

extern "C" {

// There is no size to check against, so the caller's buffer must have room for up to kMaxOutput
// bytes, terminator included.
int WINAPI wvsprintf(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
    return platform::format::FormatWindows(lpOut, platform::format::kMaxOutput, lpFmt, arglist);
}

int FAR wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    int n = wvsprintf(lpOut, lpFmt, args);
    va_end(args);
    return n;
}

int WINAPI wvnsprintf(LPSTR lpOut, int cbOut, LPCSTR lpFmt, va_list arglist) {
    // Must be tested before the cast: -1 would turn into a huge size and pass as a full-length
    // buffer.
    if (cbOut <= 0)
        return 0;
    return platform::format::FormatWindows(lpOut, static_cast<size_t>(cbOut), lpFmt, arglist);
}

int FAR wnsprintf(LPSTR lpOut, int cbOut, LPCSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    int n = wvnsprintf(lpOut, cbOut, lpFmt, args);
    va_end(args);
    return n;
}

} // extern "C"
