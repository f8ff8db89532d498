// Local* memory functions over the local block table.

#include <windows.h>

#include "kernel/memory_table.h"

using platform::memory::LocalBlocks;

extern "C" {

HLOCAL WINAPI LocalAlloc(UINT uFlags, UINT uBytes) {
    // A request above the local limit of 0xFFE0 bytes returns 0.
    return LocalBlocks().Alloc(uFlags, uBytes);
}

HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags) {
    return LocalBlocks().ReAlloc(hMem, uBytes, uFlags);
}

PSTR WINAPI LocalLock(HLOCAL hMem) {
    return static_cast<PSTR>(LocalBlocks().Lock(hMem));
}

BOOL WINAPI LocalUnlock(HLOCAL hMem) {
    // FALSE covers both a block now fully unlocked and an unknown handle.
    return LocalBlocks().Unlock(hMem) ? TRUE : FALSE;
}

UINT WINAPI LocalSize(HLOCAL hMem) {
    return static_cast<UINT>(LocalBlocks().Size(hMem));
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    return LocalBlocks().Free(hMem);
}

HLOCAL WINAPI LocalHandle(PSTR pMem) {
    // Only local blocks are searched, so a pointer into a global block gives 0.
    return LocalBlocks().HandleOf(pMem);
}

} // extern "C"
