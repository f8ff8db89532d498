#pragma once

#include <termios.h>

namespace platform::display {

// The terminal's line settings while the display runs: every byte as it comes (no line
// editing, echo or signal keys), carriage returns, line feeds and tabs as they are; the
// settings it was found in are put back when this ends.
class TerminalMode {
public:
    TerminalMode() = default;
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // Notes the settings of the terminal on fd; false when it is none.
    bool save(int fd);
    // Our settings, again after a stop.
    void apply() const;
    // The terminal's settings send tabs as they are (not as spaces).
    bool keepsTabs() const;
    const termios& saved() const { return saved_; }

private:
    int fd_ = -1;
    termios saved_{};
    termios ours_{};
};

} // namespace platform::display
