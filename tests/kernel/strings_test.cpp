#include "kernel_test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

using kernel_test::Cp;

namespace {

TEST(CaseChange, TouchesSingleByteLettersOnly) {
    struct Case {
        std::string in;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        {"song1.Sng", "SONG1.SNG", "song1.sng"},
        {Cp("ｿﾝｸﾞ"), Cp("ｿﾝｸﾞ"), Cp("ｿﾝｸﾞ")},    // half-width kana are no letters
        {Cp("ソa"), Cp("ソA"), Cp("ソa")},       // 83 5C: the trail byte stays
        {"\x82\x61z", "\x82\x61Z", "\x82\x61z"}, // trail byte 0x61 ('a') stays
        {"\x82\x41Z", "\x82\x41Z", "\x82\x41z"}, // trail byte 0x41 ('A') stays
        {"a\x82", "A\x82", "a\x82"},             // a lone lead byte at the end
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string up = c.in, low = c.in;
        EXPECT_EQ(AnsiUpper(up.data()), up.data());
        EXPECT_EQ(up, c.upper) << c.in;
        AnsiLower(low.data());
        EXPECT_EQ(low, c.lower) << c.in;
    }
}

TEST(CaseChange, BufferFormsStopAtTheirLength) {
    char buf[] = "ab\x82\x61"
                 "cd";
    EXPECT_EQ(AnsiUpperBuff(buf, 3), 3u); // ends on a lead byte: its trail is out of reach
    EXPECT_STREQ(buf, "AB\x82\x61"
                      "cd");
    EXPECT_EQ(AnsiUpperBuff(buf, 6), 6u);
    EXPECT_STREQ(buf, "AB\x82\x61"
                      "CD");
    EXPECT_EQ(AnsiLowerBuff(buf, 1), 1u);
    EXPECT_STREQ(buf, "aB\x82\x61"
                      "CD");
}

TEST(Lstrcmpi, OrdersLikeDirectoryListings) {
    // Unsigned bytes, ASCII letters folded; double-byte characters whole.
    std::vector<std::string> expected = {
        "",  "!", "_",      "A",          "a.sng",  "AB",    "b",
        "Z", "~", Cp("ソ"), Cp("ソング"), Cp("表"), Cp("ｱ"), Cp("ｿ"),
    };
    auto shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(), [](const auto& x, const auto& y) {
        return lstrcmpi(x.c_str(), y.c_str()) < 0;
    });
    EXPECT_EQ(shuffled, expected);
}

TEST(Lstrcmpi, IgnoresCaseOfAsciiLettersOnly) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"song.SNG", "SONG.sng", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"\x82\x61", "\x82\x41", 1}, // trail bytes are not letters
        {"\x82\x41"
         "a",
         "\x82\x41"
         "A",
         0},
        {"\xB1", "z", 1}, // unsigned bytes
        {"[", "a", -1},   // "[" (0x5B) sorts before letters folded to lower
    };
    for (const auto& c : cases) {
        int r = lstrcmpi(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        int back = lstrcmpi(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
    EXPECT_NE(lstrcmp("abc", "ABC"), 0);
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    EXPECT_LT(lstrcmp("a", "\xB1"), 0);
}

TEST(Lstr, CopiesConcatenatesAndMeasures) {
    char buf[16];
    EXPECT_EQ(lstrcpy(buf, "abc"), buf);
    EXPECT_EQ(lstrcat(buf, "de"), buf);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(lstrlen(buf), 5);
    EXPECT_EQ(lstrlen(nullptr), 0);

    std::memset(buf, 'x', sizeof buf);
    lstrcpyn(buf, "abcdef", 4);
    EXPECT_STREQ(buf, "abc");
    // Never half of a double-byte character.
    std::string kana = Cp("aソ");
    lstrcpyn(buf, kana.c_str(), 3);
    EXPECT_STREQ(buf, "a");
    lstrcpyn(buf, kana.c_str(), 4);
    EXPECT_EQ(std::string(buf), kana);
    std::strcpy(buf, "keep");
    lstrcpyn(buf, "new", 0);
    EXPECT_STREQ(buf, "keep");
}

TEST(Dbcs, StepsByWholeCharacters) {
    std::string s = Cp("aソb"); // 61 83 5C 62
    const char* p = s.c_str();
    EXPECT_EQ(AnsiNext(p), p + 1);
    EXPECT_EQ(AnsiNext(p + 1), p + 3);
    EXPECT_EQ(AnsiNext(p + 4), p + 4); // at the terminator
    EXPECT_EQ(AnsiPrev(p, p + 4), p + 3);
    EXPECT_EQ(AnsiPrev(p, p + 3), p + 1); // 5C is a trail byte here, not a character
    EXPECT_EQ(AnsiPrev(p, p + 1), p);
    EXPECT_EQ(AnsiPrev(p, p), p);
    const char* lone = "\x83"; // a lead byte without its trail byte
    EXPECT_EQ(AnsiNext(lone), lone + 1);

    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != 0, lead) << b;
    }
}

} // namespace
