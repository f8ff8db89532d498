/*
 * Runs a table of CP932 captions through ParseLabel, which strips the markers and reports the
 * mnemonic left in the text.
 */
#include "display/label.h"

#include <gtest/gtest.h>

using platform::display::Label;
using platform::display::ParseLabel;

TEST(ParseLabel, MarkersBecomeTextAndMnemonic) {
    struct Case {
        const char* name;
        std::string in; // CP932 bytes
        std::string text;
        // Byte offset into the stripped text, not the input, or -1 without a mnemonic. Four
        // double-byte kana and a parenthesis take 9 bytes, so the F after them is at 9.
        int byte;
        // Upper case whatever the label has. It is 0 when there is no mnemonic, and also when the
        // marker precedes a double-byte character, though the offset is then still set.
        char key;
    };
    const Case cases[] = {
        {"plain", "Open", "Open", -1, 0},
        {"first letter", "&File", "File", 0, 'F'},
        {"inside, lower case", "Save &as", "Save as", 5, 'A'},
        {"digit", "&1 SONG", "1 SONG", 0, '1'},
        {"doubled ampersand", "a&&b", "a&b", -1, 0},
        {"doubled, then a marker", "&&&x", "&x", 1, 'X'},
        {"lone marker at the end", "end&", "end", -1, 0},
        {"the first marker wins", "&a&b", "ab", 0, 'A'},
        {"marker on a double-byte character", "&\x83\x41", "\x83\x41", 0, 0},
        {"trail byte that is a letter", "\x83\x41&x", "\x83\x41x", 2, 'X'},
        {"double mnemonic",
         "\x83\x74\x83\x40\x83\x43\x83\x8B(\x1E"
         "F\x1F\xCC)",
         "\x83\x74\x83\x40\x83\x43\x83\x8B(F)", 9, 'F'},
        {"double mnemonic, lower case", "(\x1Eo\x1F\xB5)", "(o)", 1, 'O'},
        {"double mnemonic without kana",
         "(\x1E"
         "F)",
         "(F)", 1, 'F'},
        {"double mnemonic cut short", "(\x1E", "(", -1, 0},
        {"kana marker at the end",
         "(\x1E"
         "F\x1F",
         "(F", 1, 'F'},
        {"stray kana marker",
         "a\x1F"
         "b",
         "ab", -1, 0},
        {"ampersand before a double mnemonic", "&x(\x1EY\x1F\xDD)", "x(Y)", 0, 'X'},
        {"empty", "", "", -1, 0},
    };
    for (const Case& c : cases) {
        Label l = ParseLabel(c.in);
        EXPECT_EQ(l.text, c.text) << c.name;
        EXPECT_EQ(l.mnemonicByte, c.byte) << c.name;
        EXPECT_EQ(l.mnemonic, c.key) << c.name;
    }
}
