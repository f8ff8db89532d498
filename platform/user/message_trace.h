#pragma once

// The trace's "messages" channel (kernel/trace.h): every call of a window procedure, a line
// when it is called and a line when it returns, callers before callees, the calls it makes
// indented under it. Messages are named by their own names, a control's by its class.

#include <windows.h>

#include <string>

namespace platform::user {

// The trace's messages channel is on.
bool TracingMessages();
// Calls the procedure between its call line and its return line.
LRESULT TraceCall(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// "WM_KEYDOWN", "LB_ADDSTRING" for a list box; nullptr for a number the platform does not
// know.
const char* MessageName(UINT msg, const char* className);
// The name, else "WM_USER+n" or the number ("0x0090").
std::string MessageLabel(UINT msg, const char* className);

} // namespace platform::user
