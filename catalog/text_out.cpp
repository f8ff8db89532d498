/*
 * Turns CP932 and host texts into escaped UTF-8 and writes lines to the standard streams. Text
 * made only of plain bytes is copied as it is; other CP932 text is decoded into units, which one
 * routine escapes for the tab-separated lines and another for JSON. Writes to standard output are
 * not checked one by one, so a caller learns of a failure from OutputWritten after the last of
 * them.
 */
#include "text_out.h"

#include "kernel/codepage.h"
#include "kernel/host_text.h"

#include <array>
#include <cstdio>
#include <vector>

namespace catalog {
namespace {

// A decoded character, or (negative) a byte that is no character: -1 - byte.
using Unit = long;

// The upper bits go into the lead byte and six bits into each byte after it: U+3042 becomes E3 81
// 82. The value must be a valid code point, as nothing here checks it.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes UTF-8; every byte of a sequence that is not well formed stays a byte.
std::vector<Unit> DecodeUtf8(std::string_view s) {
    std::vector<Unit> units;
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        if (size_t n = platform::host::Utf8SequenceAt(s, i, cp)) {
            units.push_back(static_cast<Unit>(cp));
            i += n;
        } else {
            // The extra -1 keeps byte 0 apart from character 0: byte 00 becomes -1 and byte FF
            // becomes -256. Only one byte is skipped, so decoding resumes at the very next one.
            units.push_back(-1 - static_cast<Unit>(static_cast<unsigned char>(s[i])));
            ++i;
        }
    }
    return units;
}

bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Decodes CP932 character by character, so that one bad byte spoils nothing around it.
std::vector<Unit> DecodeCp932(std::string_view s) {
    // The whole text is converted at once when it can be; the slower walk below runs only after
    // that fails.
    if (auto whole = platform::codepage::Cp932ToUtf8(s))
        return DecodeUtf8(*whole);
    std::vector<Unit> units;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A lead byte takes the next byte along only if that can be a trail byte. In 82 0A the 82
        // stands alone as -131, and the line feed is still decoded as itself.
        size_t n = platform::codepage::IsLeadByte(b) && i + 1 < s.size() &&
                           IsTrailByte(static_cast<unsigned char>(s[i + 1]))
                       ? 2
                       : 1;
        auto utf8 = platform::codepage::Cp932ToUtf8(s.substr(i, n));
        std::vector<Unit> one = utf8 ? DecodeUtf8(*utf8) : std::vector<Unit>{};
        // Anything but exactly one character counts as a failure, and then both bytes of a pair
        // are kept as bytes.
        if (one.size() == 1 && one[0] >= 0) {
            units.push_back(one[0]);
        } else {
            for (size_t k = 0; k < n; ++k)
                units.push_back(-1 - static_cast<Unit>(static_cast<unsigned char>(s[i + k])));
        }
        i += n;
    }
    return units;
}

// Callers test for a negative unit first, since the cast would turn one into a huge code.
bool IsControl(Unit u) {
    return platform::host::IsControlCharacter(static_cast<char32_t>(u));
}

bool IsLayoutControl(Unit u) {
    return platform::host::IsLayoutControl(static_cast<char32_t>(u));
}

std::string Hex(const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void AppendShown(std::string& out, const std::vector<Unit>& units) {
    for (Unit u : units) {
        if (u < 0)
            out += Hex("\\x%02X", static_cast<unsigned>(-1 - u));
        else if (u == '\\')
            out += "\\\\";
        else if (IsControl(u))
            out += Hex("\\x%02X", static_cast<unsigned>(u));
        else if (IsLayoutControl(u)) {
            // Escaped as its UTF-8 bytes, not as the CP932 ones: U+202E comes out as \xE2\x80\xAE.
            std::string bytes;
            AppendUtf8(bytes, static_cast<char32_t>(u));
            for (char b : bytes)
                out += Hex("\\x%02X", static_cast<unsigned char>(b));
        } else
            AppendUtf8(out, static_cast<char32_t>(u));
    }
}

// Printable ASCII but the two signs that JSON and the tab-separated lines escape.
constexpr std::array<bool, 256> kPlainByte = [] {
    // Entries outside the loop stay false, so control characters and all bytes from 7F up take the
    // decoding path.
    std::array<bool, 256> plain{};
    for (int b = 0x20; b <= 0x7E; ++b)
        plain[b] = b != '\\' && b != '"';
    return plain;
}();

// Plain bytes mean the same in CP932 and UTF-8, which is why callers can copy such text
// unconverted. An empty text is plain.
bool IsPlain(std::string_view s) {
    for (char c : s)
        if (!kPlainByte[static_cast<unsigned char>(c)])
            return false;
    return true;
}

} // namespace

std::string ShowCp932(std::string_view cp932) {
    std::string out;
    AppendShownCp932(out, cp932);
    return out;
}

void AppendShownCp932(std::string& out, std::string_view cp932) {
    if (IsPlain(cp932))
        out += cp932;
    else
        AppendShown(out, DecodeCp932(cp932));
}

std::string ShowHost(std::string_view utf8) {
    return IsPlain(utf8) ? std::string(utf8) : platform::host::ShownText(utf8);
}

void AppendJsonCp932(std::string& out, std::string_view cp932) {
    out += '"';
    if (IsPlain(cp932)) {
        out += cp932;
    } else {
        for (Unit u : DecodeCp932(cp932)) {
            // The byte's value is lost here, unlike in AppendShown, which writes it in hex.
            if (u < 0)
                AppendUtf8(out, U'\uFFFD');
            else if (u == '"' || u == '\\')
                out += '\\', out += static_cast<char>(u);
            else if (IsControl(u) || IsLayoutControl(u))
                out += Hex("\\u%04X", static_cast<unsigned>(u));
            else
                AppendUtf8(out, static_cast<char32_t>(u));
        }
    }
    out += '"';
}

void Out(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Standard output is flushed first, so that earlier lines come before the message when both
// streams go to the same place. The line ends at its first null byte, whereas Out writes the full
// size.
void Err(const std::string& line) {
    std::fflush(stdout);
    std::fprintf(stderr, "dorvu: %s\n", line.c_str());
}

// The flush comes first because buffered text may fail only then; ferror also recalls a write that
// failed earlier.
bool OutputWritten() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

} // namespace catalog
