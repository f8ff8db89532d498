// AnsiUpper/AnsiLower: single-byte ASCII letters only; double-byte characters pass untouched.

#include <windows.h>

#include "kernel/codepage.h"

#include <cstdint>

namespace {

enum class Case { Upper, Lower };

char Convert(char c, Case to) {
    if (to == Case::Upper && c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (to == Case::Lower && c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return c;
}

// Converts up to `length` bytes (or to the terminator when `bounded` is false).
UINT ConvertBuffer(LPSTR s, UINT length, bool bounded, Case to) {
    UINT i = 0;
    while (bounded ? i < length : s[i] != '\0') {
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(s[i]))) {
            if (bounded ? i + 1 >= length : s[i + 1] == '\0')
                break;
            i += 2;
            continue;
        }
        s[i] = Convert(s[i], to);
        ++i;
    }
    return bounded ? length : i;
}

// A value below 0x10000 is one character rather than a pointer.
bool IsCharacterArgument(LPSTR s) {
    return (reinterpret_cast<uintptr_t>(s) >> 16) == 0;
}

LPSTR ConvertString(LPSTR s, Case to) {
    if (IsCharacterArgument(s)) {
        auto c = static_cast<char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
        return reinterpret_cast<LPSTR>(
            static_cast<uintptr_t>(static_cast<unsigned char>(Convert(c, to))));
    }
    ConvertBuffer(s, 0, false, to);
    return s;
}

} // namespace

extern "C" {

LPSTR WINAPI AnsiUpper(LPSTR lpString) {
    return ConvertString(lpString, Case::Upper);
}

LPSTR WINAPI AnsiLower(LPSTR lpString) {
    return ConvertString(lpString, Case::Lower);
}

UINT WINAPI AnsiUpperBuff(LPSTR lpString, UINT uLength) {
    if (!lpString)
        return 0;
    return ConvertBuffer(lpString, uLength, true, Case::Upper);
}

UINT WINAPI AnsiLowerBuff(LPSTR lpString, UINT uLength) {
    if (!lpString)
        return 0;
    return ConvertBuffer(lpString, uLength, true, Case::Lower);
}

} // extern "C"
