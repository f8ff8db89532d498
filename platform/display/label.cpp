/*
 * Turns a label's source string into display text plus the keys that select it, and tests typed
 * keys against them. ParseLabel walks the CP932 bytes once, copying whole characters to the text
 * and dropping the markers. KeyOf and KanaKey normalise the marked characters, so IsMnemonicKey
 * can compare plain numbers, provided the caller has normalised the typed key the same way.
 */
#include "display/label.h"

#include "kernel/codepage.h"

namespace platform::display {

namespace {

constexpr char kMnemonicStart = 0x1E; // before the Latin letter
constexpr char kMnemonicKana = 0x1F;  // before the kana letter

// A lead byte takes the next byte with it unchecked, but at the very end of the string it counts
// as one, so callers can't step past the end.
std::size_t CharLength(std::string_view s, std::size_t i) {
    if (codepage::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
        return 2;
    return 1;
}

char KeyOf(unsigned char b) {
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 'a' + 'A');
    if (b > 0x20 && b < 0x7F)
        return static_cast<char>(b);
    return 0;
}

// Half-width forms of the full-width katakana U+30A1 (small a) to U+30F3 (n).
constexpr unsigned char kHalfWidthKatakana[] = {
    0xA7, 0xB1, 0xA8, 0xB2, 0xA9, 0xB3, 0xAA, 0xB4, 0xAB, 0xB5, 0xB6, 0xB6, 0xB7, 0xB7,
    0xB8, 0xB8, 0xB9, 0xB9, 0xBA, 0xBA, 0xBB, 0xBB, 0xBC, 0xBC, 0xBD, 0xBD, 0xBE, 0xBE,
    0xBF, 0xBF, 0xC0, 0xC0, 0xC1, 0xC1, 0xAF, 0xC2, 0xC2, 0xC3, 0xC3, 0xC4, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCA, 0xCA, 0xCB, 0xCB, 0xCB, 0xCC, 0xCC, 0xCC, 0xCD,
    0xCD, 0xCD, 0xCE, 0xCE, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xAC, 0xD4, 0xAD, 0xD5,
    0xAE, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDC, 0xB2, 0xB4, 0xA6, 0xDD};

} // namespace

unsigned char KanaKey(std::string_view cp932) {
    if (cp932.size() == 1) {
        auto b = static_cast<unsigned char>(cp932[0]);
        return b >= 0xA6 && b <= 0xDF ? b : 0;
    }
    std::u32string cps = codepage::Cp932ToCodepoints(cp932, U'\0');
    if (cps.size() != 1)
        return 0;
    // Both kana blocks share one layout 0x60 apart: U+304C becomes U+30AC, index 11 in the table,
    // which holds the same value as its plain form U+30AB at index 10.
    char32_t c = cps[0];
    if (c >= U'\u3041' && c <= U'\u3093')
        c += 0x60; // hiragana to katakana
    if (c < U'\u30A1' || c > U'\u30F3')
        return 0;
    return kHalfWidthKatakana[c - U'\u30A1'];
}

// Zero means "no key" in both label fields, hence the early refusal of zero and negative keys.
// Letters must arrive in upper case, as KeyOf stores them.
bool IsMnemonicKey(const Label& label, int key) {
    if (key <= 0)
        return false;
    return (label.mnemonic != 0 && static_cast<unsigned char>(label.mnemonic) == key) ||
           (label.kana != 0 && label.kana == key);
}

Label ParseLabel(std::string_view s) {
    Label label;
    // Must run before the character is appended, because the text's current size becomes its
    // index: "E&xit" gives index 1 and key 'X'. Later markers still vanish from the text but
    // change nothing, even if the first one gave key 0, as a space does.
    auto mark = [&](std::size_t at) {
        if (label.mnemonicByte >= 0)
            return; // the first marker wins
        label.mnemonicByte = static_cast<int>(label.text.size());
        label.mnemonic = KeyOf(static_cast<unsigned char>(s[at]));
    };
    std::size_t i = 0;
    while (i < s.size()) {
        char b = s[i];
        if (b == '&') {
            ++i;
            if (i >= s.size())
                break; // a lone marker at the end shows nothing
            if (s[i] != '&')
                mark(i);
        } else if (b == kMnemonicStart) {
            ++i;
            if (i >= s.size())
                break;
            std::size_t n = CharLength(s, i);
            mark(i);
            label.text.append(s.substr(i, n));
            i += n;
            if (i < s.size() && s[i] == kMnemonicKana) {
                ++i; // the kana form is for a kana keyboard mode: not shown, but a key
                // With no kana before the ")", the bracket is left for the main loop to show as
                // text.
                if (i < s.size() && s[i] != ')') {
                    std::size_t k = CharLength(s, i);
                    if (label.kana == 0 && label.mnemonicByte >= 0)
                        label.kana = KanaKey(s.substr(i, k));
                    i += k;
                }
            }
            continue;
        } else if (b == kMnemonicKana) {
            ++i; // a stray kana marker
            continue;
        }
        std::size_t n = CharLength(s, i);
        label.text.append(s.substr(i, n));
        i += n;
    }
    return label;
}

} // namespace platform::display
