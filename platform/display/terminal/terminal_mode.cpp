#include "display/terminal/terminal_mode.h"

namespace platform::display {

bool TerminalMode::save(int fd) {
    if (tcgetattr(fd, &saved_) != 0)
        return false;
    fd_ = fd;
    ours_ = saved_;
    ours_.c_lflag &= ~(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    ours_.c_iflag &= ~(IXON | BRKINT | PARMRK | ICRNL);
    ours_.c_oflag &= ~ONLCR;
    ours_.c_cc[VMIN] = 1;
    ours_.c_cc[VTIME] = 0;
    return true;
}

void TerminalMode::apply() const {
    if (fd_ >= 0)
        tcsetattr(fd_, TCSANOW, &ours_);
}

TerminalMode::~TerminalMode() {
    if (fd_ >= 0)
        tcsetattr(fd_, TCSANOW, &saved_);
}

} // namespace platform::display
