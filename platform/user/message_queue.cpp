#include "user/message_queue.h"

#include "user/caret.h"
#include "user/hooks.h"
#include "user/input.h"
#include "user/modal.h"
#include "user/paint.h"
#include "user/timer.h"
#include "user/window.h"

#include "display/display.h"
#include "kernel/file_lock.h"

#include <chrono>
#include <deque>

using namespace platform::user;
namespace display = platform::display;

namespace {

struct Entry {
    MSG msg{};
    display::Modifiers mods;
    bool input = false;
};

struct Queue {
    std::deque<Entry> posted;
    bool quit = false;
    int quitCode = 0;
    std::function<void()> idle;
    void (*inputTaken)() = nullptr;
    display::Modifiers mods; // of the input message being handled
    bool beeped = false;     // since the queue last ran empty
    // Input that came while a call waited (a locked file); delivered when the queue next
    // turns to the display.
    std::deque<display::InputEvent> held;
};

Queue& Q() {
    static Queue q;
    return q;
}

// While a file lock is waited for, the screen stays drawn, with the busy sign: what needs
// painting is painted, so that a dialog just closed does not linger. Input is kept for
// afterwards; a request to end the session gives the wait up.
class ScreenKeepingWaiter final : public platform::files::LockWaiter {
public:
    void begin() override {
        // A wait inside a wait (a window painted meanwhile locks a file) keeps the sign.
        if (depth_++ == 0)
            before_ = SetCursor(LoadCursor(0, IDC_WAIT));
    }
    bool pause(int ms) override {
        constexpr int kMostPaints = 64; // a window that never validates cannot hold the wait
        for (int i = 0; i < kMostPaints; ++i) {
            HWND p = NextWindowToPaint();
            if (!p)
                break;
            PaintWaiting(p, ClientPaint::Send);
        }
        display::Display& d = display::ActiveDisplay();
        PresentCaret();
        d.present();
        std::optional<display::InputEvent> ev = d.waitInput(ms);
        if (!ev)
            return true;
        bool session = std::holds_alternative<display::SessionEvent>(*ev);
        Q().held.push_back(std::move(*ev));
        return !session;
    }
    void end() override {
        if (depth_ > 0 && --depth_ == 0)
            SetCursor(before_);
    }

private:
    HCURSOR before_ = 0;
    int depth_ = 0;
};

const ResetRegistration reset{[] {
    auto idle = std::move(Q().idle);
    auto inputTaken = Q().inputTaken;
    Q() = Queue{};
    Q().idle = std::move(idle);
    Q().inputTaken = inputTaken;
}};

DWORD Now() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// A window waiting for paint is painted only by a call whose filter lets its WM_PAINT pass.
bool PaintPasses(HWND p, HWND hwnd, UINT lo, UINT hi) {
    MSG m{};
    m.hwnd = p;
    m.message = WM_PAINT;
    return Matches(m, hwnd, lo, hi);
}

// Takes the next message, painting and idling as needed; false if none and
// `wait` is false.
bool Next(MSG& out, HWND hwnd, UINT lo, UINT hi, bool remove, bool wait) {
    auto& q = Q();
    for (;;) {
        for (auto it = q.posted.begin(); it != q.posted.end();) {
            // Input queued before a modal level opened never reaches the windows below it.
            if (it->input && it->msg.hwnd != GetCapture() && !AcceptsInput(it->msg.hwnd)) {
                it = q.posted.erase(it);
                continue;
            }
            if (!Matches(it->msg, hwnd, lo, hi)) {
                ++it;
                continue;
            }
            out = it->msg;
            if (it->input) {
                q.mods = it->mods;
                if (q.inputTaken)
                    q.inputTaken();
            }
            if (remove)
                q.posted.erase(it);
            return true;
        }
        if (q.quit) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(q.quitCode);
            if (remove)
                q.quit = false;
            return true;
        }
        if (HWND p = NextWindowToPaint(); p && PaintPasses(p, hwnd, lo, hi)) {
            if (!PaintWaiting(p, ClientPaint::LeftToCaller))
                continue;
            out = MSG{};
            out.hwnd = p;
            out.message = WM_PAINT;
            out.time = Now();
            return true;
        }
        if (TakeDueTimer(out, hwnd, lo, hi, remove))
            return true;
        if (DeliverDeferredInput())
            continue;
        if (!q.held.empty()) {
            display::InputEvent ev = std::move(q.held.front());
            q.held.pop_front();
            DeliverInput(ev);
            continue;
        }
        display::Display& d = display::ActiveDisplay();
        q.beeped = false;
        PresentCaret();
        d.present();
        if (auto ev = d.waitInput(0)) {
            DeliverInput(*ev);
            continue;
        }
        if (!wait)
            return false;
        if (q.idle) {
            q.idle();
            continue;
        }
        // Nothing to do until the host sends input or the next timer is due.
        if (auto ev = d.waitInput(MsUntilNextTimer(hwnd, lo, hi)))
            DeliverInput(*ev);
    }
}

} // namespace

namespace platform::user {

void SetIdleHook(std::function<void()> hook) {
    Q().idle = std::move(hook);
}

void SetInputTakenHook(void (*hook)()) {
    Q().inputTaken = hook;
}

platform::files::LockWaiter& ScreenKeepingLockWaiter() {
    static ScreenKeepingWaiter waiter;
    return waiter;
}

void SetKeyModifiers(const display::Modifiers& mods) {
    Q().mods = mods;
}

bool FirstBeepOfTurn() {
    bool first = !Q().beeped;
    Q().beeped = true;
    return first;
}

void PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                      const display::Modifiers& mods, POINT pt) {
    Entry e;
    e.msg.hwnd = hwnd;
    e.msg.message = msg;
    e.msg.wParam = wParam;
    e.msg.lParam = lParam;
    e.msg.time = Now();
    e.msg.pt = pt;
    e.mods = mods;
    e.input = true;
    Q().posted.push_back(e);
}

const display::Modifiers& CurrentModifiers() {
    return Q().mods;
}

} // namespace platform::user

extern "C" {

LRESULT WINAPI SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return CallProc(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI InSendMessage(void) {
    return FALSE;
}

BOOL WINAPI PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !Find(hWnd))
        return FALSE;
    Entry e;
    e.msg.hwnd = hWnd;
    e.msg.message = Msg;
    e.msg.wParam = wParam;
    e.msg.lParam = lParam;
    e.msg.time = Now();
    Q().posted.push_back(e);
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    Q().quit = true;
    Q().quitCode = nExitCode;
}

BOOL WINAPI GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG m;
    Next(m, hWnd, wMsgFilterMin, wMsgFilterMax, true, true);
    if (lpMsg)
        *lpMsg = m;
    return m.message != WM_QUIT;
}

BOOL WINAPI PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                        UINT wRemoveMsg) {
    MSG m;
    if (!Next(m, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, false))
        return FALSE;
    if (lpMsg)
        *lpMsg = m;
    return TRUE;
}

BOOL WINAPI WaitMessage(void) {
    MSG m;
    Next(m, 0, 0, 0, false, true);
    return TRUE;
}

LRESULT WINAPI DispatchMessage(const MSG* lpMsg) {
    if (lpMsg && lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // A timer with a procedure of its own calls it, window or none.
        auto proc = reinterpret_cast<void(CALLBACK*)(HWND, UINT, UINT, DWORD)>(
            reinterpret_cast<void*>(static_cast<intptr_t>(lpMsg->lParam)));
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    if (!lpMsg || !lpMsg->hwnd)
        return 0;
    return CallProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    const display::Modifiers& mods = Q().mods;
    WORD vk = lpMsg->wParam;
    int ch = -1;
    if (vk >= 'A' && vk <= 'Z') {
        if (mods.ctrl && !mods.alt)
            ch = vk - 'A' + 1;
        else
            ch = mods.shift ? vk : vk + ('a' - 'A');
    } else if (vk >= '0' && vk <= '9') {
        ch = vk;
    } else if (vk == VK_SPACE) {
        ch = ' ';
    } else if (vk == VK_RETURN) {
        ch = '\r';
    } else if (vk == VK_BACK) {
        ch = 8;
    } else if (vk == VK_TAB) {
        ch = 9;
    } else if (vk == VK_ESCAPE) {
        ch = 27;
    } else if (vk == 0xBD) { // the minus key
        ch = '-';
    }
    if (ch < 0)
        return FALSE;
    Entry e;
    e.msg = *lpMsg;
    e.msg.message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    e.msg.wParam = static_cast<WPARAM>(ch);
    e.mods = mods;
    e.input = true;
    Q().posted.push_front(e);
    return TRUE;
}

} // extern "C"
