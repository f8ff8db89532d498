#pragma once

#include <termios.h>

#include <string>

namespace platform::display {

// The signals a terminal program must answer. While one of these lives, SIGWINCH, SIGCONT,
// SIGTERM, SIGINT and SIGHUP are noted and wake wakeFd(). Any other signal that ends the
// program (a crash, SIGALRM, SIGUSR1, SIGXCPU...) puts the terminal back as it was found
// (saved settings, main screen, cursor, no mouse reporting) and then takes its default course;
// one that stops it (SIGTSTP, SIGTTIN, SIGTTOU) does the same before the stop, and SIGCONT
// tells the display to set the terminal up again. Only one may live at a time.
class TerminalSignals {
public:
    explicit TerminalSignals(const termios& saved);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Where the handlers write: a descriptor that never blocks.
    void useOutput(int fd);
    // Bytes written before the rest when the terminal is put back (at most 63; longer ones are
    // dropped), "" for none.
    void restoreFirst(const std::string& bytes);

    struct Pending {
        bool resize = false;
        bool continued = false; // stopped and going on: the screen is to be drawn anew
        int terminate = 0;      // SIGTERM or SIGINT, 0 if none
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
