/*
 * Derives the display's line settings from a copy of those found, so flags not named here stay as
 * they were.
 */
#include "display/terminal/terminal_mode.h"

namespace platform::display {

bool TerminalMode::save(int fd) {
    if (tcgetattr(fd, &saved_) != 0)
        return false;
    // Set only after a successful read, so apply() and the destructor leave other descriptors
    // alone.
    fd_ = fd;
    ours_ = saved_;
    ours_.c_lflag &= ~(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    ours_.c_iflag &= ~(IXON | BRKINT | PARMRK | ICRNL);
    ours_.c_oflag &= ~ONLCR;
    // Tabs reach the terminal as they are: a cursor move, never spaces over the cells.
    ours_.c_oflag = (ours_.c_oflag & ~TABDLY) | TAB0;
    ours_.c_cc[VMIN] = 1;
    ours_.c_cc[VTIME] = 0;
    return true;
}

void TerminalMode::apply() const {
    if (fd_ >= 0)
        tcsetattr(fd_, TCSANOW, &ours_);
}

bool TerminalMode::keepsTabs() const {
    termios now{};
    // Asks the terminal afresh; without OPOST the tab setting has no effect.
    return fd_ >= 0 && tcgetattr(fd_, &now) == 0 &&
           (!(now.c_oflag & OPOST) || (now.c_oflag & TABDLY) == TAB0);
}

TerminalMode::~TerminalMode() {
    if (fd_ >= 0)
        tcsetattr(fd_, TCSANOW, &saved_);
}

} // namespace platform::display
