#include "user/caret.h"

#include "user/hooks.h"
#include "user/menu_bar.h"
#include "user/timer.h"
#include "user/window.h"

#include "display/display.h"

using namespace platform::user;
namespace display = platform::display;

namespace {

constexpr int kCaretHeight = 16; // one line

struct Caret {
    HWND owner = 0;
    POINT client{};
    bool blinkOn = true; // the phase of the blink (the window display only)
    UINT timer = 0;
};

Caret& C() {
    static Caret c;
    return c;
}

const ResetRegistration reset{[] { C() = Caret{}; }};

bool OnCells() {
    return display::ActiveDisplay().metrics().gridY >= kCaretHeight;
}

void CALLBACK Blink(HWND, UINT, UINT, DWORD) {
    C().blinkOn = !C().blinkOn;
}

void StopBlinking() {
    if (C().timer)
        KillTimer(0, C().timer);
    C().timer = 0;
    C().blinkOn = true;
}

// True when the screen point lies in the window's client area as it is seen: inside
// every ancestor's client area and under no other window.
bool SeenAt(HWND owner, POINT pt) {
    for (Window* w = Find(owner); w; w = w->parent ? Find(w->parent) : nullptr) {
        if (w->iconic())
            return false;
        RECT c = ScreenClientRect(*w);
        if (pt.x < c.left || pt.x >= c.right || pt.y < c.top || pt.y >= c.bottom)
            return false;
    }
    return WindowFromPoint(pt) == owner;
}

// Where the caret may be seen now, or nothing.
bool Visible(POINT& at) {
    const Caret& c = C();
    Window* w = Find(c.owner);
    if (!w || c.owner != GetFocus() || !ReallyVisible(*w) || MenuLoopRunning())
        return false;
    POINT o = ClientOrigin(*w);
    at = POINT{o.x + c.client.x, o.y + c.client.y};
    return SeenAt(c.owner, at) && SeenAt(c.owner, POINT{at.x, at.y + kCaretHeight / 2});
}

} // namespace

namespace platform::user {

void PlaceCaret(HWND owner, POINT client) {
    C().owner = owner;
    C().client = client;
    StopBlinking(); // a placed caret shows at once and blinks from there
}

void RemoveCaret(HWND owner) {
    if (C().owner == owner)
        C().owner = 0;
}

void PresentCaret() {
    POINT at{};
    const bool visible = Visible(at);
    if (visible && !OnCells()) {
        // The window display blinks it; a terminal's cursor blinks by itself.
        if (!C().timer)
            C().timer = SetTimer(0, 0, GetCaretBlinkTime(),
                                 reinterpret_cast<FARPROC>(reinterpret_cast<void*>(Blink)));
    } else {
        StopBlinking();
    }
    display::ActiveDisplay().setCaret(visible && C().blinkOn, at);
}

} // namespace platform::user

extern "C" UINT WINAPI GetCaretBlinkTime(void) {
    return 530;
}
