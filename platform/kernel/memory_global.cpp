// Global* memory functions over the global block table.

#include <windows.h>

#include "kernel/memory_table.h"

using platform::memory::GlobalBlocks;

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, DWORD dwBytes) {
    // Returns 0 when the size is over the table's limit, memory runs out or no slot is free.
    return GlobalBlocks().Alloc(uFlags, dwBytes);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags) {
    return GlobalBlocks().ReAlloc(hMem, dwBytes, uFlags);
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    return GlobalBlocks().Lock(hMem);
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    // TRUE means the block is still locked, so FALSE is the normal answer to the last unlock, not
    // a sign of failure.
    return GlobalBlocks().Unlock(hMem) ? TRUE : FALSE;
}

DWORD WINAPI GlobalSize(HGLOBAL hMem) {
    return static_cast<DWORD>(GlobalBlocks().Size(hMem));
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    // Success is 0; an unknown handle comes back unchanged.
    return GlobalBlocks().Free(hMem);
}

HGLOBAL WINAPI GlobalHandle(LPCVOID lpMem) {
    return GlobalBlocks().HandleOf(lpMem);
}

UINT WINAPI GlobalFlags(HGLOBAL hMem) {
    return GlobalBlocks().Flags(hMem);
}

} // extern "C"
