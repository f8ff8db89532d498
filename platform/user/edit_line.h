#pragma once

// The text of a single-line edit control as CP932 characters: boundaries that
// never split a double-byte character, pixel widths and cutting input to fit.

#include <string>
#include <string_view>

namespace platform::user::edit {

inline constexpr int kSingleWidth = 8; // pixels of a single-byte character
inline constexpr int kDefaultLimit = 30000;

// Bytes of the character starting at pos: 2 for a lead byte with a valid trail.
int CharBytesAt(std::string_view s, int pos);
// The start of the character that holds pos (pos clamped to 0 .. size).
int FloorBoundary(std::string_view s, int pos);
// The end of the character that holds pos, or pos when it is a boundary.
int CeilBoundary(std::string_view s, int pos);
// The boundary after / before the boundary pos (pos itself at either end).
int NextBoundary(std::string_view s, int pos);
int PrevBoundary(std::string_view s, int pos);
// Words: runs of letters, digits, kana and double-byte characters, or of other marks;
// blanks part them. The start of the next word after pos (or the end), the start of the
// word before pos (or 0), and the word (or run of blanks) that holds the character at pos.
int NextWordStart(std::string_view s, int pos);
int PrevWordStart(std::string_view s, int pos);
struct Span {
    int start = 0;
    int end = 0;
};
Span WordAt(std::string_view s, int pos);
// Width in pixels: 8 per single-byte and 16 per double-byte character.
int PixelWidth(std::string_view s);
// The boundary nearest to x pixels from the start of s.
int BoundaryAtPixel(std::string_view s, int x);
// The longest prefix of s that holds at most maxBytes bytes and never ends
// inside a double-byte character.
std::string_view FitBytes(std::string_view s, int maxBytes);
// Input as the control takes it: up to the first control byte (a line end),
// without a lead byte that lost its trail.
std::string_view FirstLine(std::string_view s);

// Caret and selection: the anchor stays where the selection began.
struct Selection {
    int anchor = 0;
    int caret = 0;
    int start() const { return anchor < caret ? anchor : caret; }
    int end() const { return anchor < caret ? caret : anchor; }
    bool empty() const { return anchor == caret; }
};

} // namespace platform::user::edit
