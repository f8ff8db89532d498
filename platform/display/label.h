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
};

Label ParseLabel(std::string_view cp932);

} // namespace platform::display
