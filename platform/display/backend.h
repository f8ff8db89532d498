#pragma once

// The displays a program can be shown on. Each backend registers itself from its own file
// (a BackendRegistration); OpenDisplay picks one at start.

#include "display/display.h"

#include <memory>
#include <string>

namespace platform::display {

struct Backend {
    const char* name; // what the program's DISPLAY setting names it by: "terminal"
    // When none is named, the backends the host offers are tried, lowest rank first.
    int rank;
    // Whether the host offers it without being asked (a reachable host display, a terminal).
    bool (*offered)();
    // Starts it; nullptr when it cannot, with the reason in `why`.
    std::unique_ptr<Display> (*open)(std::string& why);
};

class BackendRegistration {
public:
    explicit BackendRegistration(const Backend& backend);
};

// Starts the display the program's DISPLAY setting names ("NOTEPAD_DISPLAY=terminal" for a
// module NOTEPAD), else the first one the host offers, and makes it the active display. False,
// with a message on standard error, when none starts.
bool OpenDisplay();

} // namespace platform::display
