#pragma once

#include <string_view>
#include <vector>

namespace platform::display {

// Drawn in place of control bytes and invalid or unmapped CP932.
inline constexpr char32_t kPlaceholder = U'\uFFFD';

// One character of a CP932 text as the screen shows it.
struct TextChar {
    char32_t cp = 0; // kPlaceholder for a control byte or an invalid sequence
    int offset = 0;  // first byte in the text
    int bytes = 1;   // 1 or 2
    int cells = 1;   // 2 for a double-byte character, 1 otherwise
};

// Splits CP932 bytes into characters. A double-byte character always takes two
// cells; when it has no code point it shows as two placeholders.
std::vector<TextChar> SplitCp932(std::string_view cp932);

// Width in cells of a CP932 text.
int TextCells(std::string_view cp932);

} // namespace platform::display
