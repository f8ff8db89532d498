/*
 * Follows one mouse press on a scroll bar until it ends, reporting to the owner through the
 * target's callbacks. TrackScrollClick finds the part under the press, then either drags the thumb
 * or sends the part's code once and repeats it while the button is held. Both ways capture the
 * mouse and run a modal loop. Any notification may destroy the window, so it is looked up again
 * before each later step.
 */
#include "user/scroll_track.h"

#include "user/message_queue.h"
#include "user/modal.h"

#include "display/display.h"

namespace platform::user {
namespace {

constexpr UINT kRepeatDelayMs = 400; // before the first repeat
constexpr UINT kRepeatMs = 50;       // between repeats

POINT Local(const ScrollBarTarget& bar, POINT screen) {
    return POINT{screen.x - bar.origin.x, screen.y - bar.origin.y};
}

int Along(const ScrollBarTarget& bar, POINT screen) {
    const POINT local = Local(bar, screen);
    return bar.vertical ? local.y : local.x;
}

// Drags the thumb until the button goes up: SB_THUMBTRACK on each move, SB_THUMBPOSITION at
// the end (the start position again when the drag is cancelled).
void DragThumb(const ScrollBarTarget& bar, POINT screen) {
    const HWND hwnd = bar.window;
    // Layout and state are taken once: the thumb moves as the owner answers SB_THUMBTRACK, and
    // measuring against the moving thumb would shift the drag.
    const display::ScrollLook start = bar.parts();
    const ScrollState state = bar.state();
    // Where inside the thumb the press fell, so that it doesn't jump: thumb at 40, press at 45
    // gives 5, and a pointer at 65 puts the start at 60.
    const int grab = Along(bar, screen) - (bar.vertical ? start.thumb.top : start.thumb.left);
    int pos = state.pos;
    auto track = [&](POINT pt) {
        pos = ScrollPosAt(start, state, Along(bar, pt) - grab, display::ActiveDisplay().metrics());
        bar.notify(SB_THUMBTRACK, pos);
    };
    bool done = false;
    SetCapture(hwnd);
    // A cancelled drag goes back to the start position, which the SB_THUMBPOSITION after the loop
    // then reports.
    const TrackingMode mode([&] {
        pos = state.pos;
        done = true;
    });
    RunModalLoop([&] { return done || !Find(hwnd); },
                 [&](const MSG& m) {
                     switch (m.message) {
                         case WM_MOUSEMOVE:
                         case WM_NCMOUSEMOVE:
                             track(m.pt);
                             return true;
                         case WM_LBUTTONUP:
                         case WM_NCLBUTTONUP:
                             done = true;
                             return true;
                         case WM_KEYDOWN:
                             if (m.wParam == VK_ESCAPE) {
                                 pos = state.pos;
                                 done = true;
                             }
                             return true;
                         default:
                             return false;
                     }
                 });
    // A handler may have given the capture to another window meanwhile; that one must keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (Find(hwnd))
        bar.notify(SB_THUMBPOSITION, pos);
}

// While the button stays down, `code` is sent again after the usual delay and then at the
// repeat rate, each time the pointer is still over `part` (the thumb moves under it).
void RepeatWhileHeld(const ScrollBarTarget& bar, ScrollPart part, int code, POINT screen) {
    const HWND hwnd = bar.window;
    POINT at = screen;
    bool done = false;
    UINT timer = SetTimer(0, 0, kRepeatDelayMs, nullptr);
    SetCapture(hwnd);
    const TrackingMode mode([&] { done = true; });
    RunModalLoop([&] { return done || !Find(hwnd); },
                 [&](const MSG& m) {
                     switch (m.message) {
                         case WM_TIMER:
                             // Only this loop's own timer counts, one without a window and with
                             // the current identifier.
                             if (m.hwnd || m.wParam != timer)
                                 return false;
                             // The parts are asked for anew at each tick: once the thumb has
                             // reached the pointer, paging stops, though the loop runs on until
                             // the release.
                             if (ScrollPartAt(bar.parts(), Local(bar, at)) == part)
                                 bar.notify(code, 0);
                             // The timer is replaced after the notification, so the 50 ms start
                             // only when the owner has finished its scrolling.
                             if (timer != 0 && KillTimer(0, timer)) // now at the repeat rate
                                 timer = SetTimer(0, 0, kRepeatMs, nullptr);
                             return true;
                         case WM_MOUSEMOVE:
                         case WM_NCMOUSEMOVE:
                             at = m.pt;
                             return true;
                         case WM_LBUTTONUP:
                         case WM_NCLBUTTONUP:
                             done = true;
                             return true;
                         default:
                             return false;
                     }
                 });
    KillTimer(0, timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

} // namespace

void TrackScrollClick(const ScrollBarTarget& bar, POINT screen) {
    if (!Find(bar.window))
        return;
    const ScrollPart part = ScrollPartAt(bar.parts(), Local(bar, screen));
    if (part == ScrollPart::Thumb) {
        DragThumb(bar, screen);
    } else {
        const int code = ScrollCodeOf(part);
        // A press on no part ends here, without even SB_ENDSCROLL.
        if (code < 0)
            return;
        // The first step is sent at once, so a click shorter than the 400 ms delay still scrolls.
        bar.notify(code, 0);
        if (Find(bar.window))
            RepeatWhileHeld(bar, part, code, screen);
    }
    if (Find(bar.window))
        bar.notify(SB_ENDSCROLL, 0);
}

} // namespace platform::user
