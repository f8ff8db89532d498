/*
 * Keeps one text for the whole process and serves it as both CF_TEXT and CF_OEMTEXT, with no
 * conversion between them. Setting data also passes the text to the host clipboard through the
 * active display, and getting data first takes over whatever text the host offers. Both need
 * OpenClipboard first, while SetClipboardText and ClipboardText reach the stored text directly.
 */
#include "display/display.h"
#include "user/hooks.h"
#include "user/input.h"

#include <cstring>

namespace {

struct Clipboard {
    HWND owner = 0;
    bool open = false;
    std::string text;   // CF_TEXT, CP932
    HGLOBAL handed = 0; // the copy given out by GetClipboardData
};

Clipboard& C() {
    static Clipboard c;
    return c;
}

const platform::user::ResetRegistration reset{[] {
    // The handle must be freed before the struct is overwritten, or the block would leak.
    if (C().handed)
        GlobalFree(C().handed);
    C() = Clipboard{};
}};

} // namespace

namespace platform::user {

void SetClipboardText(const std::string& cp932) {
    C().text = cp932;
}
std::string ClipboardText() {
    return C().text;
}

} // namespace platform::user

extern "C" {

BOOL WINAPI OpenClipboard(HWND hWnd) {
    if (C().open)
        return FALSE;
    C().open = true;
    C().owner = hWnd;
    return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
    bool was = C().open;
    C().open = false;
    return was;
}

BOOL WINAPI EmptyClipboard(void) {
    if (!C().open)
        return FALSE;
    C().text.clear();
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    if (!C().open || (uFormat != CF_TEXT && uFormat != CF_OEMTEXT) || !hMem)
        return 0;
    const char* p = static_cast<const char*>(GlobalLock(hMem));
    if (!p)
        return 0;
    DWORD size = GlobalSize(hMem);
    // The block's size bounds the search, so text without a terminator is not read past its end.
    C().text.assign(p, strnlen(p, size));
    GlobalUnlock(hMem);
    platform::display::ActiveDisplay().setHostClipboardText(C().text);
    GlobalFree(hMem); // the clipboard owns the block now
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
    if (!C().open || (uFormat != CF_TEXT && uFormat != CF_OEMTEXT))
        return 0;
    if (auto host = platform::display::ActiveDisplay().hostClipboardText())
        C().text = *host;
    // At most one copy is out at a time: the block from an earlier call dies here, so callers must
    // neither free it nor keep it across calls.
    if (C().handed)
        GlobalFree(C().handed);
    C().handed = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(C().text.size() + 1));
    if (!C().handed)
        return 0;
    char* p = static_cast<char*>(GlobalLock(C().handed));
    std::memcpy(p, C().text.c_str(), C().text.size() + 1);
    GlobalUnlock(C().handed);
    return C().handed;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    return (format == CF_TEXT || format == CF_OEMTEXT) && !C().text.empty();
}

} // extern "C"
