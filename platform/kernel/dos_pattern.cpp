#include "kernel/dos_names.h"

#include "kernel/codepage.h"

#include <array>
#include <cstdint>

namespace platform::dos {
namespace {

// The characters of a name or pattern, a double-byte character being one unit; held on the
// stack, since a listing matches every entry. No host name (255 bytes at most) holds more.
struct Characters {
    static constexpr size_t kMax = 256;
    std::string_view text;
    // Where each unit starts, and where the last ends; left unzeroed, only the first
    // count + 1 are ever set or read.
    std::array<std::uint16_t, kMax + 1> starts;
    size_t count = 0;
    bool tooLong = false;

    explicit Characters(std::string_view t) : text(t) {
        size_t i = 0;
        while (i < text.size()) {
            size_t n =
                codepage::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()
                    ? 2
                    : 1;
            if (count == kMax) {
                tooLong = true;
                return;
            }
            starts[count++] = static_cast<std::uint16_t>(i);
            i += n;
        }
        starts[count] = static_cast<std::uint16_t>(i);
    }
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const {
        return text.substr(starts[i], static_cast<size_t>(starts[i + 1] - starts[i]));
    }
    std::string_view back() const { return (*this)[count - 1]; }
};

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

bool Glob(const Characters& name, const Characters& pat) {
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

bool HasDot(const Characters& chars) {
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i] == ".")
            return true;
    return false;
}

// The same match on names and patterns of single-byte characters only, where every byte is
// a character: a listing matches each entry, and most names are plain ASCII.
bool SingleByte(std::string_view s) {
    for (char c : s)
        if (codepage::IsLeadByte(static_cast<unsigned char>(c)))
            return false;
    return s.size() <= Characters::kMax;
}

bool SameBytesFolded(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

// "*" and a plain tail, as in "*.SNG": the name ends in the tail.
bool IsStarTail(std::string_view pat) {
    return pat.starts_with('*') && pat.find_first_of("*?", 1) == std::string_view::npos;
}

bool EndsWithFolded(std::string_view name, std::string_view tail) {
    return name.size() >= tail.size() &&
           SameBytesFolded(name.substr(name.size() - tail.size()), tail);
}

bool GlobBytes(std::string_view name, std::string_view pat) {
    if (IsStarTail(pat))
        return EndsWithFolded(name, pat.substr(1));
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == '?' || Fold(pat[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

bool MatchesSingleBytePattern(std::string_view name, std::string_view pat) {
    if (GlobBytes(name, pat))
        return true;
    const bool noDot = name.find('.') == std::string_view::npos;
    if (pat.size() >= 2 && pat.ends_with(".*") && noDot)
        return GlobBytes(name, pat.substr(0, pat.size() - 2));
    if (pat.ends_with('.') && noDot)
        return GlobBytes(name, pat.substr(0, pat.size() - 1));
    return false;
}

} // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    if (SingleByte(name) && SingleByte(pattern))
        return MatchesSingleBytePattern(name, pattern);
    Characters n(name);
    Characters p(pattern);
    if (n.tooLong || p.tooLong)
        return false;
    if (Glob(n, p))
        return true;
    // "NAME.*" also takes "NAME"; "NAME." takes only names without an extension.
    if (p.size() >= 2 && p[p.size() - 2] == "." && p.back() == "*" && !HasDot(n)) {
        p.count -= 2;
        return Glob(n, p);
    }
    if (p.size() > 0 && p.back() == "." && !HasDot(n)) {
        p.count -= 1;
        return Glob(n, p);
    }
    return false;
}

DosPattern::DosPattern(std::string_view pattern)
    : pattern_(pattern), singleByte_(SingleByte(pattern)),
      starTail_(singleByte_ && IsStarTail(pattern) && !pattern.ends_with('.')) {}

bool DosPattern::matches(std::string_view name) const {
    if (!singleByte_ || !SingleByte(name))
        return MatchesDosPattern(name, pattern_);
    // A tail without a final "." needs none of the extension rules: "*.*" is no plain tail.
    if (starTail_)
        return EndsWithFolded(name, std::string_view(pattern_).substr(1));
    return MatchesSingleBytePattern(name, pattern_);
}

} // namespace platform::dos
