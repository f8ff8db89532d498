// Finishing a replacement in place: the new image is copied over the file itself, so that its
// owner, group and links stay; the old image waits beside it until the new one is whole.

#include "kernel/file_table.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::files {
namespace {

// Makes `to` hold exactly what `from` holds.
bool CopyContents(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    off_t at = 0;
    for (;;) {
        ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            ssize_t n = ::pwrite(to, buffer.data() + done, static_cast<size_t>(got - done), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
            at += n;
        }
    }
    return ::ftruncate(to, at) == 0;
}

bool CopyDurably(int from, int to) {
    return CopyContents(from, to) && ::fsync(to) == 0;
}

} // namespace

bool CommitInPlace(FileHandle& file) {
    int target = file.target.Get();
    std::string backupPath;
    host::UniqueFd backup = CreateBeside(file.hostPath, ".old", backupPath);
    if (!backup.Valid())
        return false;
    if (!CopyDurably(target, backup.Get())) {
        ::unlink(backupPath.c_str());
        return false;
    }
    SyncDirectoryOf(file.hostPath);
    struct stat st;
    bool written = CopyDurably(file.fd.Get(), target) && fstat(target, &st) == 0 &&
                   ((st.st_mode & 07777) == file.finalMode || SetMode(target, file.finalMode));
    if (written && file.target.Close()) {
        ::unlink(backupPath.c_str());
        SyncDirectoryOf(file.hostPath);
        return true; // the destructor removes the temporary
    }
    // The old image goes back (through the file opened anew when its close failed); should
    // that fail too, it stays beside the file.
    host::UniqueFd again =
        file.target.Valid()
            ? std::move(file.target)
            : host::UniqueFd(::open(file.hostPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (again.Valid() && CopyDurably(backup.Get(), again.Get()) && again.Close())
        ::unlink(backupPath.c_str());
    return false;
}

} // namespace platform::files
