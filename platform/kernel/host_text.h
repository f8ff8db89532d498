#pragma once

// Host texts (UTF-8, maybe invalid) as messages show them on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::host {

// "\" becomes "\\"; a control character becomes "\xNN" (its code), a bidirectional or
// line-layout control "\xNN" for each of its bytes, and so does a byte that is no character:
// nothing reaches the terminal raw.
std::string ShownText(std::string_view utf8);

// The length of the well-formed UTF-8 sequence at utf8[i] and its code point; 0 if none.
size_t Utf8SequenceAt(std::string_view utf8, size_t i, char32_t& cp);
// C0 and C1 control characters and DEL.
bool IsControlCharacter(char32_t cp);
// Characters that reorder or break the text around them on a terminal: the bidirectional
// marks, embeddings, overrides and isolates, and the line and paragraph separators.
bool IsLayoutControl(char32_t cp);

} // namespace platform::host
