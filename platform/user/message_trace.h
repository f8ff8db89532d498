#pragma once

// <MODULE>_TRACE=messages: every call of a window procedure (window, class, message, wParam,
// lParam, result) is written to <MODULE>_TRACE_FILE (<module>-trace.log when unset).

#include <windows.h>

namespace platform::user {

// Starts the trace in that file, or stops it (nullptr), whatever the environment said.
void SetMessageTraceFile(const char* path);
// The trace is on (decided once, from the environment).
bool TracingMessages();
// Calls the procedure and writes the line for the call.
LRESULT TraceCall(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform::user
