#pragma once

// Input messages: posting them with their modifier state, and reading it back.

#include "display/input.h"

#include <windows.h>

#include <string>

namespace platform::user {

void PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                      const display::Modifiers& mods, POINT pt);
const display::Modifiers& CurrentModifiers();
// Where the pointer was last reported, in screen pixels.
POINT PointerPosition();
// The host's signal (SIGHUP, a second SIGTERM...) that ended the program without the
// windows' consent, so that changes may be lost; 0 when the program ended as asked.
int SignalThatEnded();

// The clipboard's CF_TEXT, for hosts that paste (and tests).
void SetClipboardText(const std::string& cp932);
std::string ClipboardText();

} // namespace platform::user
