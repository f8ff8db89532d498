#pragma once

// Conversions between the platform's inner text (CP932 bytes) and the host's encodings, by
// tables of CP932's characters (cp932_table.h) that convert as the host's iconv does.

#include <optional>
#include <string>
#include <string_view>

namespace platform::codepage {

// Printable ASCII is the same in CP932 and UTF-8, so most names need no converter.
inline bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Appends one code point as UTF-8; invalid code points become U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);

// nullopt when the input is not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
// nullopt when the input is not valid UTF-8 or CP932 cannot hold one of its characters.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// The same, never failing: each character CP932 cannot hold, and each byte that is not
// UTF-8, becomes `mark`.
std::string Utf8ToCp932Marked(std::string_view utf8, char mark);
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);

// One code point per character; control bytes (< 0x20, 0x7F) and invalid bytes or sequences
// become `placeholder`. Never fails.
std::u32string Cp932ToCodepoints(std::string_view cp932, char32_t placeholder);

// CP932 lead bytes: 0x81-0x9F and 0xE0-0xFC.
inline bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// 2 for a full-width (double-byte) character, 1 otherwise.
int CharWidthCells(char32_t codepoint);

} // namespace platform::codepage
