// Opening, creating (by safe replacement) and deleting files by DOS name.

#include "kernel/file_table.h"

#include "kernel/dos_names.h"
#include "kernel/file_lock.h"
#include "kernel/host_dir.h"
#include "kernel/module.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

DosError ErrorOfLookup(dos::Lookup status) {
    return status == dos::Lookup::PathMissing ? kPathNotFound : kFileNotFound;
}

DosError ErrorOfErrno(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        default:
            return kAccessDenied;
    }
}

int OpenFlagsFor(int access) {
    switch (access) {
        case 1:
            return O_WRONLY;
        case 2:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

OpenResult Failure(DosError error) {
    OpenResult result;
    result.error = error;
    return result;
}

// A name beside `target` starting with "." so listings never show it, ending in `suffix`.
std::string TemporaryNameFor(const std::string& target, unsigned attempt, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + host::BaseOf(target) + "." + std::to_string(getpid()) + "." +
                       std::to_string(counter++) + "." + std::to_string(attempt) + suffix;
    if (name.size() > NAME_MAX)
        name = "." + std::string(module::ShortName()) + "." + std::to_string(getpid()) + "." +
               std::to_string(counter++) + suffix;
    return host::Join(host::ParentOf(target), name);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == s.npos;
}

// The process id in a temporary's name made by TemporaryNameFor for the file `base`
// (".BASE.<pid>.<n>.<attempt>.tmp"); 0 for any other name.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
    std::string_view tail = ".tmp";
    if (name.size() < base.size() + 2 + tail.size() || name[0] != '.' ||
        name.substr(1, base.size()) != base || name[1 + base.size()] != '.' ||
        !name.ends_with(tail))
        return 0;
    std::string_view numbers = name.substr(base.size() + 2);
    numbers.remove_suffix(tail.size());
    size_t first = numbers.find('.');
    size_t second = first == numbers.npos ? numbers.npos : numbers.find('.', first + 1);
    if (second == numbers.npos || !AllDigits(numbers.substr(0, first)) ||
        !AllDigits(numbers.substr(first + 1, second - first - 1)) ||
        !AllDigits(numbers.substr(second + 1)))
        return 0;
    long pid = std::stol(std::string(numbers.substr(0, first)));
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporaries of `target` whose process is gone (killed in the middle of a
// replacement): only plain files of our own naming, never those of a living process.
void RemoveDeadTemporaries(const std::string& target) {
    std::string dir = host::ParentOf(target);
    std::string base = host::BaseOf(target);
    if (dos::ListedWithoutTemporaries(dir))
        return; // a large directory is not read twice

    host::DirHandle handle = host::OpenDir(dir);
    if (!handle)
        return;
    std::vector<std::string> dead;
    while (dirent* e = readdir(handle.get())) {
        pid_t owner = TemporaryOwner(e->d_name, base);
        if (owner == 0 || owner == getpid())
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue; // alive, or not ours to ask about
        dead.push_back(host::Join(dir, e->d_name));
    }
    for (const std::string& path : dead) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
}

// The mode a new file gets: what the umask leaves of rw for everyone.
unsigned NewFileMode() {
    mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the new file `fd` the owner and group of `old`; false when the host refuses.
bool KeepOwner(int fd, const struct stat& old) {
    struct stat mine;
    if (fstat(fd, &mine) != 0)
        return false;
    if (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid)
        return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The file itself, open for writing it in place: invalid when it cannot be written so (left
// as it is, no error) or is no longer the file `old` describes. An exclusive one is locked,
// unless this process holds its lock already; `error` tells a lock that could not be had.
host::UniqueFd OpenInPlace(const std::string& target, const struct stat& old, bool exclusive,
                           DosError& error) {
    host::UniqueFd fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        return {};
    if (!exclusive || LockedHere(st.st_dev, st.st_ino))
        return fd;
    switch (LockExclusive(fd, target, O_RDWR | O_NOFOLLOW | O_NONBLOCK)) {
        case LockResult::Locked:
            return fd;
        case LockResult::Busy:
            error = kSharingViolation;
            break;
        case LockResult::GivenUp:
            error = kFailed;
            break;
        case LockResult::Failed:
            error = kLockViolation;
            break;
    }
    return {};
}

} // namespace

host::UniqueFd CreateBeside(const std::string& target, const char* suffix, std::string& path) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        path = TemporaryNameFor(target, attempt, suffix);
        // Nobody else may read what is written until it stands under the file's name.
        host::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.Valid() || errno != EEXIST)
            return fd;
    }
    errno = EACCES;
    return {};
}

bool SetMode(int fd, unsigned mode) {
    if (fchmod(fd, mode) == 0)
        return true;
    // A file system that keeps no modes (FAT, some network and FUSE ones) says so.
    return errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP || errno == ENOTSUP;
}

void SyncDirectoryOf(const std::string& path) {
    host::UniqueFd dir(::open(host::ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        fsync(dir.Get());
}

OpenResult OpenExisting(const std::string& dosName, int access, bool exclusive) {
    if (access < 0 || access > 2)
        return Failure(kAccessDenied);
    // A read of a file just listed may find its head read ahead.
    if (access == 0 && !exclusive)
        if (OpenResult prefetched = OpenPrefetched(dosName); prefetched.file)
            return prefetched;
    // Opened first and checked after: opening changes nothing, and one fstat is all it costs.
    // O_NONBLOCK keeps a FIFO or device under a song's name from blocking the open.
    int flags = OpenFlagsFor(access) | O_NONBLOCK;
    if (exclusive && access != 0)
        flags |= O_NOFOLLOW;
    dos::OpenedName name = dos::OpenDosName(dosName, flags, exclusive); // a lock needs the path
    if (name.status != dos::Lookup::Found)
        return Failure(ErrorOfLookup(name.status));
    if (!name.fd.Valid())
        return Failure(ErrorOfErrno(name.error));
    host::UniqueFd fd = std::move(name.fd);
    struct stat st;
    if (fstat(fd.Get(), &st) != 0)
        return Failure(ErrorOfErrno(errno));
    // Only plain files are DOS files; on them O_NONBLOCK changes nothing, so it can stay.
    if (!S_ISREG(st.st_mode))
        return Failure(kAccessDenied);
    // The owner-write bit is the read-only attribute, whoever we run as.
    if (access != 0 && dos::IsReadOnlyMode(st.st_mode))
        return Failure(kAccessDenied);
    if (exclusive) {
        switch (LockExclusive(fd, name.hostPath, flags)) {
            case LockResult::Locked:
                break;
            case LockResult::Busy:
                return Failure(kSharingViolation);
            case LockResult::GivenUp:
                return Failure(kFailed);
            case LockResult::Failed:
                return Failure(kLockViolation);
        }
    }
    auto file = std::make_unique<FileHandle>();
    file->locked = exclusive;
    file->fd = std::move(fd);
    file->hostPath = std::move(name.hostPath);
    file->canRead = access != 1;
    file->canWrite = access != 0;
    // A lock may have waited for another writer: then the size is asked again.
    file->knownSize = exclusive ? -1 : st.st_size;
    file->beyondDosSize = st.st_size > kMaxDosFileSize;
    return OpenResult{std::move(file), kNoError};
}

DosError CheckExists(const std::string& dosName) {
    dos::Resolved name = dos::LookUpDosName(dosName);
    if (name.status != dos::Lookup::Found)
        return ErrorOfLookup(name.status);
    struct stat st;
    if (stat(name.hostPath.c_str(), &st) != 0)
        return ErrorOfErrno(errno);
    return S_ISREG(st.st_mode) ? kNoError : kAccessDenied;
}

OpenResult CreateReplacement(const std::string& dosName, bool exclusive, bool readOnly) {
    dos::Resolved name = dos::LookUpDosName(dosName);
    if (name.status != dos::Lookup::Found && name.status != dos::Lookup::MissingLast)
        return Failure(ErrorOfLookup(name.status));
    std::string target = name.hostPath;
    struct stat st;
    if (exclusive && lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return Failure(kAccessDenied);
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode) || dos::IsReadOnlyMode(st.st_mode))
            return Failure(kAccessDenied);
        // Replace what a symbolic link points to, not the link.
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    RemoveDeadTemporaries(target);
    std::string temp;
    host::UniqueFd fd = CreateBeside(target, ".tmp", temp);
    if (!fd.Valid())
        return Failure(ErrorOfErrno(errno));
    auto file = std::make_unique<FileHandle>();
    file->replacing = true;
    file->tempPath = temp;
    file->hostPath = target;
    file->canRead = true;
    file->canWrite = true;
    // The new file keeps the old one's permissions, owner and group.
    file->finalMode = exists ? st.st_mode & 07777 : NewFileMode();
    if (readOnly)
        file->finalMode &= ~0222u;
    if (exists && (st.st_nlink > 1 || !KeepOwner(fd.Get(), st))) {
        // A rename would split the links or change the owner: the file is written in place.
        DosError error = kNoError;
        file->target = OpenInPlace(target, st, exclusive, error);
        if (error != kNoError)
            return Failure(error); // the destructor removes the temporary
        // Not writable as it stands: the directory still lets it be replaced.
        file->inPlace = file->target.Valid();
    }
    if (exclusive && !file->inPlace && LockExclusive(fd, temp, O_RDWR) != LockResult::Locked)
        return Failure(kAccessDenied); // the destructor removes the temporary
    file->fd = std::move(fd);
    return OpenResult{std::move(file), kNoError};
}

bool CommitReplacement(FileHandle& file) {
    if (!FlushWrites(file) || file.writeFailed)
        return false;
    if (file.inPlace) {
        bool ok = CommitInPlace(file);
        dos::ForgetListings();
        return ok;
    }
    // Everything that can fail is done before the rename, so a failure leaves the old file.
    bool ok = SetMode(file.fd.Get(), file.finalMode) && fsync(file.fd.Get()) == 0 &&
              file.fd.Close() && ::rename(file.tempPath.c_str(), file.hostPath.c_str()) == 0;
    dos::ForgetListings();
    if (!ok)
        return false; // the destructor removes the temporary
    file.tempPath.clear();
    SyncDirectoryOf(file.hostPath);
    return true;
}

DosError DeleteDosFile(const std::string& dosName) {
    dos::Resolved name = dos::LookUpDosName(dosName);
    if (name.status != dos::Lookup::Found)
        return ErrorOfLookup(name.status);
    struct stat st;
    if (lstat(name.hostPath.c_str(), &st) != 0)
        return ErrorOfErrno(errno);
    if (S_ISDIR(st.st_mode))
        return kAccessDenied;
    struct stat target;
    if (stat(name.hostPath.c_str(), &target) == 0 && dos::IsReadOnlyMode(target.st_mode))
        return kAccessDenied;
    dos::ForgetListings();
    if (::unlink(name.hostPath.c_str()) != 0)
        return ErrorOfErrno(errno);
    return kNoError;
}

} // namespace platform::files
