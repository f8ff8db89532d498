// The conversions' tables against the host's iconv: every CP932 code, every code point and
// mixed or broken text convert exactly as iconv converts them.

#include <gtest/gtest.h>

#include "kernel/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <random>
#include <string>

using namespace platform::codepage;

namespace {

// One iconv conversion: all of the input, or nothing on any error.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(std::string_view in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        std::string out;
        char buffer[256];
        for (;;) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG)
                return std::nullopt;
            if (rc != static_cast<size_t>(-1) && srcLeft == 0)
                return out;
        }
    }

private:
    iconv_t cd_;
};

struct Reference {
    Iconv toUtf8{"UTF-8", "CP932"};
    Iconv fromUtf8{"CP932", "UTF-8"};
    Iconv fromUtf16{"CP932", "UTF-16LE"};
    Iconv toUtf32{"UTF-32LE", "CP932"};

    bool valid() const {
        return toUtf8.valid() && fromUtf8.valid() && fromUtf16.valid() && toUtf32.valid();
    }

    // Each character CP932 holds converted, each other one and each stray byte one mark.
    std::string marked(std::string_view utf8, char mark) {
        std::string out;
        for (size_t i = 0; i < utf8.size();) {
            auto b = static_cast<unsigned char>(utf8[i]);
            size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            n = std::min(n, utf8.size() - i);
            auto one = fromUtf8(utf8.substr(i, n));
            if (one && !one->empty()) {
                out += *one;
                i += n;
                continue;
            }
            out += mark;
            size_t k = 1;
            while (k < n && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80)
                ++k;
            i += k;
        }
        return out;
    }
};

// UTF-8 of any value below 2^21, surrogates included, as a careless encoder writes it.
std::string RawUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string Utf16Bytes(std::u16string_view units) {
    std::string s;
    for (char16_t u : units) {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
        s += ' ';
    }
    return s;
}

#define REQUIRE_CP932(ref)                                                                         \
    if (!(ref).valid())                                                                            \
    GTEST_SKIP() << "this machine's iconv has no CP932 to compare with"

// Every byte alone and every two bytes, lead or not: the same text or the same refusal, and
// the same code point for each pair.
TEST(CodepageIconv, EveryCp932CodeDecodesAsIconvDoes) {
    Reference ref;
    REQUIRE_CP932(ref);
    for (int first = 0; first < 256; ++first) {
        std::string one(1, static_cast<char>(first));
        ASSERT_EQ(Cp932ToUtf8(one), ref.toUtf8(one)) << Hex(one);
        for (int second = 0; second < 256; ++second) {
            std::string two = one + static_cast<char>(second);
            ASSERT_EQ(Cp932ToUtf8(two), ref.toUtf8(two)) << Hex(two);
            bool pair = IsLeadByte(static_cast<unsigned char>(first)) &&
                        ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFC));
            if (!pair)
                continue;
            std::u32string want = U"\uFFFD";
            if (auto utf32 = ref.toUtf32(two)) {
                ASSERT_EQ(utf32->size(), 4u) << Hex(two);
                want[0] = static_cast<unsigned char>((*utf32)[0]) |
                          static_cast<unsigned char>((*utf32)[1]) << 8 |
                          static_cast<unsigned char>((*utf32)[2]) << 16;
            }
            ASSERT_EQ(Cp932ToCodepoints(two, U'\uFFFD'), want) << Hex(two);
        }
    }
}

// Every code point from UTF-8 (surrogates and beyond U+10FFFF as written by a careless
// encoder), UTF-16 and for its width: CP932's choice among duplicates, the refusals, the tag
// characters iconv drops.
TEST(CodepageIconv, EveryCodepointEncodesAsIconvDoes) {
    Reference ref;
    REQUIRE_CP932(ref);
    for (uint32_t code = 0; code < 0x140000; ++code) {
        auto c = static_cast<char32_t>(code);
        std::string utf8 = RawUtf8(c);
        auto want = ref.fromUtf8(utf8);
        ASSERT_EQ(Utf8ToCp932(utf8), want) << std::hex << code;
        ASSERT_EQ(Utf8ToCp932Marked(utf8, '?'), ref.marked(utf8, '?')) << std::hex << code;
        if (c > 0x10FFFF)
            continue;
        std::u16string utf16;
        if (c < 0x10000) {
            utf16 += static_cast<char16_t>(c);
        } else {
            utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        ASSERT_EQ(Utf16ToCp932(utf16), ref.fromUtf16(Utf16Bytes(utf16))) << std::hex << code;
        if (want) {
            ASSERT_EQ(CharWidthCells(c), want->size() == 2 ? 2 : 1) << std::hex << code;
        }
    }
}

// Text of many characters, well formed or broken anywhere: a fixed stream of random texts
// whose pieces are characters of every kind, stray and cut-short bytes.
TEST(CodepageIconv, MixedAndBrokenTextConvertsAsIconvDoes) {
    Reference ref;
    REQUIRE_CP932(ref);
    std::mt19937 random(932);
    auto pick = [&](auto& pieces) { return pieces[random() % std::size(pieces)]; };

    const unsigned char cp932Bytes[] = {0x00, 0x1F, 0x41, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x82,
                                        0x83, 0x87, 0x88, 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEA,
                                        0xED, 0xEE, 0xF0, 0xF9, 0xFA, 0xFC, 0xFD, 0xFF, 0x40};
    // clang-format off
    const char* utf8Pieces[] = {
        // ASCII, and what CP932 holds: yen and overline, kana, kanji, user-defined, duplicates
        "A", "\\", "~", "\x7F", "\xC2\xA5", "\xE2\x80\xBE", "\xE3\x82\xBD", "\xE8\xA1\xA8",
        "\xEF\xBD\xB1", "\xEE\x80\x80", "\xE2\x88\xA5", "\xE2\x80\x96", "\xEF\xBF\xA2",
        // what it does not: accents, emoji, a tag character (dropped), the byte order mark
        "\xC3\xA9", "\xF0\x9F\x8E\xB5", "\xF3\xA0\x80\x81", "\xEF\xBB\xBF",
        // broken: stray continuations, overlong forms, cut short, surrogates, beyond U+10FFFF
        "\x80", "\xBF", "\xC0\xAF", "\xC1", "\xE0\x81\x81", "\xF0\x83\x80\x80", "\xC3",
        "\xE3\x82", "\xF0\x9F\x8E", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5",
        "\xF8\x88\x80\x80", "\xFE", "\xFF"};
    // clang-format on
    const char16_t utf16Units[] = {u'A',   0x30BD, 0x8868, 0xFF71, 0xE000, 0x2225, 0x00A5, 0x00E9,
                                   0xFEFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xDB40, 0xDC01};

    for (int round = 0; round < 20000; ++round) {
        size_t length = 1 + random() % 8;
        std::string cp932, utf8;
        std::u16string utf16;
        for (size_t k = 0; k < length; ++k) {
            cp932 += static_cast<char>(random() % 2 ? pick(cp932Bytes) : random() % 256);
            utf8 += pick(utf8Pieces);
            utf16 += pick(utf16Units);
        }
        ASSERT_EQ(Cp932ToUtf8(cp932), ref.toUtf8(cp932)) << Hex(cp932);
        ASSERT_EQ(Utf8ToCp932(utf8), ref.fromUtf8(utf8)) << Hex(utf8);
        ASSERT_EQ(Utf8ToCp932Marked(utf8, '?'), ref.marked(utf8, '?')) << Hex(utf8);
        ASSERT_EQ(Utf16ToCp932(utf16), ref.fromUtf16(Utf16Bytes(utf16))) << Hex(Utf16Bytes(utf16));
    }
}

} // namespace
