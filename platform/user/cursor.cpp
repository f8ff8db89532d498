#include "user/hooks.h"
#include "user/input.h"
#include "user/message_queue.h"

#include "display/display.h"
#include "kernel/resources.h"

namespace display = platform::display;

namespace {

struct Pointer {
    bool started = false;
    HCURSOR current = 0;
};

Pointer& State() {
    static Pointer p;
    return p;
}

// The cursor set last; the arrow until a program sets one, as on the desktop.
HCURSOR& Current() {
    Pointer& p = State();
    if (!p.started) {
        p.started = true;
        p.current = LoadCursor(0, IDC_ARROW);
    }
    return p.current;
}

const platform::user::ResetRegistration reset{[] { State() = Pointer{}; }};

display::CursorShape ShapeOf(HCURSOR h) {
    auto id = platform::resources::SystemCursorId(h);
    if (!id)
        return display::CursorShape::Arrow;
    switch (*id) {
        case 32513:
            return display::CursorShape::IBeam;
        case 32514:
            return display::CursorShape::Wait;
        case 32515:
            return display::CursorShape::Cross;
        case 32640:
            return display::CursorShape::Size;
        case 32642:
            return display::CursorShape::SizeNWSE;
        case 32643:
            return display::CursorShape::SizeNESW;
        case 32644:
            return display::CursorShape::SizeWE;
        case 32645:
            return display::CursorShape::SizeNS;
        default:
            return display::CursorShape::Arrow;
    }
}

} // namespace

extern "C" {

// 0 takes the pointer off the screen until a cursor is set again (the next move of
// the mouse sets its window's); a handle that names no cursor shows the arrow.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    HCURSOR old = Current();
    Current() = hCursor;
    if (!hCursor) {
        display::ActiveDisplay().setPointer(display::CursorShape::Arrow, nullptr);
        return old;
    }
    const auto* picture = platform::resources::FindCursor(hCursor);
    if (!picture) {
        hCursor = LoadCursor(0, IDC_ARROW);
        picture = platform::resources::FindCursor(hCursor);
    }
    display::ActiveDisplay().setPointer(ShapeOf(hCursor), picture);
    return old;
}

// Beeps that come together (a listing of many unreadable files) sound once.
void WINAPI MessageBeep(UINT) {
    if (platform::user::FirstBeepOfTurn())
        display::ActiveDisplay().beep();
}

void WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint)
        *lpPoint = platform::user::PointerPosition();
}

} // extern "C"
