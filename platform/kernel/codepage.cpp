/*
 * Converts text between CP932 and UTF-8, UTF-16 or plain code points, one character at a time and
 * with no state kept between calls. Code points are the common ground: the decoders turn bytes
 * into them, and AppendCp932 and AppendUtf8 write them out again. The strict converters return
 * nullopt at the first character that fails, while Utf8ToCp932Marked and Cp932ToCodepoints put in
 * a substitute and go on. CharWidthCells uses the same table lookup, taking a character's CP932
 * length as its width.
 */
#include "kernel/codepage.h"

#include "kernel/cp932_table.h"

#include <algorithm>
#include <bit>

namespace platform::codepage {
namespace {

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The code point of a byte that is no lead byte.
std::optional<char32_t> DecodeByte(unsigned char b) {
    char16_t c = cp932::kSingleBytes[b];
    // The table's 0 means "no character", so byte 0, which really is U+0000, has to be let through
    // by name.
    if (c == 0 && b != 0)
        return std::nullopt;
    return c;
}

// The code point of a lead byte and the byte after it.
std::optional<char32_t> DecodePair(unsigned char lead, unsigned char trail) {
    if (!IsTrailByte(trail))
        return std::nullopt;
    // The lead must have passed IsLeadByte, or the row falls outside the table. For 0x82 0xA0 the
    // row is 1 and the column 0x60, so the index is 1 * 189 + 96 = 285.
    int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    char16_t c = cp932::kPairs[row * cp932::kTrailCount + (trail - cp932::kTrailFirst)];
    if (c == 0)
        return std::nullopt;
    return c;
}

// Appends the CP932 form of a code point: false when CP932 has none. A tag character
// appends nothing.
bool AppendCp932(std::string& out, char32_t c) {
    // This must come before the block lookup, whose index c >> 8 fits 256 entries only up to
    // U+FFFF. A tag character returns true with out unchanged.
    if (c > 0xFFFF)
        return c >= cp932::kTagFirst && c <= cp932::kTagLast;
    const cp932::FormBlock& block = cp932::kFormBlocks[cp932::kFromBmpBlock[c >> 8]];
    std::uint32_t word = block.has[(c >> 5) & 7];
    std::uint32_t bit = 1u << (c & 31);
    if (!(word & bit))
        return false;
    // The set bits below this one count the forms that precede it within the word. U+3042 is bit 2
    // of word 2 in block 0x30, so its index is before[2] plus the set bits among bits 0 and 1.
    std::uint16_t form =
        cp932::kForms[block.before[(c >> 5) & 7] + std::popcount(word & (bit - 1))];
    if (form > 0xFF)
        out.push_back(static_cast<char>(form >> 8));
    out.push_back(static_cast<char>(form & 0xFF));
    return true;
}

// The code point of the UTF-8 sequence at the start of s and its length: nothing when it is
// cut short or not well formed (a stray continuation byte, an overlong form, a surrogate,
// beyond U+10FFFF).
struct Utf8Char {
    char32_t codepoint;
    size_t size;
};
std::optional<Utf8Char> ReadUtf8(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80)
        return Utf8Char{lead, 1};
    size_t size;
    char32_t c, least;
    // Leads 0xC0 and 0xC1 could start only overlong forms, and those from 0xF5 up only values
    // beyond U+10FFFF. `least` is the smallest code point that needs this length: E0 80 80 decodes
    // to 0, below 0x800, and is refused.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() < size)
        return std::nullopt;
    for (size_t k = 1; k < size; ++k) {
        auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{c, size};
}

// Ranges counted as two cells wide, asked only about characters that have no CP932 form.
bool IsWideOutsideCp932(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so U+FFFD takes the ordinary three-byte branch.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    if (IsPrintableAscii(cp932))
        return std::string(cp932);
    std::string out;
    // Two bytes of a pair mostly become three in UTF-8. It is only an estimate: a half-width
    // katakana byte alone becomes three, and the string then grows.
    out.reserve(cp932.size() * 3 / 2);
    for (size_t i = 0; i < cp932.size(); ++i) {
        auto b = static_cast<unsigned char>(cp932[i]);
        std::optional<char32_t> c;
        // A lead byte at the very end matches neither branch, so c stays empty and the conversion
        // fails.
        if (!IsLeadByte(b))
            c = DecodeByte(b);
        else if (i + 1 < cp932.size())
            c = DecodePair(b, static_cast<unsigned char>(cp932[++i]));
        if (!c)
            return std::nullopt;
        AppendUtf8(out, *c);
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    if (IsPrintableAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto c = ReadUtf8(utf8.substr(i));
        if (!c || !AppendCp932(out, c->codepoint))
            return std::nullopt;
        i += c->size;
    }
    return out;
}

std::string Utf8ToCp932Marked(std::string_view utf8, char mark) {
    if (IsPrintableAscii(utf8))
        return std::string(utf8);
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // Clipped so that a sequence cut short by the end of the text is not read or skipped past
        // it.
        n = std::min(n, utf8.size() - i);
        auto c = ReadUtf8(utf8.substr(i, n));
        size_t before = out.size();
        // The size is compared because a tag character succeeds without writing; here it gets a
        // mark too. When ReadUtf8 succeeds, its length is n.
        if (c && AppendCp932(out, c->codepoint) && out.size() > before) {
            i += n;
        } else {
            // A character CP932 does not hold, or a broken sequence: one mark for
            // the lead byte and the continuation bytes that follow it.
            out += mark;
            // In E3 81 41 the mark covers E3 81, and 41 is then read as a character of its own.
            size_t k = 1;
            while (k < n && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80)
                ++k;
            i += k;
        }
    }
    return out;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // U+1F600. A surrogate without its partner fails the whole conversion.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            return std::nullopt;
        if (!AppendCp932(out, c))
            return std::nullopt;
    }
    return out;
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
            // A pair, when a trail byte follows; else the lead byte alone.
            auto trail = i + 1 < cp932.size() ? static_cast<unsigned char>(cp932[i + 1]) : 0;
            // A missing trail byte was read as 0, which is no trail byte, so a final lead byte
            // takes the else branch.
            if (IsTrailByte(trail)) {
                out.push_back(DecodePair(b, trail).value_or(placeholder));
                i += 2;
            } else {
                // Only the lead is consumed, so the next byte keeps its own meaning: 0x82 0x20
                // gives a placeholder and then a blank.
                out.push_back(placeholder);
                ++i;
            }
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Half-width katakana lie in the same order in both sets: 0xB1 becomes U+FF71.
            out.push_back(0xFF61 + (b - 0xA1));
            ++i;
        } else {
            // What remains is 0x80, 0xA0 and 0xFD-0xFF, which become the placeholder whatever
            // kSingleBytes holds for them.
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
    std::string form;
    // CP932's own length decides first, so a Greek letter, two bytes there, is two cells wide. A
    // tag character leaves form empty and counts as 1.
    if (AppendCp932(form, codepoint))
        return form.size() == 2 ? 2 : 1;
    return IsWideOutsideCp932(codepoint) ? 2 : 1;
}

} // namespace platform::codepage
