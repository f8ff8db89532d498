#include "display/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform::display {

const char kTerminalRestore[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l\033[?2004l\033[?1036;"
                                "1039r\033(B\017\033[0m\033[?25h\033[?1049l\r\n";

namespace {

constexpr int kNoted[] = {SIGWINCH, SIGTERM, SIGINT, SIGHUP};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

// What a signal handler may touch: plain flags, a pipe and the saved settings.
struct SignalState {
    volatile sig_atomic_t resize = 0;
    volatile sig_atomic_t terminate = 0;
    volatile sig_atomic_t hangup = 0;
    int pipe[2] = {-1, -1};
    termios saved{};
    struct sigaction previous[sizeof(kNoted) / sizeof(int) + sizeof(kCrashes) / sizeof(int)]{};
    struct sigaction previousPipe {};
};

SignalState& State() {
    static SignalState state;
    return state;
}

void Wake() {
    int saved = errno;
    char b = 1;
    [[maybe_unused]] ssize_t n = write(State().pipe[1], &b, 1);
    errno = saved;
}

void OnNoted(int sig) {
    SignalState& s = State();
    if (sig == SIGWINCH)
        s.resize = 1;
    else if (sig == SIGHUP)
        s.hangup = 1;
    else
        s.terminate = 1;
    Wake();
}

void OnCrash(int sig) {
    SignalState& s = State();
    [[maybe_unused]] ssize_t n =
        write(STDOUT_FILENO, kTerminalRestore, sizeof kTerminalRestore - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &s.saved);
    signal(sig, SIG_DFL);
    raise(sig);
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, previous);
}

} // namespace

TerminalSignals::TerminalSignals(const termios& saved) {
    SignalState& s = State();
    s.saved = saved;
    s.resize = 0;
    s.terminate = 0;
    s.hangup = 0;
    if (pipe(s.pipe) == 0) {
        for (int fd : s.pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    std::size_t k = 0;
    for (int sig : kNoted)
        Install(sig, OnNoted, SA_RESTART, &s.previous[k++]);
    for (int sig : kCrashes)
        Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER, &s.previous[k++]);
    // A terminal behind a broken connection fails writes instead of killing us.
    Install(SIGPIPE, SIG_IGN, 0, &s.previousPipe);
}

TerminalSignals::~TerminalSignals() {
    SignalState& s = State();
    std::size_t k = 0;
    for (int sig : kNoted)
        sigaction(sig, &s.previous[k++], nullptr);
    for (int sig : kCrashes)
        sigaction(sig, &s.previous[k++], nullptr);
    sigaction(SIGPIPE, &s.previousPipe, nullptr);
    for (int& fd : s.pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

TerminalSignals::Pending TerminalSignals::take() {
    SignalState& s = State();
    char buf[64];
    while (s.pipe[0] >= 0 && read(s.pipe[0], buf, sizeof buf) > 0) {
    }
    Pending p;
    p.resize = s.resize != 0;
    p.terminate = s.terminate != 0;
    p.hangup = s.hangup != 0;
    s.resize = 0;
    s.terminate = 0;
    s.hangup = 0;
    return p;
}

int TerminalSignals::wakeFd() const {
    return State().pipe[0];
}

} // namespace platform::display
