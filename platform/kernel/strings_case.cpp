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

// Converts to the terminator: the common case, kept tight (OpenFile upper-cases every path).
void ConvertString(LPSTR s, Case to) {
    const char from = to == Case::Upper ? 'a' : 'A';
    const char shift = to == Case::Upper ? 'A' - 'a' : 'a' - 'A';
    for (; *s; ++s) {
        const auto b = static_cast<unsigned char>(*s);
        if (b < 0x80) {
            if (static_cast<unsigned char>(b - from) < 26)
                *s = static_cast<char>(b + shift);
        } else if (platform::codepage::IsLeadByte(b)) {
            if (!s[1])
                break;
            ++s;
        }
    }
}

// Converts `length` bytes; a double-byte character that does not end inside them stays.
UINT ConvertBuffer(LPSTR s, UINT length, Case to) {
    UINT i = 0;
    while (i < length) {
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(s[i]))) {
            if (i + 1 >= length)
                break;
            i += 2;
            continue;
        }
        s[i] = Convert(s[i], to);
        ++i;
    }
    return length;
}

// A value below 0x10000 is one character rather than a pointer.
bool IsCharacterArgument(LPSTR s) {
    return (reinterpret_cast<uintptr_t>(s) >> 16) == 0;
}

LPSTR ConvertArgument(LPSTR s, Case to) {
    if (IsCharacterArgument(s)) {
        auto c = static_cast<char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
        return reinterpret_cast<LPSTR>(
            static_cast<uintptr_t>(static_cast<unsigned char>(Convert(c, to))));
    }
    ConvertString(s, to);
    return s;
}

} // namespace

extern "C" {

LPSTR WINAPI AnsiUpper(LPSTR lpString) {
    return ConvertArgument(lpString, Case::Upper);
}

LPSTR WINAPI AnsiLower(LPSTR lpString) {
    return ConvertArgument(lpString, Case::Lower);
}

UINT WINAPI AnsiUpperBuff(LPSTR lpString, UINT uLength) {
    if (!lpString)
        return 0;
    return ConvertBuffer(lpString, uLength, Case::Upper);
}

UINT WINAPI AnsiLowerBuff(LPSTR lpString, UINT uLength) {
    if (!lpString)
        return 0;
    return ConvertBuffer(lpString, uLength, Case::Lower);
}

} // extern "C"
