/*
 * Turns a byte string into escaped text, one UTF-8 sequence at a time. ShownText asks
 * Utf8SequenceAt for the length and code point at its position; length 0 escapes one byte and
 * moves on by one, so damaged input still reaches the end.
 */
#include "kernel/host_text.h"

#include <cstdio>

namespace platform::host {
namespace {

void AppendByte(std::string& out, unsigned char b) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
    out += buffer;
}

} // namespace

std::string ShownText(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        size_t n = Utf8SequenceAt(utf8, i, cp);
        if (n == 0) {
            AppendByte(out, static_cast<unsigned char>(utf8[i++]));
            continue;
        }
        // Doubling the backslash keeps a literal "\x41" in the input distinct from an escape. A
        // control character is escaped by code point, not by stored bytes: U+0085, stored as C2
        // 85, becomes "\x85". The cast loses nothing, since these codes end at 0x9F.
        if (cp == '\\')
            out += "\\\\";
        else if (IsControlCharacter(cp))
            AppendByte(out, static_cast<unsigned char>(cp));
        else if (IsLayoutControl(cp))
            for (size_t k = 0; k < n; ++k)
                AppendByte(out, static_cast<unsigned char>(utf8[i + k]));
        else
            out.append(utf8.substr(i, n));
        i += n;
    }
    return out;
}

size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so neither
    // counts as a lead byte.
    size_t n = b < 0x80                 ? 1
               : b >= 0xC2 && b <= 0xDF ? 2
               : b >= 0xE0 && b <= 0xEF ? 3
               : b >= 0xF0 && b <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The bit patterns alone admit overlong forms, such as E0 80 80 for 0, and surrogates, so the
    // decoded value is checked too.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool IsControlCharacter(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

bool IsLayoutControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

} // namespace platform::host
