#include "display/label.h"

#include "kernel/codepage.h"

namespace platform::display {

namespace {

constexpr char kMnemonicStart = 0x1E; // before the Latin letter
constexpr char kMnemonicKana = 0x1F;  // before the kana letter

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

} // namespace

Label ParseLabel(std::string_view s) {
    Label label;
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
                ++i; // the kana form is for a kana keyboard mode
                if (i < s.size() && s[i] != ')')
                    i += CharLength(s, i);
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
