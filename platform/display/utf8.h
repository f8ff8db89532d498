#pragma once

#include <string>

namespace platform::display {

// Appends one code point as UTF-8; invalid code points become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace platform::display
