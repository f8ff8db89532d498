#include "display/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace platform::display {

const char kTerminalRestore[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l\033[?2004l\033[?1036;"
                                "1039r\033(B\017\033[0m\033[?25h\033[?1049l\r\n";

namespace {

constexpr int kNoted[] = {SIGWINCH, SIGCONT, SIGTERM, SIGINT, SIGHUP};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGTRAP, SIGSYS};
// The others whose default course ends the program (SIGXFSZ aside: file writes ignore it, so
// that a write beyond the size limit fails instead).
constexpr int kEnding[] = {SIGXCPU,   SIGALRM, SIGUSR1, SIGUSR2,  SIGPROF,
                           SIGVTALRM, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int kStopping[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t kHandled =
    std::size(kNoted) + std::size(kCrashes) + std::size(kEnding) + std::size(kStopping);

// What a signal handler may touch: plain flags, a pipe, a descriptor and the saved settings.
struct SignalState {
    volatile sig_atomic_t resize = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t terminate = 0;
    volatile sig_atomic_t hangup = 0;
    int pipe[2] = {-1, -1};
    int out = STDOUT_FILENO;
    char first[64] = {};
    volatile sig_atomic_t firstLength = 0;
    termios saved{};
    struct sigaction previous[kHandled] {};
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

void Put(const char* bytes, std::size_t length) {
    [[maybe_unused]] ssize_t n = write(State().out, bytes, length);
}

// Puts the terminal back as it was found.
void Restore() {
    SignalState& s = State();
    if (s.firstLength > 0)
        Put(s.first, static_cast<std::size_t>(s.firstLength));
    Put(kTerminalRestore, std::strlen(kTerminalRestore));
    tcsetattr(STDIN_FILENO, TCSANOW, &State().saved);
}

void OnNoted(int sig) {
    SignalState& s = State();
    if (sig == SIGWINCH)
        s.resize = 1;
    else if (sig == SIGCONT)
        s.continued = 1;
    else if (sig == SIGHUP)
        s.hangup = 1;
    else
        s.terminate = sig;
    Wake();
}

void OnEnding(int sig) {
    Restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnStopping(int sig) {
    int saved = errno;
    Restore();
    // Stopped here by the signal's own default course: blocked while this handler runs, it
    // comes the moment it is unblocked. The display sets the terminal up again on SIGCONT.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    signal(sig, SIG_DFL);
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    struct sigaction sa {};
    sa.sa_handler = OnStopping;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
    errno = saved;
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, previous);
}

// Installs a handler unless whoever started us ignores the signal: then it stays ignored.
void InstallUnlessIgnored(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    sigaction(sig, nullptr, previous);
    if (previous->sa_handler != SIG_IGN)
        Install(sig, handler, flags, nullptr);
}

} // namespace

TerminalSignals::TerminalSignals(const termios& saved) {
    SignalState& s = State();
    s.saved = saved;
    s.resize = 0;
    s.continued = 0;
    s.terminate = 0;
    s.hangup = 0;
    s.out = STDOUT_FILENO;
    s.firstLength = 0;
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
        Install(sig, OnEnding, SA_RESETHAND | SA_NODEFER, &s.previous[k++]);
    for (int sig : kEnding)
        InstallUnlessIgnored(sig, OnEnding, SA_RESETHAND | SA_NODEFER, &s.previous[k++]);
    for (int sig : kStopping)
        InstallUnlessIgnored(sig, OnStopping, SA_RESTART, &s.previous[k++]);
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
    for (int sig : kEnding)
        sigaction(sig, &s.previous[k++], nullptr);
    for (int sig : kStopping)
        sigaction(sig, &s.previous[k++], nullptr);
    sigaction(SIGPIPE, &s.previousPipe, nullptr);
    s.firstLength = 0;
    s.out = STDOUT_FILENO;
    for (int& fd : s.pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void TerminalSignals::useOutput(int fd) {
    State().out = fd;
}

void TerminalSignals::restoreFirst(const std::string& bytes) {
    SignalState& s = State();
    s.firstLength = 0;
    if (bytes.empty() || bytes.size() >= sizeof s.first)
        return;
    std::memcpy(s.first, bytes.data(), bytes.size());
    std::atomic_signal_fence(std::memory_order_seq_cst); // the bytes before their length
    s.firstLength = static_cast<sig_atomic_t>(bytes.size());
}

TerminalSignals::Pending TerminalSignals::take() {
    SignalState& s = State();
    char buf[64];
    while (s.pipe[0] >= 0 && read(s.pipe[0], buf, sizeof buf) > 0) {
    }
    Pending p;
    p.resize = s.resize != 0;
    p.continued = s.continued != 0;
    p.terminate = s.terminate;
    p.hangup = s.hangup != 0;
    s.resize = 0;
    s.continued = 0;
    s.terminate = 0;
    s.hangup = 0;
    return p;
}

int TerminalSignals::wakeFd() const {
    return State().pipe[0];
}

} // namespace platform::display
