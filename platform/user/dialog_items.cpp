// Reaching a dialog's controls by id: texts, numbers, check marks, and the
// dialog's units.

#include "user/dialog.h"

#include <cstdio>
#include <cstring>

using namespace platform::user;

namespace {

// Reads a 16-bit number as GetDlgItemInt does: blanks, a sign when signed,
// digits, blanks; nothing else may follow.
bool ParseDialogInt(const char* s, bool isSigned, long& value) {
    // Writes value just on success, so the caller's variable is untouched when the text is
    // refused.
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (isSigned && *s == '-') {
        negative = true;
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    long v = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s - '0');
        // Checked after each digit, so v stays below 655360 however long the digit string is and
        // cannot overflow.
        if (v > 65535)
            return false;
        ++s;
    }
    while (*s == ' ' || *s == '\t')
        ++s;
    if (*s)
        return false;
    if (negative)
        v = -v;
    // "40000" passes as unsigned but fails as signed, while "-32768" is the lowest signed value
    // accepted.
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535)
        return false;
    value = v;
    return true;
}

} // namespace

extern "C" {

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* w = Find(hDlg);
    if (!w)
        return 0;
    // Ids are compared as 16-bit values, so a search for -1 looks for 65535. Direct children are
    // searched in list order and the first match wins.
    WORD id = static_cast<WORD>(nIDDlgItem);
    for (HWND c : w->children)
        if (Window* child = Find(c); child && child->isChild() && child->id == id)
            return c;
    return 0;
}

void WINAPI SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    if (HWND c = GetDlgItem(hDlg, nIDDlgItem))
        SetWindowText(c, lpString ? lpString : "");
}

int WINAPI GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    if (!c) {
        // Leaves an empty string rather than old buffer contents when there is no such control.
        lpString[0] = '\0';
        return 0;
    }
    return GetWindowText(c, lpString, nMaxCount);
}

void WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    char text[16];
    // Only the low 16 bits count: 0xFFFF is written as "-1" when signed and "65535" when not.
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<short>(uValue)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(uValue)));
    SetDlgItemText(hDlg, nIDDlgItem, text);
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    // Cleared first, so the early returns below report failure; this flag is what tells a real 0
    // from an error.
    if (lpTranslated)
        *lpTranslated = FALSE;
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    if (!c)
        return 0;
    char text[64];
    // A text that does not fit is refused, since its cut-off beginning could pass for a valid
    // number.
    if (GetWindowTextLength(c) >= static_cast<int>(sizeof text))
        return 0;
    GetWindowText(c, text, sizeof text);
    long value = 0;
    if (!ParseDialogInt(text, bSigned != FALSE, value))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT WINAPI SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                  LPARAM lParam) {
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    return c ? SendMessage(c, Msg, wParam, lParam) : 0;
}

void WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Both ends of the range are included. Ids without a control are passed over, as
    // SendDlgItemMessage does nothing for them.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        SendDlgItemMessage(hDlg, id, BM_SETCHECK, id == nIDCheckButton ? 1 : 0, 0);
}

void WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    SendDlgItemMessage(hDlg, nIDButton, BM_SETCHECK, static_cast<WPARAM>(uCheck), 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* w = Find(hWnd);
    // The id of a window that is not a child is not a control id, so 0 is returned for it.
    return w && w->isChild() ? w->id : 0;
}

void WINAPI MapDialogRect(HWND, LPRECT lpRect) {
    // Base units 8 x 16: a horizontal unit is 8/4 pixels, a vertical one 16/8.
    if (!lpRect)
        return;
    lpRect->left *= 2;
    lpRect->right *= 2;
    lpRect->top *= 2;
    lpRect->bottom *= 2;
}

DWORD WINAPI GetDialogBaseUnits(void) {
    // Width in the low word, height in the high word. Programs divide by 4 and 8 to get pixels per
    // unit, which gives the factor 2 used in MapDialogRect.
    return MAKELONG(8, 16);
}

} // extern "C"
