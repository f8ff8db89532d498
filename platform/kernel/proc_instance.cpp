// Procedure-instance thunks: with one data segment per program, a procedure is its own thunk.
// Each is remembered, so that the LONG a program keeps of it leads back to it.

#include "kernel/proc_instance.h"

#include <unordered_map>

namespace platform::kernel {
namespace {

std::unordered_map<std::uint32_t, FARPROC>& Procedures() {
    static std::unordered_map<std::uint32_t, FARPROC> procedures;
    return procedures;
}

std::uint32_t LowBits(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
}

} // namespace

LONG RememberProcedure(FARPROC proc) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(proc);
    if (proc)
        Procedures().try_emplace(LowBits(address), proc);
    return static_cast<LONG>(LowBits(address));
}

FARPROC ProcedureOf(std::uintptr_t value) {
    const auto& procedures = Procedures();
    auto found = procedures.find(LowBits(value));
    return found == procedures.end() ? nullptr : found->second;
}

} // namespace platform::kernel

extern "C" {

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    platform::kernel::RememberProcedure(lpProc);
    return lpProc;
}

void WINAPI FreeProcInstance(FARPROC) {}

} // extern "C"
