#pragma once

// Procedures as a program holds them in a LONG (GetWindowLong(GWL_WNDPROC), a procedure
// instance cast to LONG): the low 32 bits of the address, which is all a LONG keeps. The
// kernel remembers every procedure it hands out or is given, so that such a value leads
// back to it.

#include <windows.h>

#include <cstdint>

namespace platform::kernel {

// Remembers the procedure; its LONG.
LONG RememberProcedure(FARPROC proc);
// The procedure a LONG (or a pointer made from one) stands for; nullptr when none was
// remembered by that value.
FARPROC ProcedureOf(std::uintptr_t value);

} // namespace platform::kernel
