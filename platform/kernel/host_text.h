#pragma once

// Host texts (UTF-8, maybe invalid) as messages show them on a terminal.

#include <string>
#include <string_view>

namespace platform::host {

// "\" becomes "\\"; a control character becomes "\xNN" (its code), a bidirectional or
// line-layout control "\xNN" for each of its bytes, and so does a byte that is no character:
// nothing reaches the terminal raw.
std::string ShownText(std::string_view utf8);

} // namespace platform::host
