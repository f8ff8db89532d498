// Opening, creating (by safe replacement) and deleting files by DOS name.

#include "kernel/file_table.h"

#include "kernel/dos_names.h"
#include "kernel/file_lock.h"
#include "kernel/host_dir.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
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

// A name beside `target` starting with "." so listings never show it.
std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + host::BaseOf(target) + "." + std::to_string(getpid()) + "." +
                       std::to_string(counter++) + "." + std::to_string(attempt) + ".tmp";
    if (name.size() > NAME_MAX)
        name = ".dorvu." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
    return host::Join(host::ParentOf(target), name);
}

} // namespace

OpenResult OpenExisting(const std::string& dosName, int access, bool exclusive) {
    if (access < 0 || access > 2)
        return Failure(kAccessDenied);
    // Opened first and checked after: opening changes nothing, and one fstat is all it costs.
    // O_NONBLOCK keeps a FIFO or device under a song's name from blocking the open.
    int flags = OpenFlagsFor(access) | O_NONBLOCK;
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
    if (exclusive && !LockExclusive(fd, name.hostPath, flags))
        return Failure(kAccessDenied);
    auto file = std::make_unique<FileHandle>();
    file->fd = std::move(fd);
    file->hostPath = std::move(name.hostPath);
    file->canRead = access != 1;
    file->canWrite = access != 0;
    // A lock may have waited for another writer: then the size is asked again.
    file->knownSize = exclusive ? -1 : st.st_size;
    return OpenResult{std::move(file), kNoError};
}

OpenResult CreateReplacement(const std::string& dosName, bool exclusive, bool readOnly) {
    dos::Resolved name = dos::LookUpDosName(dosName);
    if (name.status != dos::Lookup::Found && name.status != dos::Lookup::MissingLast)
        return Failure(ErrorOfLookup(name.status));
    std::string target = name.hostPath;
    struct stat st;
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
    host::UniqueFd fd;
    std::string temp;
    for (unsigned attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        temp = TemporaryNameFor(target, attempt);
        fd = host::UniqueFd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.Valid() && errno != EEXIST)
            return Failure(ErrorOfErrno(errno));
    }
    if (!fd.Valid())
        return Failure(kAccessDenied);
    auto file = std::make_unique<FileHandle>();
    file->replacing = true;
    file->tempPath = temp;
    file->hostPath = target;
    file->canRead = true;
    file->canWrite = true;
    file->makeReadOnly = readOnly;
    if (exists) {
        // The new file keeps the old one's permissions (and owner, where we may set it).
        if (geteuid() == 0 && fchown(fd.Get(), st.st_uid, st.st_gid) != 0) {
            // Keep our own owner; the permissions below still apply.
        }
        fchmod(fd.Get(), st.st_mode & 07777);
    }
    if (exclusive && !LockExclusive(fd, temp, O_RDWR))
        return Failure(kAccessDenied); // the destructor removes the temporary
    file->fd = std::move(fd);
    return OpenResult{std::move(file), kNoError};
}

bool CommitReplacement(FileHandle& file) {
    bool ok = !file.writeFailed;
    if (ok && file.makeReadOnly) {
        struct stat st;
        ok = fstat(file.fd.Get(), &st) == 0 && fchmod(file.fd.Get(), st.st_mode & ~0222u) == 0;
    }
    ok = ok && fsync(file.fd.Get()) == 0;
    ok = ok && ::rename(file.tempPath.c_str(), file.hostPath.c_str()) == 0;
    dos::ForgetListings();
    if (!ok)
        return false; // the destructor removes the temporary
    file.tempPath.clear();
    host::UniqueFd dir(
        ::open(host::ParentOf(file.hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        fsync(dir.Get());
    return file.fd.Close();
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
