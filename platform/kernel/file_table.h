#pragma once

// The DOS file handle table: HFILE values from 5 up, each an open host file.

#include "kernel/head_prefetch.h"
#include "kernel/unique_fd.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::files {

// The largest file DOS can hold; a host file beyond it reads as an error.
inline constexpr off_t kMaxDosFileSize = 0xFFFFFFFFll;

// DOS error codes reported in OFSTRUCT.nErrCode.
enum DosError : unsigned {
    kNoError = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kSharingViolation = 32, // another process holds the file locked
    kLockViolation = 33,    // the file could not be locked at all (a lock error, not a holder)
    kFailed = 83,           // the wait for a lock was given up: the session is ending
};

struct FileHandle {
    host::UniqueFd fd;
    std::string hostPath; // for a replacement, the target; for an exclusive open, the name
    bool canRead = true;
    bool canWrite = false;
    // The file pointer, kept here: reads and writes go to it by pread/pwrite, so a seek or a
    // position query costs no host call (only a move from the end asks for the size).
    off_t position = 0;
    // The size the open saw, good until the first transfer or size change (-1: ask the host).
    // Reading a file's length straight after opening it then costs no second fstat.
    off_t knownSize = -1;
    // Larger than the 4 GB - 1 a DOS file can hold: no read may take a piece of it as a file.
    bool beyondDosSize = false;

    // A file opened from its head read ahead: no host file is open until a read goes beyond
    // the head (fd then opened on the same file, or the read fails).
    std::unique_ptr<PrefetchedHead> head;

    // Holds the exclusive lock an exclusive open took.
    bool locked = false;

    // Safe replacement: data goes to tempPath, which replaces hostPath on a clean close.
    bool replacing = false;
    std::string tempPath;
    bool writeFailed = false;
    // The temporary is the owner's alone until the commit gives it this mode.
    unsigned finalMode = 0644;
    // Written in place instead (the file has other links, or its owner or group cannot be
    // given to a new file): on a clean close the new image is copied over the file itself,
    // held open here, while a copy of the old image is kept aside until the new one is whole.
    bool inPlace = false;
    host::UniqueFd target;

    // A replacement's writes after its first, gathered for the host at pendingAt: they go out
    // in one write when the buffer fills, before a write elsewhere, a read, a size query or a
    // size change, and at the close before the fsync. The first write goes out at once, so a
    // file written in one call (and a full disk met there) counts exactly as the host says.
    std::vector<char> pending;
    off_t pendingAt = 0;
    bool wroteOnce = false;

    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // An unfinished replacement leaves the target alone and removes its temporary.
    ~FileHandle();
};

struct OpenResult {
    std::unique_ptr<FileHandle> file;
    DosError error = kNoError;
};

// HFILE_ERROR (-1) when the table is full.
int AddHandle(std::unique_ptr<FileHandle> file);
FileHandle* FindHandle(int handle);
std::unique_ptr<FileHandle> TakeHandle(int handle);
// Whether an open handle of this process holds the exclusive lock on that file.
bool LockedHere(dev_t device, ino_t inode);

// Opens an existing file; access 0 read, 1 write, 2 read-write; exclusive takes a lock.
// An exclusive open for writing takes only the file that stands under the name: a
// symbolic link there is refused, so that an update never writes through to another file.
OpenResult OpenExisting(const std::string& dosName, int access, bool exclusive);
// Whether a name is an existing plain file, asked without opening it.
DosError CheckExists(const std::string& dosName);
// Starts a safe replacement of a file (created if missing). An exclusive one refuses a
// symbolic link, as an exclusive open does. Temporaries that replacements killed before
// their end left beside the same file are removed first.
OpenResult CreateReplacement(const std::string& dosName, bool exclusive, bool readOnly);
// Finishes a replacement: final mode, fsync and close, rename over the target, fsync of the
// directory; for one written in place, the copy over the file. A host that keeps no modes
// (ENOSYS, EPERM, EOPNOTSUPP) does not stop it; only a failure to write the data does.
bool CommitReplacement(FileHandle& file);
// Writes bytes at the file pointer as _lwrite does (file_write_behind.cpp): a replacement's
// after its first are gathered. The DOS count: a full disk is a short count, any other error
// HFILE_ERROR; a gathered write that failed later is reported by the next write that sends
// it (0 or HFILE_ERROR for its own bytes) and fails the close.
unsigned WriteBytes(FileHandle& file, const char* in, unsigned bytes);
// Sends the gathered writes to the host; false (writeFailed set, errno kept) if they failed.
bool FlushWrites(FileHandle& file);
// The copy over the file of a replacement written in place (file_in_place.cpp).
bool CommitInPlace(FileHandle& file);

// A new file beside `target` that listings never show, named in `path`, ending in `suffix`,
// open for reading and writing and readable by its owner alone; invalid (errno set) if none.
host::UniqueFd CreateBeside(const std::string& target, const char* suffix, std::string& path);
// Sets a file's mode; true also where the host keeps no modes and says so.
bool SetMode(int fd, unsigned mode);
// Makes the names in the directory of `path` durable (best effort).
void SyncDirectoryOf(const std::string& path);

// A plain read of a listed file answered from its head read ahead; no file when there is none
// (then the caller opens it as usual).
OpenResult OpenPrefetched(const std::string& dosName);
// A read answered from the head alone: false when it needs the host (then HostFileOf).
bool ReadFromHead(FileHandle& file, char* out, size_t bytes, size_t& done);
// Opens the host file behind a head on first need; false when the name no longer holds that
// file or it cannot be opened.
bool HostFileOf(FileHandle& file);

// Removes a file by DOS name, refusing read-only files and directories.
DosError DeleteDosFile(const std::string& dosName);

// Ignores SIGXFSZ (once), so that writes beyond the size limit fail with an error instead.
void IgnoreFileSizeSignal();

} // namespace platform::files
