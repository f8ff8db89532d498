/*
 * Expands a printf-like format into a string and copies what fits into the caller's buffer.
 * FormatWindows parses each % sequence into a Spec; the integer and string helpers fetch their
 * argument, build the text and let Pad bring it to the width. All conversions read from one
 * argument list in format order, so a wrong type in the format also upsets the arguments after it.
 * The text may overrun the size by its last conversion and is cut at the end.
 */
#include "kernel/format.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace platform::format {
namespace {

struct Spec {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    size_t width = 0;
    // Absent differs from zero: %s prints the whole string, %.0s none of it.
    std::optional<size_t> precision;
    bool isLong = false;
    char type = 0;
};

size_t ReadNumber(const char*& p) {
    size_t n = 0;
    while (*p >= '0' && *p <= '9') {
        // The clamp prevents overflow and huge padding: "99999" goes 9, 99, 999, 1024, 1024.
        // Without digits the result is 0, so "%.d" has precision 0.
        n = std::min<size_t>(n * 10 + static_cast<size_t>(*p - '0'), kMaxOutput);
        ++p;
    }
    return n;
}

// Length of at most `limit` bytes of s, never ending inside a double-byte character.
size_t WholeCharacters(const char* s, size_t limit) {
    size_t n = 0;
    while (s[n] != '\0') {
        // A lead byte right before the terminator counts as one byte, so the scan cannot step over
        // the end. With a limit of 3, two double-byte characters give 2.
        size_t w = codepage::IsLeadByte(static_cast<unsigned char>(s[n])) && s[n + 1] ? 2 : 1;
        if (n + w > limit)
            break;
        n += w;
    }
    return n;
}

std::string Digits(uint32_t value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // The body runs at least once, so that 0 yields "0".
    do {
        s.push_back(set[value % base]);
        value /= base;
    } while (value);
    std::reverse(s.begin(), s.end());
    return s;
}

// Left alignment wins over zero fill. Zeros go between prefix and digits: -42 in width 6 becomes
// "-00042".
void Pad(std::string& out, const Spec& spec, std::string_view prefix, std::string_view body) {
    size_t length = prefix.size() + body.size();
    size_t fill = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        out.append(prefix).append(body).append(fill, ' ');
    } else if (spec.zero) {
        out.append(prefix).append(fill, '0').append(body);
    } else {
        out.append(fill, ' ').append(prefix).append(body);
    }
}

void FormatInteger(std::string& out, const Spec& spec, va_list& args) {
    // Without 'l' the argument is an int; with it a LONG (int32). Both are 32 bits here.
    int32_t raw = spec.isLong ? va_arg(args, int32_t) : va_arg(args, int);
    std::string prefix;
    std::string body;
    switch (spec.type) {
        case 'd':
        case 'i': {
            // Negating as unsigned also works for the lowest value, -2147483648, whose magnitude
            // does not fit an int32_t.
            uint32_t magnitude =
                raw < 0 ? 0u - static_cast<uint32_t>(raw) : static_cast<uint32_t>(raw);
            if (raw < 0)
                prefix = "-";
            body = Digits(magnitude, 10, false);
            break;
        }
        case 'u':
            body = Digits(static_cast<uint32_t>(raw), 10, false);
            break;
        default: // x, X
            body = Digits(static_cast<uint32_t>(raw), 16, spec.type == 'X');
            if (spec.alternate)
                prefix = spec.type == 'X' ? "0X" : "0x";
            break;
    }
    Spec padding = spec;
    if (spec.precision) {
        if (body.size() < *spec.precision)
            body.insert(0, *spec.precision - body.size(), '0');
        // A precision turns zero fill off: "%08.3d" with 5 gives five spaces and "005".
        padding.zero = false;
    }
    Pad(out, padding, prefix, body);
}

void FormatString(std::string& out, const Spec& spec, va_list& args) {
    const char* s = va_arg(args, const char*);
    if (!s)
        s = "(null)";
    size_t limit = spec.precision ? *spec.precision : kMaxOutput;
    Spec padding = spec;
    padding.zero = false;
    Pad(out, padding, "", std::string_view(s, WholeCharacters(s, limit)));
}

} // namespace

int FormatWindows(char* out, size_t size, const char* fmt, va_list args) {
    if (!out || size == 0)
        return 0;
    size = std::min(size, kMaxOutput);
    if (!fmt)
        fmt = "";
    std::string text;
    va_list ap;
    // The helpers take the list by reference. Where va_list is an array type, the parameter has
    // decayed to a pointer and could not be bound, but this local copy can.
    va_copy(ap, args);
    const char* p = fmt;
    while (*p && text.size() < size) {
        if (*p != '%') {
            text.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            text.push_back(*p++);
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. In "%05d" the 0 is taken here, which leaves 5 as
        // the width.
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '#')
                spec.alternate = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        spec.width = ReadNumber(p);
        if (*p == '.') {
            ++p;
            spec.precision = ReadNumber(p);
        }
        if (*p == 'l' || *p == 'L') {
            spec.isLong = true;
            ++p;
        }
        spec.type = *p;
        switch (spec.type) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
                FormatInteger(text, spec, ap);
                break;
            case 'c': {
                char c = static_cast<char>(va_arg(ap, int));
                Spec padding = spec;
                padding.zero = false;
                // A zero character adds only padding, since a terminator inside the text would cut
                // off everything after it.
                Pad(text, padding, "", c ? std::string_view(&c, 1) : std::string_view());
                break;
            }
            case 's':
                FormatString(text, spec, ap);
                break;
            case '\0':
                // Skips the ++p below, which would step past the terminator; the outer loop then
                // ends.
                continue; // a lone '%' at the end
            default:
                // No argument is fetched here, so later conversions still find theirs.
                text.push_back(spec.type); // unknown type: the character itself
                break;
        }
        ++p;
    }
    va_end(ap);
    text.push_back('\0');
    // Keeps one byte for the terminator: size 5 stores at most 4 bytes, size 1 none.
    size_t n = WholeCharacters(text.c_str(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

} // namespace platform::format
