// Writes through a handle, a replacement's gathered into one host write per megabyte.

#include "kernel/file_table.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace platform::files {
namespace {

constexpr size_t kGatherBytes = 1u << 20;

// Writes all of `bytes` at `at` (or at the host's own pointer on a pipe or device); the
// count written, with errno set when it falls short (ENOSPC for a write that took nothing).
size_t PutBytes(int fd, const char* in, size_t bytes, off_t at) {
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pwrite(fd, in + done, bytes - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == ESPIPE)
            n = ::write(fd, in + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return done;
        done += static_cast<size_t>(n);
    }
    return done;
}

// As DOS says a failed write: a full disk is a short count (maybe 0), any other error -1.
unsigned DosCountOfFailure(unsigned done) {
    bool full = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
    return done || full ? done : UINT_MAX;
}

} // namespace

bool FlushWrites(FileHandle& file) {
    if (file.pending.empty())
        return true;
    size_t n = PutBytes(file.fd.Get(), file.pending.data(), file.pending.size(), file.pendingAt);
    bool ok = n == file.pending.size();
    file.pending.clear();
    if (!ok)
        file.writeFailed = true;
    return ok;
}

unsigned WriteBytes(FileHandle& file, const char* in, unsigned bytes) {
    file.knownSize = -1;
    bool continues = file.position == file.pendingAt + static_cast<off_t>(file.pending.size());
    if (!file.pending.empty() && (!continues || file.pending.size() + bytes > kGatherBytes) &&
        !FlushWrites(file))
        return DosCountOfFailure(0);
    if (file.replacing && file.wroteOnce && bytes < kGatherBytes) {
        if (file.pending.empty()) {
            file.pending.reserve(kGatherBytes);
            file.pendingAt = file.position;
        }
        file.pending.insert(file.pending.end(), in, in + bytes);
        file.position += bytes;
        return bytes;
    }
    file.wroteOnce = true;
    size_t done = PutBytes(file.fd.Get(), in, bytes, file.position);
    file.position += static_cast<off_t>(done);
    if (done == bytes)
        return bytes;
    file.writeFailed = true;
    return DosCountOfFailure(static_cast<unsigned>(done));
}

} // namespace platform::files
