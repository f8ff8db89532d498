#pragma once

#include <termios.h>

namespace platform::display {

// The signals a terminal program must answer. While one of these lives, SIGWINCH,
// SIGTERM, SIGINT and SIGHUP are noted and wake wakeFd(); a crash signal puts the
// terminal back as it was found (saved settings, main screen, cursor, no mouse
// reporting) and then takes its default course. Only one may live at a time.
class TerminalSignals {
public:
    explicit TerminalSignals(const termios& saved);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    struct Pending {
        bool resize = false;
        bool terminate = false;
        bool hangup = false;
    };
    // What came since the last call; the wake-up bytes are drained.
    Pending take();
    // Readable when a signal came.
    int wakeFd() const;
};

// The bytes that undo what the terminal display turned on.
extern const char kTerminalRestore[];

} // namespace platform::display
