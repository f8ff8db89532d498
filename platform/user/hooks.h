#pragma once

// How the parts of USER meet without knowing each other's insides.

#include "user/window.h"

#include <functional>

namespace platform::user {

// Starts the window system on first use: registers the predefined classes (button, edit,
// static, listbox, scrollbar, mdiclient, the dialog class) and connects the kernel.
void EnsureSystemClasses();
// Hands the kernel the window system's callbacks (a lock wait, input taken).
void ConnectKernel();

// Parts with state of their own register a reset so tests start afresh.
struct ResetRegistration {
    explicit ResetRegistration(void (*reset)());
};
void ResetSubsystems();

// Application classes, for RegisterClass and the window creator.
WindowClass* AddApplicationClass(WindowClass cls);
bool RemoveApplicationClass(std::string_view name);

// The message loop calls this each time the program goes idle (tests).
void SetIdleHook(std::function<void()> hook);

} // namespace platform::user
