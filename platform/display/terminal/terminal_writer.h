#pragma once

#include <cstddef>

namespace platform::display {

// Writes to the terminal without ever waiting long for it: through a file description of its
// own, opened non-blocking (the program's standard output stays as it was), waiting while the
// terminal takes no bytes for a bounded time at most, and not at all once a signal came (the
// wake-up descriptor is readable).
class TerminalWriter {
public:
    TerminalWriter() = default;
    ~TerminalWriter();
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    // Writes to the terminal on `fd` from now on; `wakeFd` (or -1) cuts a wait short.
    void open(int fd, int wakeFd);
    // All of the bytes, or false when the terminal took none for `stallMs` or (unless
    // `signalsCut` is false) a signal came while it was waited for; what was left unwritten
    // is dropped.
    bool write(const char* bytes, std::size_t n, int stallMs, bool signalsCut = true) const;
    // The descriptor written to: one a signal handler may write to without blocking.
    int fd() const { return fd_; }

private:
    bool waitWritable(int stallMs, bool signalsCut) const;

    int fd_ = -1;
    bool own_ = false;
    int wakeFd_ = -1;
};

} // namespace platform::display
