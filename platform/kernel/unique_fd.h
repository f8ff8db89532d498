/*
 * Gives a host file descriptor a single owner that can be moved but not copied. Moving and closing
 * both leave -1 behind, so the destructor does not close the same number twice.
 */
#pragma once

// A host file descriptor, closed on destruction.

#include <unistd.h>
#include <utility>

namespace platform::host {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this test, a self-move would close the descriptor it is meant to keep.
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now; false if the host reported an error.
    bool Close() {
        if (fd_ < 0)
            return true;
        // fd_ is cleared even when close fails, so the destructor does not try again.
        int rc = ::close(std::exchange(fd_, -1));
        return rc == 0;
    }

private:
    void Reset() {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }
    int fd_ = -1;
};

} // namespace platform::host
