/*
 * Pins the text and lengths that the Windows formatting calls produce. Fmt runs wsprintf over a
 * dirtied buffer and returns a string to compare, while Bounded packs its arguments into the
 * va_list that wvnsprintf takes. Double-byte text comes from Cp, so limits count CP932 bytes, not
 * characters.
 */
#include "kernel_test_support.h"

#include <windows.h>

#include <climits>
#include <cstring>

using kernel_test::Cp;

namespace {

template <typename... Args>
std::string Fmt(const char* fmt, Args... args) {
    char buf[2048];
    // The fill leaves no stray zero byte, so the length check depends on the terminator wsprintf
    // writes.
    std::memset(buf, 'x', sizeof buf);
    int n = wsprintf(buf, fmt, args...);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << fmt;
    return buf;
}

TEST(Wsprintf, FollowsTheWindowsRules) {
    // Width includes the prefix, so %#06x of 255 gives 0x00ff. A precision turns zero padding off,
    // so %08.3d of 7 gives five spaces and 007.
    const std::pair<std::string, std::string> cases[] = {
        {Fmt("%d", -5), "-5"},
        {Fmt("%i|%5d|%-5d|", 7, 42, 42), "7|   42|42   |"},
        {Fmt("%05d", -42), "-0042"},
        {Fmt("%-05d|", 3), "3    |"},
        {Fmt("%.3d", 7), "007"},
        {Fmt("%08.3d", 7), "     007"},
        {Fmt("%u", -1), "4294967295"},
        {Fmt("%x %X", 255, 255), "ff FF"},
        {Fmt("%#x %#X", 255, 255), "0xff 0XFF"},
        {Fmt("%#06x", 255), "0x00ff"},
        {Fmt("%ld %ld", (LONG)INT32_MIN, (LONG)INT32_MAX), "-2147483648 2147483647"},
        {Fmt("%lu %lx", (DWORD)4000000000u, (DWORD)0xDEADBEEF), "4000000000 deadbeef"},
        {Fmt("%c%c", 'O', 'K'), "OK"},
        {Fmt("[%3c]", 'a'), "[  a]"},
        {Fmt("%s!", "song"), "song!"},
        {Fmt("%8s|%-8s|", "ab", "cd"), "      ab|cd      |"},
        {Fmt("%.2s", "abc"), "ab"},
        {Fmt("%s", (const char*)nullptr), "(null)"},
        {Fmt("100%%"), "100%"},
        {Fmt("%q"), "q"}, // an unknown type is copied
        {Fmt("end%"), "end"},
        {Fmt(Cp("%s を削除します。").c_str(), "A.SNG"), "A.SNG " + Cp("を削除します。")},
        // A precision never cuts a double-byte character.
        {Fmt("%.2s", Cp("aソ").c_str()), "a"},
        {Fmt("%.3s", Cp("aソ").c_str()), Cp("aソ")},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(Wsprintf, OutputIsCappedAt1024Bytes) {
    std::string longText(3000, 'y');
    std::string out = Fmt("%s%s", longText.c_str(), longText.c_str());
    EXPECT_EQ(out.size(), 1023u);
    // The cap does not split a double-byte character either.
    std::string kana;
    while (kana.size() < 1100)
        kana += Cp("ソ");
    // One byte and 511 pairs make 1 + 2 * 511 = 1023, the cap less its terminator.
    out = Fmt("a%s", kana.c_str());
    EXPECT_EQ(out.size(), 1023u);
    // Here 511 pairs make 1022, and the one byte left can't hold a pair.
    out = Fmt("%s", kana.c_str());
    EXPECT_EQ(out.size(), 1022u);
}

int Bounded(char* buf, int size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = wvnsprintf(buf, size, fmt, args);
    va_end(args);
    return n;
}

TEST(Wnsprintf, TruncatesAtWholeCharactersAndAlwaysTerminates) {
    std::string kana = Cp("aソソ"); // a 83 5C 83 5C
    struct Case {
        int size;
        std::string want;
    };
    // The terminator takes one byte of each size: size 4 leaves 3, enough for a and one pair,
    // while size 5 leaves 4, where a second pair would be cut.
    const Case cases[] = {
        {1, ""}, {2, "a"}, {3, "a"}, {4, Cp("aソ")}, {5, Cp("aソ")}, {6, kana}, {50, kana},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(wnsprintf(buf, c.size, "%s", kana.c_str()), static_cast<int>(c.want.size()));
        EXPECT_EQ(std::string(buf), c.want) << c.size;
        EXPECT_EQ(buf[c.size], '#') << "wrote past " << c.size;
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(Bounded(buf, c.size, "%s", kana.c_str()), static_cast<int>(c.want.size()));
        EXPECT_EQ(std::string(buf), c.want) << c.size;
    }
    char untouched[4] = "abc";
    // A size of zero or less has no room even for a terminator, so the buffer must stay as it was.
    EXPECT_EQ(wnsprintf(untouched, 0, "%d", 12345), 0);
    EXPECT_EQ(wnsprintf(untouched, -1, "%d", 12345), 0);
    EXPECT_STREQ(untouched, "abc");
    char buf[8];
    // The result counts the bytes stored, 8 - 1 = 7, not the 9 of the full text.
    EXPECT_EQ(wnsprintf(buf, sizeof buf, "%d-%d", 1234, 5678), 7);
    EXPECT_STREQ(buf, "1234-56");
}

} // namespace
