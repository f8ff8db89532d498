// LoadString on the program's string table: CP932 bytes and the limit rules.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr HINSTANCE kModule = 1;

// "ファイル '%s' はオープンできません．"
const std::string kCannotOpen = "\x83\x74\x83\x40\x83\x43\x83\x8b\x20\x27\x25\x73\x27\x20\x82\xcd"
                                "\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9"
                                "\x82\xf1\x81\x44";
// "Dorvuｱﾌﾟﾘｹｰｼｮﾝ" (half-width kana are single bytes)
const std::string kAppTitle = "Dorvu\xb1\xcc\xdf\xd8\xb9\xb0\xbc\xae\xdd";

std::string Load(UINT id, int limit = 256) {
    char buffer[256];
    int n = LoadString(kModule, id, buffer, limit);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return std::string(buffer, static_cast<std::size_t>(n));
}

TEST(LoadString, GivesTheTableTextsInCp932) {
    EXPECT_EQ(Load(2), kCannotOpen);
    EXPECT_EQ(Load(24), kAppTitle);
    EXPECT_EQ(Load(12), ".SNG");
    EXPECT_EQ(Load(22), "\x96\xb3\x91\xe8"); // 無題
}

TEST(LoadString, KeepsWithinTheLimitWithoutSplittingACharacter) {
    struct Case {
        UINT id;
        int limit;
        std::size_t expected; // bytes copied
    };
    const Case cases[] = {
        {2, 37, 36},             // exactly fits with its terminator
        {2, 36, 34},             // the last room would split the final double-byte stop
        {2, 9, 8},               // four katakana
        {2, 8, 6},               // ル does not fit in one byte
        {2, 2, 0},               // one byte of room is only half a character
        {24, 6, 5},              // single-byte text cuts anywhere
        {24, 15, 14}, {2, 1, 0}, // room for the terminator only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " limit " + std::to_string(c.limit));
        char buffer[64];
        std::memset(buffer, 0x55, sizeof buffer);
        int n = LoadString(kModule, c.id, buffer, c.limit);
        ASSERT_EQ(n, static_cast<int>(c.expected));
        const std::string& full = c.id == 2 ? kCannotOpen : kAppTitle;
        EXPECT_EQ(std::string(buffer, c.expected), full.substr(0, c.expected));
        EXPECT_EQ(buffer[c.expected], '\0');
        for (std::size_t i = static_cast<std::size_t>(c.limit); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0x55) << "wrote past the limit at " << i;
    }
}

TEST(LoadString, MissingStringsAndBadArgumentsGiveZero) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(LoadString(kModule, 3, buffer, 8), 0); // in a block that exists
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "xxxxxxx");
    EXPECT_EQ(LoadString(kModule, 1000, buffer, 8), 0); // no such block
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(0, 2, buffer, 8), 0);
    EXPECT_EQ(LoadString(kModule, 2, nullptr, 8), 0);
    std::strcpy(buffer, "xxxxxxx");
    EXPECT_EQ(LoadString(kModule, 2, buffer, 0), 0);
    EXPECT_EQ(LoadString(kModule, 2, buffer, -5), 0);
    EXPECT_STREQ(buffer, "xxxxxxx"); // no room at all: nothing written
}

} // namespace
