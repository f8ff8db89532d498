#include "display/terminal/terminal_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace platform::display {
namespace {

// On a blocking descriptor, bytes go in pieces the terminal takes once it takes any at all.
constexpr std::size_t kBlockingPiece = 256;

} // namespace

TerminalWriter::~TerminalWriter() {
    if (own_)
        close(fd_);
}

void TerminalWriter::open(int fd, int wakeFd) {
    if (own_)
        close(fd_);
    wakeFd_ = wakeFd;
    // The same terminal opened anew: O_NONBLOCK there leaves standard input and output
    // (which share one description with the shell) blocking.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    own_ = own >= 0;
    fd_ = own_ ? own : fd;
}

// Waits until the terminal takes bytes; false after stallMs, on a signal, or when it is gone.
bool TerminalWriter::waitWritable(int stallMs, bool signalsCut) const {
    for (;;) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        int ready = poll(fds, wakeFd_ >= 0 && signalsCut ? 2 : 1, stallMs);
        if (ready < 0 && errno == EINTR)
            continue; // the signal's wake-up byte tells it on the next round
        if (ready <= 0 || (fds[1].revents & POLLIN))
            return false;
        return (fds[0].revents & POLLOUT) != 0;
    }
}

bool TerminalWriter::write(const char* bytes, std::size_t n, int stallMs, bool signalsCut) const {
    while (n > 0) {
        if (fd_ < 0 || (!own_ && !waitWritable(stallMs, signalsCut)))
            return false;
        ssize_t w = ::write(fd_, bytes, own_ ? n : std::min(n, kBlockingPiece));
        if (w > 0) {
            bytes += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false; // a terminal that is gone just refuses the bytes
        if (!waitWritable(stallMs, signalsCut))
            return false;
    }
    return true;
}

} // namespace platform::display
