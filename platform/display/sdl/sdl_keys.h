#pragma once

#include "display/input.h"

#include <deque>

union SDL_Event;

namespace platform::display {

// What the key events of one keystroke leave for the next ones.
struct SdlKeyState {
    bool altAlone = false;  // Alt went down and nothing else since
    bool skipText = false;  // the keystroke already gave a key: drop its text
    bool composing = false; // an input method composes: its keys are its own
};

// Turns one SDL event into the display's input events (none for most);
// scale is the host pixels per virtual pixel.
void TranslateSdlEvent(const SDL_Event& ev, int scale, SdlKeyState& state,
                       std::deque<InputEvent>& out);

} // namespace platform::display
