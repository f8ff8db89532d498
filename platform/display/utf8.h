#pragma once

#include "kernel/codepage.h"

#include <cstddef>
#include <string>

namespace platform::display {

// Appends one code point as UTF-8; invalid code points become U+FFFD.
using codepage::AppendUtf8;

// How many continuation bytes a UTF-8 lead byte wants; 0 when it is no lead.
std::size_t Utf8Continuations(unsigned char lead);

} // namespace platform::display
