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

// A name is matched unit by unit: as Characters (a double-byte character is one unit) or, when
// neither name nor pattern holds a double-byte character, as the bytes of a string_view.
bool Is(std::string_view unit, char c) {
    return unit.size() == 1 && unit[0] == c;
}
bool Is(char unit, char c) {
    return unit == c;
}
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    if (a.size() == 1)
        return Fold(a[0]) == Fold(b[0]);
    return a == b;
}
bool Same(char a, char b) {
    return Fold(a) == Fold(b);
}
Characters WithoutLast(Characters chars, size_t n) {
    chars.count -= n;
    return chars;
}
std::string_view WithoutLast(std::string_view bytes, size_t n) {
    return bytes.substr(0, bytes.size() - n);
}

template <typename Units>
bool Glob(const Units& name, const Units& pat) {
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && Is(pat[p], '*')) {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (Is(pat[p], '?') || Same(pat[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && Is(pat[p], '*'))
        ++p;
    return p == pat.size();
}

template <typename Units>
bool HasDot(const Units& units) {
    for (size_t i = 0; i < units.size(); ++i)
        if (Is(units[i], '.'))
            return true;
    return false;
}

// The glob, and then: "NAME.*" also takes "NAME"; "NAME." takes only names without an extension.
template <typename Units>
bool MatchUnits(const Units& name, const Units& pat) {
    if (Glob(name, pat))
        return true;
    const size_t k = pat.size();
    if (k >= 2 && Is(pat[k - 2], '.') && Is(pat[k - 1], '*') && !HasDot(name))
        return Glob(name, WithoutLast(pat, 2));
    if (k > 0 && Is(pat[k - 1], '.') && !HasDot(name))
        return Glob(name, WithoutLast(pat, 1));
    return false;
}

// Single-byte text, which may be matched byte by byte; a listing matches each entry, and most
// names are plain ASCII.
bool SingleByte(std::string_view s) {
    unsigned char high = 0; // plain ASCII, the usual case, in one tight pass
    for (char c : s)
        high |= static_cast<unsigned char>(c);
    if (high & 0x80)
        for (char c : s)
            if (codepage::IsLeadByte(static_cast<unsigned char>(c)))
                return false;
    return s.size() <= Characters::kMax;
}

// "*" and a plain tail that does not end in ".", as in "*.SNG": a name matches when it ends in
// the tail, and none of the extension rules applies ("*.*" is no plain tail).
bool IsStarTail(std::string_view pat) {
    return pat.starts_with('*') && pat.find_first_of("*?", 1) == std::string_view::npos &&
           !pat.ends_with('.');
}

bool EndsWithFolded(std::string_view name, std::string_view tail) {
    if (name.size() < tail.size())
        return false;
    name.remove_prefix(name.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i)
        if (!Same(name[i], tail[i]))
            return false;
    return true;
}

bool MatchBytes(std::string_view name, std::string_view pat, bool starTail) {
    return starTail ? EndsWithFolded(name, pat.substr(1)) : MatchUnits(name, pat);
}

} // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    if (SingleByte(name) && SingleByte(pattern))
        return MatchBytes(name, pattern, IsStarTail(pattern));
    Characters n(name);
    Characters p(pattern);
    if (n.tooLong || p.tooLong)
        return false;
    return MatchUnits(n, p);
}

DosPattern::DosPattern(std::string_view pattern)
    : pattern_(pattern), singleByte_(SingleByte(pattern)),
      starTail_(singleByte_ && IsStarTail(pattern)) {}

bool DosPattern::matches(std::string_view name) const {
    // A name whose last bytes are not the tail cannot match it character by character either
    // (the tail holds no double-byte character): most names of a listing are refused here.
    if (starTail_ && !EndsWithFolded(name, std::string_view(pattern_).substr(1)))
        return false;
    if (!singleByte_ || !SingleByte(name))
        return MatchesDosPattern(name, pattern_);
    return starTail_ || MatchBytes(name, pattern_, false);
}

} // namespace platform::dos
