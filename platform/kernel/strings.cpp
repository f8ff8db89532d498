// lstr* functions and DBCS character stepping.

#include <windows.h>

#include "kernel/codepage.h"

#include <cstring>

namespace {

bool IsLead(char c) {
    return platform::codepage::IsLeadByte(static_cast<unsigned char>(c));
}

unsigned char FoldAscii(unsigned char c) {
    // Folding to lower case also decides the order: '_' (0x5F) sorts before the letters here, but
    // after 'A' to 'Z' when case counts.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Compares character by character; a double-byte character is one unit and is never folded.
int CompareCp932(LPCSTR a, LPCSTR b, bool ignoreCase) {
    // Null is read as an empty string, so it equals "" and sorts before other text.
    const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (true) {
        // A lead byte right before the terminator counts as a single byte; a step of two would
        // jump over the terminator.
        bool dp = platform::codepage::IsLeadByte(*p) && p[1] != 0;
        bool dq = platform::codepage::IsLeadByte(*q) && q[1] != 0;
        // A single byte c weighs c << 8, a double-byte character lead << 8 | trail.
        unsigned kp = dp ? (*p << 8 | p[1]) : (ignoreCase ? FoldAscii(*p) : *p) << 8;
        unsigned kq = dq ? (*q << 8 | q[1]) : (ignoreCase ? FoldAscii(*q) : *q) << 8;
        if (kp != kq)
            return kp < kq ? -1 : 1;
        // Equal keys mean equal widths, because a double-byte key has a non-zero low byte and a
        // single-byte key does not. Both strings therefore end together, and testing *p is enough.
        if (*p == 0)
            return 0;
        p += dp ? 2 : 1;
        q += dq ? 2 : 1;
    }
}

} // namespace

extern "C" {

LPSTR WINAPI lstrcpy(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1)
        return nullptr;
    if (!lpString2)
        lpString2 = "";
    std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

LPSTR WINAPI lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
    if (!lpString1 || iMaxLength <= 0)
        return lpString1;
    if (!lpString2)
        lpString2 = "";
    // At most iMaxLength - 1 bytes, never half of a double-byte character.
    int n = 0;
    // With iMaxLength 4 and two double-byte characters, the first brings n to 2 and the second
    // would need 4 of the 3 bytes, so the copy ends after one character.
    while (n < iMaxLength - 1 && lpString2[n]) {
        int width = IsLead(lpString2[n]) && lpString2[n + 1] ? 2 : 1;
        if (n + width > iMaxLength - 1)
            break;
        n += width;
    }
    std::memmove(lpString1, lpString2, static_cast<size_t>(n));
    lpString1[n] = '\0';
    return lpString1;
}

LPSTR WINAPI lstrcat(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1)
        return nullptr;
    if (!lpString2)
        lpString2 = "";
    size_t len = std::strlen(lpString1);
    // Both lengths are measured before a byte moves, and memmove allows overlap, so a string can
    // be appended to itself if the buffer has room.
    std::memmove(lpString1 + len, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

int WINAPI lstrlen(LPCSTR lpString) {
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

int WINAPI lstrcmp(LPCSTR lpString1, LPCSTR lpString2) {
    return CompareCp932(lpString1, lpString2, false);
}

int WINAPI lstrcmpi(LPCSTR lpString1, LPCSTR lpString2) {
    return CompareCp932(lpString1, lpString2, true);
}

LPSTR WINAPI AnsiNext(LPCSTR lpCurrentChar) {
    if (!lpCurrentChar)
        return nullptr;
    // Stays on the terminator instead of passing it; AnsiPrev relies on this to notice the end of
    // the text.
    if (*lpCurrentChar == '\0')
        return const_cast<LPSTR>(lpCurrentChar);
    if (IsLead(*lpCurrentChar) && lpCurrentChar[1] != '\0')
        return const_cast<LPSTR>(lpCurrentChar + 2);
    return const_cast<LPSTR>(lpCurrentChar + 1);
}

LPSTR WINAPI AnsiPrev(LPCSTR lpStart, LPCSTR lpCurrentChar) {
    if (!lpStart || !lpCurrentChar || lpCurrentChar <= lpStart)
        return const_cast<LPSTR>(lpStart);
    // Only a scan from the start tells a lead byte from a trail byte.
    LPCSTR p = lpStart;
    while (true) {
        LPCSTR next = AnsiNext(p);
        // p is the last character that starts before lpCurrentChar. If lpCurrentChar points at a
        // trail byte, next passes it and the start of that same character is returned. next == p
        // means that the text ended first.
        if (next >= lpCurrentChar || next == p)
            return const_cast<LPSTR>(p);
        p = next;
    }
}

} // extern "C"
