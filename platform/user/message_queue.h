#pragma once

// The one message queue of the program and the input that feeds it.

#include "display/input.h"
#include "kernel/file_lock.h"

#include <windows.h>

namespace platform::user {

// Turns one host input event into messages (keys to the focus, mouse to the
// window under the pointer or the capture).
void DeliverInput(const display::InputEvent& event);
// Delivers what waited for a tracking mode to end (a request to end the session); false when
// nothing did.
bool DeliverDeferredInput();
// Modifier state of the input event being handled (GetKeyState).
void SetKeyModifiers(const display::Modifiers& mods);
// True for the first beep since the queue last ran empty and the program turned to the
// host for input: beeps between two such turns come at once, and sound once.
bool FirstBeepOfTurn();

// Called for every input message the queue hands to the program.
void SetInputTakenHook(void (*hook)());
// Waits for a locked file with the screen kept drawn, the busy sign shown and what the user
// types kept for afterwards.
platform::files::LockWaiter& ScreenKeepingLockWaiter();

// Runs messages until `done` says so; used by modal loops (dialogs, message
// boxes, menus). Returns false when WM_QUIT arrived (it is posted again).
template <typename Done, typename Handle>
bool RunModalLoop(Done done, Handle handle) {
    MSG msg;
    while (!done()) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!handle(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return true;
}

} // namespace platform::user
