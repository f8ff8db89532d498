// Procedure-instance thunks: with one data segment per program, a procedure is its own thunk.

#include <windows.h>

extern "C" {

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    return lpProc;
}

void WINAPI FreeProcInstance(FARPROC) {}

} // extern "C"
