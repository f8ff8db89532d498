/*
 * Converts text between CP932 and UTF-8, UTF-16 or UTF-32 through iconv. Each direction has one
 * converter, opened on first use and then shared by its callers, so two threads must not use the
 * same one at once. The plain conversions pass the whole string and give nullopt on a failure,
 * while the marked and code point forms work in pieces, so that a bad piece costs only its own
 * substitute.
 */
#include "kernel/codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform::codepage {
namespace {

// An iconv conversion descriptor, closed on destruction.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(cd_);
    }
    // A copy would hold the same descriptor and close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; nullopt on any invalid or unconvertible sequence.
    std::optional<std::string> convert(const char* data, size_t size) {
        if (!valid())
            return std::nullopt;
        // Returns the descriptor to its initial shift state, since an earlier call that ended on
        // an error may have left it midway.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        char buffer[256];
        while (true) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            // With no input left, a null source makes iconv only reset, so empty input gives an
            // empty string and not nullopt.
            size_t rc = iconv(cd_, inLeft ? &in : nullptr, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc == static_cast<size_t>(-1)) {
                // The buffer is full, not the input wrong: iconv has moved in and inLeft past what
                // it converted, and the next pass carries on from there.
                if (errno == E2BIG)
                    continue;
                return std::nullopt;
            }
            if (inLeft == 0) {
                // Flush any shift state.
                dst = buffer;
                dstLeft = sizeof buffer;
                iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
                out.append(buffer, static_cast<size_t>(dst - buffer));
                return out;
            }
        }
    }

private:
    iconv_t cd_;
};

Converter& FromCp932ToUtf8() {
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter& FromUtf8ToCp932() {
    static Converter c("CP932", "UTF-8");
    return c;
}
Converter& FromUtf16ToCp932() {
    static Converter c("CP932", "UTF-16LE");
    return c;
}
// Naming the byte order keeps iconv from writing a byte-order mark, so a code point is exactly
// four bytes, as the size checks below expect.
Converter& FromCp932ToUtf32() {
    static Converter c("UTF-32LE", "CP932");
    return c;
}
Converter& FromUtf32ToCp932() {
    static Converter c("CP932", "UTF-32LE");
    return c;
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

std::optional<char32_t> DecodeOne(const char* p, size_t n) {
    auto utf32 = FromCp932ToUtf32().convert(p, n);
    // Exactly one code point must come out. For 82 A0 the bytes are 42 30 00 00, which the shifts
    // join into 0x3042.
    if (!utf32 || utf32->size() != 4)
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(utf32->data());
    return static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (u[3] << 24));
}

// Where the run of double-byte characters (lead and trail) that starts at i ends.
size_t DoubleByteRunEnd(std::string_view s, size_t i) {
    while (i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) &&
           IsTrailByte(static_cast<unsigned char>(s[i + 1])))
        i += 2;
    return i;
}

// Appends the code points of a run of double-byte characters: the whole run through the
// converter at once, or one by one when one of them has no code point.
void DecodeDoubleBytes(std::string_view run, char32_t placeholder, std::u32string& out) {
    auto utf32 = FromCp932ToUtf32().convert(run.data(), run.size());
    // Two bytes in should give four bytes out, so a run of 6 must give 12. Any other size takes
    // the loop below, which keeps one entry per pair.
    if (utf32 && utf32->size() == run.size() * 2) {
        const auto* u = reinterpret_cast<const unsigned char*>(utf32->data());
        for (size_t k = 0; k < utf32->size(); k += 4)
            out.push_back(static_cast<char32_t>(u[k] | (u[k + 1] << 8) | (u[k + 2] << 16) |
                                                (u[k + 3] << 24)));
        return;
    }
    for (size_t k = 0; k < run.size(); k += 2) {
        auto c = DecodeOne(run.data() + k, 2);
        out.push_back(c ? *c : placeholder);
    }
}

bool IsWideOutsideCp932(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    if (IsPrintableAscii(cp932))
        return std::string(cp932);
    return FromCp932ToUtf8().convert(cp932.data(), cp932.size());
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    if (IsPrintableAscii(utf8))
        return std::string(utf8);
    return FromUtf8ToCp932().convert(utf8.data(), utf8.size());
}

std::string Utf8ToCp932Marked(std::string_view utf8, char mark) {
    if (IsPrintableAscii(utf8))
        return std::string(utf8);
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        n = std::min(n, utf8.size() - i);
        std::optional<std::string> one = FromUtf8ToCp932().convert(utf8.data() + i, n);
        if (one && !one->empty()) {
            out += *one;
            i += n;
        } else {
            // A character CP932 does not hold, or a broken sequence: one mark for
            // the lead byte and the continuation bytes that follow it.
            out += mark;
            size_t k = 1;
            // Stops at the first byte that is no continuation, so E3 41 42 gives one mark, then A
            // and B on their own.
            while (k < n && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80)
                ++k;
            i += k;
        }
    }
    return out;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (char16_t c : utf16) {
        // Low byte first whatever the host's order, to match UTF-16LE: 0x3042 becomes 42 30.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return FromUtf16ToCp932().convert(bytes.data(), bytes.size());
}

std::u32string Cp932ToCodepoints(std::string_view cp932, char32_t placeholder) {
    std::u32string out;
    out.reserve(cp932.size());
    size_t i = 0;
    while (i < cp932.size()) {
        auto b = static_cast<unsigned char>(cp932[i]);
        if (b < 0x20 || b == 0x7F) {
            out.push_back(placeholder);
            ++i;
        } else if (b < 0x80) {
            out.push_back(b);
            ++i;
        } else if (IsLeadByte(b)) {
            size_t end = DoubleByteRunEnd(cp932, i);
            // A lead byte without a valid trail byte: it alone is replaced and the next byte is
            // judged by itself, so 81 20 gives the placeholder and a space.
            if (end == i) {
                out.push_back(placeholder);
                ++i;
            } else {
                DecodeDoubleBytes(cp932.substr(i, end - i), placeholder, out);
                i = end;
            }
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Half-width katakana keep the same order in both sets: B1 is 16 past A1, which gives
            // 0xFF71.
            out.push_back(0xFF61 + (b - 0xA1));
            ++i;
        } else {
            // What remains is 80, A0 and FD to FF.
            out.push_back(placeholder);
            ++i;
        }
    }
    return out;
}

int CharWidthCells(char32_t codepoint) {
    if (codepoint < 0x80)
        return 1;
    if (codepoint >= 0xFF61 && codepoint <= 0xFF9F)
        return 1;
    char bytes[4];
    for (int k = 0; k < 4; ++k)
        bytes[k] = static_cast<char>((codepoint >> (8 * k)) & 0xFF);
    // The CP932 byte count is the width: U+3042 takes two bytes, so 2 cells. A character CP932
    // lacks, such as U+1F600, falls to the range table, which gives 2 as well.
    if (auto cp = FromUtf32ToCp932().convert(bytes, 4))
        return cp->size() == 2 ? 2 : 1;
    return IsWideOutsideCp932(codepoint) ? 2 : 1;
}

} // namespace platform::codepage
