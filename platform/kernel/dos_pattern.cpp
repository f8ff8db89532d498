#include "kernel/dos_names.h"

#include "kernel/codepage.h"

namespace platform::dos {
namespace {

// Splits CP932 text into characters, a double-byte character being one unit.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> chars;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = codepage::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()
                       ? 2
                       : 1;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

char Fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameCharacter(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    if (a.size() == 1)
        return Fold(a[0]) == Fold(b[0]);
    return a == b;
}

bool Glob(const std::vector<std::string_view>& name, const std::vector<std::string_view>& pat) {
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == "*") {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == "?" || SameCharacter(pat[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == "*")
        ++p;
    return p == pat.size();
}

bool HasDot(const std::vector<std::string_view>& chars) {
    for (auto c : chars)
        if (c == ".")
            return true;
    return false;
}

} // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    auto n = Characters(name);
    auto p = Characters(pattern);
    if (Glob(n, p))
        return true;
    // "NAME.*" also takes "NAME"; "NAME." takes only names without an extension.
    if (p.size() >= 2 && p[p.size() - 2] == "." && p.back() == "*" && !HasDot(n)) {
        p.resize(p.size() - 2);
        return Glob(n, p);
    }
    if (!p.empty() && p.back() == "." && !HasDot(n)) {
        p.pop_back();
        return Glob(n, p);
    }
    return false;
}

} // namespace platform::dos
