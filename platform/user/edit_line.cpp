/*
 * Finds character, word and pixel positions in CP932 text, all as byte offsets. CharBytesAt
 * decides how long one character is, and the other functions step by its answer. A trail byte can
 * look like a lead byte or an ASCII letter, so a boundary cannot be found by looking backwards:
 * FloorBoundary and PrevBoundary walk from byte 0, at a cost that grows with the position.
 */
#include "user/edit_line.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <cctype>

namespace platform::user::edit {

namespace {

bool IsTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

int Size(std::string_view s) {
    return static_cast<int>(s.size());
}

} // namespace

// pos must already be a boundary, since a trail byte would be judged as a character of its own. A
// position outside s gives 0, and a lead byte without a valid trail counts as 1.
int CharBytesAt(std::string_view s, int pos) {
    if (pos < 0 || pos >= Size(s))
        return 0;
    auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]);
    if (codepage::IsLeadByte(b) && pos + 1 < Size(s) &&
        IsTrail(static_cast<unsigned char>(s[static_cast<std::size_t>(pos) + 1])))
        return 2;
    return 1;
}

int FloorBoundary(std::string_view s, int pos) {
    pos = std::clamp(pos, 0, Size(s));
    int i = 0;
    while (i < pos) {
        int n = CharBytesAt(s, i);
        // For the bytes 82 A0 41 and pos 1, the first character spans 0 to 2, passes pos, and 0 is
        // returned.
        if (i + n > pos)
            return i;
        i += n;
    }
    return i;
}

int CeilBoundary(std::string_view s, int pos) {
    int floor = FloorBoundary(s, pos);
    if (floor == std::clamp(pos, 0, Size(s)))
        return floor;
    return floor + CharBytesAt(s, floor);
}

int NextBoundary(std::string_view s, int pos) {
    pos = FloorBoundary(s, pos);
    // At the end CharBytesAt gives 0, so the position stays at the size.
    return pos + CharBytesAt(s, pos);
}

int PrevBoundary(std::string_view s, int pos) {
    pos = FloorBoundary(s, pos);
    int i = 0;
    int prev = 0;
    while (i < pos) {
        // prev stays one character behind i, so it holds the start of the last character before
        // pos when the walk ends.
        prev = i;
        i += CharBytesAt(s, i);
    }
    return prev;
}

namespace {

enum class Kind { Blank, Word, Mark };

// pos must be a boundary inside s; callers check for the end first. The double-byte test makes
// even a full-width space part of a word.
Kind KindAt(std::string_view s, int pos) {
    const auto c = static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]);
    if (CharBytesAt(s, pos) == 2 || (c >= 0xA6 && c <= 0xDF) || std::isalnum(c) || c == '_')
        return Kind::Word;
    return c == ' ' || c == '\t' ? Kind::Blank : Kind::Mark;
}

} // namespace

int NextWordStart(std::string_view s, int pos) {
    const int size = static_cast<int>(s.size());
    pos = FloorBoundary(s, pos);
    if (pos >= size)
        return size;
    const Kind first = KindAt(s, pos);
    // From 0 in "ab  cd" this stops at 2, and the blank loop below then goes on to 4. Starting on
    // a blank skips straight to that loop.
    while (pos < size && first != Kind::Blank && KindAt(s, pos) == first)
        pos = NextBoundary(s, pos);
    while (pos < size && KindAt(s, pos) == Kind::Blank)
        pos = NextBoundary(s, pos);
    return pos;
}

int PrevWordStart(std::string_view s, int pos) {
    pos = FloorBoundary(s, pos);
    // Blanks before pos are passed first, so from 4 in "ab  cd" the result is 0, not 2.
    while (pos > 0 && KindAt(s, PrevBoundary(s, pos)) == Kind::Blank)
        pos = PrevBoundary(s, pos);
    if (pos == 0)
        return 0;
    const Kind kind = KindAt(s, PrevBoundary(s, pos));
    while (pos > 0 && KindAt(s, PrevBoundary(s, pos)) == kind)
        pos = PrevBoundary(s, pos);
    return pos;
}

Span WordAt(std::string_view s, int pos) {
    const int size = static_cast<int>(s.size());
    if (size == 0)
        return Span{};
    // A position at or past the end takes the last character. size - 1 may be a trail byte, which
    // FloorBoundary moves back to its lead.
    pos = FloorBoundary(s, std::min(pos, size - 1));
    const Kind kind = KindAt(s, pos);
    Span span{pos, pos};
    while (span.start > 0 && KindAt(s, PrevBoundary(s, span.start)) == kind)
        span.start = PrevBoundary(s, span.start);
    while (span.end < size && KindAt(s, span.end) == kind)
        span.end = NextBoundary(s, span.end);
    return span;
}

int PixelWidth(std::string_view s) {
    // A double-byte character is two bytes and two cells wide.
    int cells = 0;
    for (int i = 0; i < Size(s);) {
        int n = CharBytesAt(s, i);
        cells += n;
        i += n;
    }
    return cells * kSingleWidth;
}

int BoundaryAtPixel(std::string_view s, int x) {
    int px = 0;
    for (int i = 0; i < Size(s);) {
        int n = CharBytesAt(s, i);
        int w = n * kSingleWidth;
        // The split is at half the character's width: a single-byte one gives its own start for x
        // up to 3 and the next boundary from 4.
        if (x < px + w / 2)
            return i;
        px += w;
        i += n;
    }
    return Size(s);
}

std::string_view FitBytes(std::string_view s, int maxBytes) {
    if (maxBytes <= 0)
        return s.substr(0, 0);
    if (maxBytes >= Size(s))
        return s;
    return s.substr(0, static_cast<std::size_t>(FloorBoundary(s, maxBytes)));
}

std::string_view FirstLine(std::string_view s) {
    int i = 0;
    while (i < Size(s)) {
        auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        int n = CharBytesAt(s, i);
        // A lead byte with n == 1 has no trail. It ends the line just as a control byte does, so
        // nothing after it is kept.
        if (n == 1 && (b < 0x20 || b == 0x7F || codepage::IsLeadByte(b)))
            break;
        i += n;
    }
    return s.substr(0, static_cast<std::size_t>(i));
}

} // namespace platform::user::edit
