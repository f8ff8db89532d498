#pragma once

// Timers: WM_TIMER is made, like WM_PAINT, when the queue has nothing else and a timer is due.

#include <windows.h>

namespace platform::user {

// The first due timer that the filter lets through, as a WM_TIMER message; when `remove`
// is set, the timer's next turn is one period from now. False when none is due.
bool TakeDueTimer(MSG& out, HWND hwnd, UINT lo, UINT hi, bool remove);
// Milliseconds until the next timer that the filter lets through is due (0 when one is),
// -1 when there is none.
int MsUntilNextTimer(HWND hwnd = 0, UINT lo = 0, UINT hi = 0);
// The window is gone: its timers go with it.
void ForgetTimersOf(HWND hwnd);
// The time timers run on, in milliseconds.
DWORD TimerClock();
// Tests: the timers' clock stops, and moves only when told, so that no test depends on
// how fast it runs.
void StopTimerClock();
void AdvanceTimerClock(DWORD ms);

} // namespace platform::user
