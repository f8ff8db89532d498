#include <gtest/gtest.h>

#include "kernel/codepage.h"

using namespace platform::codepage;

namespace {

TEST(Codepage, ConvertsBothWays) {
    const std::string utf8 = "ソングｿﾝｸﾞA\\~";
    const std::string cp932 = "\x83\x5C\x83\x93\x83\x4F\xBF\xDD\xB8\xDE"
                              "A\\~";
    EXPECT_EQ(Utf8ToCp932(utf8).value_or("?"), cp932);
    EXPECT_EQ(Cp932ToUtf8(cp932).value_or("?"), utf8);
    EXPECT_EQ(Utf16ToCp932(u"ソングA").value_or("?"), "\x83\x5C\x83\x93\x83\x4F"
                                                      "A");
    EXPECT_EQ(Utf8ToCp932("").value_or("?"), "");
}

TEST(Codepage, RefusesWhatCannotBeConverted) {
    EXPECT_FALSE(Cp932ToUtf8("\x81").has_value());             // lead byte at the end
    EXPECT_FALSE(Cp932ToUtf8("\x81\x20").has_value());         // no trail byte
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80").has_value()); // no CP932 form
    EXPECT_FALSE(Utf8ToCp932("\xC3").has_value());             // broken UTF-8
    EXPECT_FALSE(Utf16ToCp932(u"\xD800").has_value());         // lone surrogate
}

// A command line as the host gives it: what CP932 holds is converted, each
// character it cannot hold and each byte that is not UTF-8 becomes one mark.
TEST(Codepage, MarkedConversionNeverFails) {
    const struct {
        std::string utf8;
        std::string cp932;
    } cases[] = {
        {"song1.sng", "song1.sng"},
        {"ソ表.SNG", "\x83\x5C\x95\x5C.SNG"},
        {"ｿﾝｸﾞ", "\xBF\xDD\xB8\xDE"},
        {"café.sng", "caf?.sng"},
        {"\xF0\x9F\x8E\xB5.SNG", "?.SNG"}, // no CP932 form
        {"a\xFF"
         "b",
         "a?b"},             // not UTF-8
        {"a\xC3", "a?"},     // cut short at the end
        {"\xE3\x82z", "?z"}, // cut short before a character
        {"é表", "?\x95\x5C"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp932Marked(c.utf8, '?'), c.cp932);
    }
}

TEST(Codepage, CodepointsUsePlaceholdersAndNeverFail) {
    std::string in =
        std::string("A\x01\x7F", 3) + "\x83\x5C" + "\xB1" + "\x80" + "\x81\x20" + "\xFF" + "\x81";
    std::u32string want = {U'A', U'?', U'?', U'ソ', U'ｱ', U'?', U'?', U' ', U'?', U'?'};
    EXPECT_EQ(Cp932ToCodepoints(in, U'?'), want);
    EXPECT_EQ(Cp932ToCodepoints("", U'?'), U"");

    // Runs of double-byte characters: one without a code point spoils none of the others,
    // and pairs are taken in turn (a trail byte may look like a lead).
    const struct {
        std::string in;
        std::u32string want;
    } runs[] = {
        {"\x83\x5C\x83\x93\x83\x4F", U"ソング"},
        {"\x83\x5C\x85\x40\x83\x93", U"ソ?ン"},
        {"\x85\x40\x85\x40", U"??"},
        {"\x83\x5C\x83", U"ソ?"},
        {"\x83\x83\x5C", U"ャ\\"},
        {"A\x83\x5C"
         "B\x83\x93",
         U"AソBン"},
    };
    for (const auto& r : runs)
        EXPECT_EQ(Cp932ToCodepoints(r.in, U'?'), r.want);
}

TEST(Codepage, WidthsAndLeadBytes) {
    EXPECT_EQ(CharWidthCells(U'A'), 1);
    EXPECT_EQ(CharWidthCells(U'ｿ'), 1);
    EXPECT_EQ(CharWidthCells(U'ソ'), 2);
    EXPECT_EQ(CharWidthCells(U'表'), 2);
    EXPECT_EQ(CharWidthCells(U'§'), 2);  // double-byte in CP932
    EXPECT_EQ(CharWidthCells(U'한'), 2); // wide, though CP932 has no form for it
    EXPECT_EQ(CharWidthCells(U'é'), 1);
    EXPECT_TRUE(IsLeadByte(0x81));
    EXPECT_TRUE(IsLeadByte(0x9F));
    EXPECT_TRUE(IsLeadByte(0xE0));
    EXPECT_TRUE(IsLeadByte(0xFC));
    EXPECT_FALSE(IsLeadByte(0x80));
    EXPECT_FALSE(IsLeadByte(0xA0));
    EXPECT_FALSE(IsLeadByte(0xDF));
    EXPECT_FALSE(IsLeadByte(0xFD));
}

} // namespace
