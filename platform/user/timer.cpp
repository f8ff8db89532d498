/*
 * Keeps USER timers in one list and turns due ones into WM_TIMER messages when asked; nothing here
 * runs in the background. SetTimer stores a due time on the clock that TimerClock gives,
 * TakeDueTimer checks it against the same clock and reschedules, and MsUntilNextTimer says how
 * long is left. A timer is identified by its window and identifier together.
 */
#include "user/timer.h"

#include "user/hooks.h"
#include "user/window.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace platform::user;

namespace {

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT elapse = 0;
    DWORD due = 0;
    FARPROC proc = nullptr;
};

struct Timers {
    std::vector<Timer> list;
    DWORD offset = 0;     // added to the real clock, or to the stopped one (tests)
    bool stopped = false; // the clock stands at `stoppedAt` (tests)
    DWORD stoppedAt = 0;
    UINT nextFreeId = 1;
};

Timers& T() {
    static Timers t;
    return t;
}

const ResetRegistration reset{[] { T() = Timers{}; }};

// Due when the clock reached it; the clock wraps as GetTickCount does.
bool IsDue(const Timer& t, DWORD now) {
    // Reading the unsigned difference as signed carries the test over the wrap: due 0xFFFFFFF0 and
    // now 0x10 differ by 32, so the timer is due. This holds while the two are less than 2^31 ms
    // apart.
    return static_cast<int32_t>(now - t.due) >= 0;
}

bool Passes(const Timer& t, HWND hwnd, UINT lo, UINT hi) {
    // A window filter also lets through timers of its descendants; 0 lets through those without a
    // window too.
    if (hwnd && t.hwnd != hwnd && !IsChild(hwnd, t.hwnd))
        return false;
    return (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
}

std::vector<Timer>::iterator FindTimer(HWND hwnd, UINT id) {
    auto& list = T().list;
    return std::find_if(list.begin(), list.end(),
                        [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

DWORD RealClock() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(ms);
}

} // namespace

namespace platform::user {

DWORD TimerClock() {
    return (T().stopped ? T().stoppedAt : RealClock()) + T().offset;
}

void StopTimerClock() {
    // The offset is left out because TimerClock adds it, so stopping causes no jump.
    T().stoppedAt = RealClock();
    T().stopped = true;
}

void AdvanceTimerClock(DWORD ms) {
    T().offset += ms;
}

bool TakeDueTimer(MSG& out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    const DWORD now = TimerClock();
    for (Timer& t : T().list) {
        if (!IsDue(t, now) || !Passes(t, hwnd, lo, hi))
            continue;
        out = MSG{};
        out.hwnd = t.hwnd;
        out.message = WM_TIMER;
        out.wParam = static_cast<WPARAM>(t.id);
        out.lParam = static_cast<LPARAM>(reinterpret_cast<intptr_t>(t.proc));
        out.time = now;
        if (remove) {
            // Counted from now, so missed periods are not made up: period 100, due at 1000 and
            // taken at 1350 gives one message and a next turn at 1450.
            t.due = now + t.elapse;
            // The others that are due come first next time.
            auto& list = T().list;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const Timer& x) { return &x == &t; });
            // After this, t refers to another timer, so the message must be filled in before and
            // the loop left at once.
            std::rotate(it, it + 1, list.end());
        }
        return true;
    }
    return false;
}

int MsUntilNextTimer(HWND hwnd, UINT lo, UINT hi) {
    const DWORD now = TimerClock();
    int best = -1;
    for (const Timer& t : T().list) {
        if (!Passes(t, hwnd, lo, hi))
            continue;
        int left = IsDue(t, now) ? 0 : static_cast<int>(t.due - now);
        if (best < 0 || left < best)
            best = left;
    }
    return best;
}

void ForgetTimersOf(HWND hwnd) {
    std::erase_if(T().list, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

} // namespace platform::user

extern "C" {

UINT WINAPI SetTimer(HWND hWnd, UINT nIDEvent, UINT wElapse, FARPROC lpTimerFunc) {
    if (hWnd && !Find(hWnd))
        return 0;
    UINT id = nIDEvent;
    if (!hWnd) {
        // A timer without a window gets an identifier of its own.
        do
            id = T().nextFreeId++ & 0x7FFF;
        while (id == 0 || FindTimer(0, id) != T().list.end());
    }
    // A period of 0 becomes 1 ms; otherwise the timer would be due again the moment it was taken.
    Timer t{hWnd, id, std::max<UINT>(wElapse, 1), TimerClock() + std::max<UINT>(wElapse, 1),
            lpTimerFunc};
    if (auto it = FindTimer(hWnd, id); it != T().list.end())
        *it = t; // setting it again starts it afresh
    else
        T().list.push_back(t);
    // 0 means failure, so a window timer with identifier 0 reports 1; its entry keeps 0, which is
    // what KillTimer must be given.
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT nIDEvent) {
    auto it = FindTimer(hWnd, nIDEvent);
    if (it == T().list.end())
        return FALSE;
    T().list.erase(it);
    return TRUE;
}

} // extern "C"
