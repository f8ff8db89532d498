#pragma once

// The mnemonic key a typed character stands for, from the WM_CHAR bytes as they come: a
// Latin letter (upper case), a digit or a sign, or a half-width kana (a kana typed in
// kana mode, half-width or full-width, in two halves).

#include "display/label.h"
#include "kernel/codepage.h"

#include <cctype>

namespace platform::user {

class MnemonicKeys {
public:
    // The key, 0 while a double-byte character waits for its second half, -1 for a byte
    // that is no key.
    int feed(unsigned char byte) {
        if (lead_) {
            const char pair[2] = {static_cast<char>(lead_), static_cast<char>(byte)};
            lead_ = 0;
            unsigned char kana = display::KanaKey(std::string_view(pair, 2));
            return kana ? kana : -1;
        }
        if (codepage::IsLeadByte(byte)) {
            lead_ = byte;
            return 0;
        }
        if (byte >= 0xA6 && byte <= 0xDF)
            return byte;
        if (byte > ' ' && byte < 0x7F)
            return std::toupper(byte);
        return -1;
    }

private:
    unsigned char lead_ = 0;
};

} // namespace platform::user
