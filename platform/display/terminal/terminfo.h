#pragma once

namespace platform::display::terminfo {

// The terminal's description (terminfo), read for the type TERM names: the one place that
// includes the library's header, whose capability macros (lines, columns...) would clash
// with ordinary names.

// Reads the description for the terminal on fd; false when TERM names none that is known.
bool Load(int fd);
// Lets the description go; the strings it gave are gone with it.
void Release();
// A string capability, or nullptr when the terminal lacks it.
const char* String(const char* name);
// A numeric capability, or -1 when the terminal lacks it.
int Number(const char* name);
bool Flag(const char* name);
// A capability with its parameters filled in (extra ones are not read); valid until the next
// call.
const char* Format(const char* cap, int a, int b = 0);

} // namespace platform::display::terminfo
