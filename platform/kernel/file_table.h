#pragma once

// The DOS file handle table: HFILE values from 5 up, each an open host file.

#include "kernel/unique_fd.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::files {

// DOS error codes reported in OFSTRUCT.nErrCode.
enum DosError : unsigned {
    kNoError = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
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

    // Safe replacement: data goes to tempPath, which replaces hostPath on a clean close.
    bool replacing = false;
    std::string tempPath;
    bool writeFailed = false;
    bool makeReadOnly = false;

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

// Opens an existing file; access 0 read, 1 write, 2 read-write; exclusive takes a lock.
OpenResult OpenExisting(const std::string& dosName, int access, bool exclusive);
// Starts a safe replacement of a file (created if missing).
OpenResult CreateReplacement(const std::string& dosName, bool exclusive, bool readOnly);
// Finishes a replacement: fsync, rename over the target, fsync of the directory.
bool CommitReplacement(FileHandle& file);
// Removes a file by DOS name, refusing read-only files and directories.
DosError DeleteDosFile(const std::string& dosName);

// Ignores SIGXFSZ (once), so that writes beyond the size limit fail with an error instead.
void IgnoreFileSizeSignal();

} // namespace platform::files
