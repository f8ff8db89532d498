#pragma once

// The formatter behind wsprintf, wvsprintf, wnsprintf and wvnsprintf.

#include <cstdarg>
#include <cstddef>

namespace platform::format {

// Windows formats never produce more than this many bytes, terminator included.
inline constexpr size_t kMaxOutput = 1024;

// Formats into out[0..size), always terminated (size > 0) and never cut inside a double-byte
// character; returns the bytes stored, terminator excluded. Writes nothing when size is 0.
int FormatWindows(char* out, size_t size, const char* fmt, va_list args);

} // namespace platform::format
