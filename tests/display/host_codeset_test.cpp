// The terminal's character sets: what each writes for a character, in how many cells, what
// it cannot hold, and what it reads back.
#include "display/glyph_width.h"
#include "display/host_codeset.h"

#include <gtest/gtest.h>

#include <string>

using platform::display::HostCodeset;

namespace {

std::string Encoded(HostCodeset& set, char32_t ch, int& cells) {
    std::string out;
    cells = set.encode(ch, out);
    return out;
}

} // namespace

TEST(HostCodeset, WritesEachSetWithTheCellsItsTerminalGives) {
    struct Case {
        const char* set;
        char32_t ch;
        std::string bytes;
        int cells;
    };
    const Case cases[] = {
        {"UTF-8", U'あ', "\xe3\x81\x82", 2},
        {"UTF-8", U'ｱ', "\xef\xbd\xb1", 1},
        {"UTF-8", U'─', "\xe2\x94\x80", 1}, // ambiguous: the display asks the terminal
        {"UTF-8", U'\x07', "", 0},
        {"EUC-JP", U'あ', "\xa4\xa2", 2},
        {"EUC-JP", U'ｱ', "\x8e\xb1", 1},
        {"EUC-JP", U'─', "\xa8\xa1", 2}, // a box line of JIS X 0208: two cells there
        {"EUC-JP", U'①', "", 0},         // CP932's NEC row: not in EUC-JP
        {"EUC-JP", U'\\', "\\", 1},
        {"SHIFT_JIS", U'あ', "\x82\xa0", 2},
        {"SHIFT_JIS", U'ｱ', "\xb1", 1},
        {"SHIFT_JIS", U'\\', "\\", 1}, // shown as the yen sign CP932 means
        {"SHIFT_JIS", U'▴', "", 0},
    };
    for (const Case& c : cases) {
        auto set = HostCodeset::ForName(c.set);
        ASSERT_TRUE(set) << c.set;
        int cells = -1;
        EXPECT_EQ(Encoded(*set, c.ch, cells), c.bytes)
            << c.set << " U+" << std::hex << static_cast<unsigned>(c.ch);
        EXPECT_EQ(cells, c.cells) << c.set << " U+" << std::hex << static_cast<unsigned>(c.ch);
        // The second time comes from the cache: the same.
        EXPECT_EQ(Encoded(*set, c.ch, cells), c.bytes) << c.set;
    }
}

TEST(HostCodeset, KnowsTheSetsByTheirNamesAndRefusesOthers) {
    EXPECT_EQ(HostCodeset::ForName("eucJP")->kind(), HostCodeset::Kind::EucJp);
    EXPECT_EQ(HostCodeset::ForName("utf8")->kind(), HostCodeset::Kind::Utf8);
    EXPECT_EQ(HostCodeset::ForName("SJIS")->kind(), HostCodeset::Kind::ShiftJis);
    EXPECT_FALSE(HostCodeset::ForName("ANSI_X3.4-1968"));
    EXPECT_FALSE(HostCodeset::ForName("ISO-8859-1"));
    EXPECT_FALSE(HostCodeset::ForName(""));
}

TEST(HostCodeset, ReadsTypedCharactersBack) {
    auto euc = HostCodeset::ForName("EUC-JP");
    EXPECT_EQ(euc->followers(0xA4), 1u);
    EXPECT_EQ(euc->followers(0x8E), 1u);
    EXPECT_EQ(euc->followers(0x8F), 2u);
    EXPECT_EQ(euc->followers(0x80), std::nullopt);
    EXPECT_EQ(euc->toUtf8("\xa4\xa2"), "\xe3\x81\x82");
    EXPECT_EQ(euc->toUtf8("\xa4"), std::nullopt);
    auto sjis = HostCodeset::ForName("SHIFT_JIS");
    EXPECT_EQ(sjis->followers(0xB1), 0u); // a half-width kana is one byte
    EXPECT_EQ(sjis->followers(0x82), 1u);
    EXPECT_TRUE(sjis->follows('@'));
    EXPECT_EQ(sjis->toUtf8("\x82\xa0"), "\xe3\x81\x82");
}

// Every glyph the cell themes draw in one cell has a one-cell stand-in where the terminal
// draws it wide, and the stand-ins' own glyphs are narrow everywhere.
TEST(GlyphWidth, ThemeGlyphsHaveNarrowStandIns) {
    using namespace platform::display;
    for (char32_t g : std::u32string(U"─│┌┐└┘├┤═║╔╗╚╝▲▼◄►░▒█■↕•✓")) {
        auto in = StandInFor(g);
        ASSERT_TRUE(in) << std::hex << static_cast<unsigned>(g);
        EXPECT_TRUE(in->lineDrawing || in->glyph || in->solid || in->ascii != '?')
            << std::hex << static_cast<unsigned>(g);
        if (in->glyph) {
            EXPECT_FALSE(IsAmbiguousWidth(in->glyph)) << std::hex << static_cast<unsigned>(g);
        }
    }
    EXPECT_TRUE(IsAmbiguousWidth(U'♪'));
    EXPECT_TRUE(IsAmbiguousWidth(U'─'));
    EXPECT_FALSE(IsAmbiguousWidth(U'A'));
    EXPECT_FALSE(IsAmbiguousWidth(U'あ'));
    EXPECT_FALSE(StandInFor(U'A'));
}
