#pragma once

#include <string>
#include <string_view>

namespace platform::display {

// A control or menu label as it is shown: "&x" marks x as the mnemonic ("&&" is
// "&"), and the double mnemonic "(" 0x1E L 0x1F K ")" shows as "(L)" with the
// Latin letter L as the mnemonic.
struct Label {
    std::string text;      // CP932, without the markers
    int mnemonicByte = -1; // index in text of the mnemonic character
    char mnemonic = 0;     // its key: an upper-case Latin letter, a digit or a sign
    unsigned char kana = 0; // the half-width kana of a double mnemonic, 0 for none
};

Label ParseLabel(std::string_view cp932);

// The half-width kana that one typed character (CP932) stands for as a mnemonic key: a
// half-width kana itself, a full-width katakana or hiragana its half-width form (voiced
// ones their plain form); 0 for any other character.
unsigned char KanaKey(std::string_view cp932);

// True when a typed key (an upper-case Latin letter, a digit or sign, or a half-width kana
// from KanaKey) is the label's mnemonic.
bool IsMnemonicKey(const Label& label, int key);

} // namespace platform::display
