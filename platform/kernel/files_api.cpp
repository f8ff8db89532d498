// The DOS file handle functions.

#include <io.h>
#include <windows.h>

#include "kernel/dos_names.h"
#include "kernel/file_table.h"
#include "kernel/trace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::files;

namespace {

// One call moves at most this much: a request for 70000 bytes is cut to 65535, and the count
// returned tells the caller to come back for the rest.
constexpr UINT kMaxTransfer = 65535;
constexpr int kShareMask = 0x70;

// The share bits hold a number, not separate flags: deny-read (0x30) contains the exclusive bit
// (0x10), so the whole field is compared.
bool WantsExclusive(int mode) {
    return (mode & kShareMask) == OF_SHARE_EXCLUSIVE;
}

using platform::trace::Channel;

// The trace's files line for a call on a name: the host file it names and what it gave.
void TraceName(const char* call, std::string_view dosName, long result, DosError error) {
    // Tested first, so that no name is resolved to a host path when no line will be written.
    if (!platform::trace::On(Channel::Files))
        return;
    std::string host = platform::dos::ResolveToHost(dosName).value_or("(no host name)");
    std::string name = platform::trace::Text(dosName);
    if (result == HFILE_ERROR)
        platform::trace::Line(Channel::Files, "%s \"%s\" (%s) failed, DOS error %u", call,
                              name.c_str(), host.c_str(), static_cast<unsigned>(error));
    else
        platform::trace::Line(Channel::Files, "%s \"%s\" (%s) = %ld", call, name.c_str(),
                              host.c_str(), result);
}

// The same for a call on a handle.
void TraceHandle(const char* call, HFILE hFile, unsigned long argument, long result) {
    platform::trace::Line(Channel::Files, "%s(%d, %lu) = %ld", call, hFile, argument, result);
}

// Passes the opened file on to the handle table. On success *error is left untouched, so callers
// set it to kNoError beforehand.
HFILE Register(OpenResult&& result, DosError* error) {
    if (!result.file) {
        if (error)
            *error = result.error;
        return HFILE_ERROR;
    }
    HFILE handle = AddHandle(std::move(result.file));
    if (handle == HFILE_ERROR && error)
        *error = kTooManyOpenFiles;
    return handle;
}

void FillOfStruct(LPOFSTRUCT of, std::string_view dosPath, DosError error) {
    if (!of)
        return;
    of->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
    of->fFixedDisk = 1;
    of->nErrCode = static_cast<WORD>(error);
    // One byte is kept for the terminator; a longer path is cut, not refused.
    size_t n = std::min(dosPath.size(), sizeof(of->szPathName) - 1);
    // Copied and upper-cased in one pass as plain ASCII (nearly every path); a path with
    // double-byte characters is copied again and goes through AnsiUpper.
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(dosPath[i]);
        high |= b;
        // The subtraction wraps within a byte, so one comparison tests both ends: 'c' gives 2 and
        // becomes 'C', while 'A' gives 224 and stays.
        of->szPathName[i] =
            static_cast<char>(static_cast<unsigned char>(b - 'a') < 26 ? b - ('a' - 'A') : b);
    }
    of->szPathName[n] = '\0';
    // The second byte of a double-byte character may have the value of a small letter, which the
    // ASCII pass has then changed; hence the fresh copy from dosPath.
    if (high & 0x80) {
        std::memcpy(of->szPathName, dosPath.data(), n);
        AnsiUpper(of->szPathName);
    }
}

// The first matching style bit decides: delete, then create, then exist, then a plain open. Delete
// and exist give 1 for success, which is no handle and must not be closed.
HFILE OpenFileByStyle(const std::string& name, UINT uStyle, DosError& error) {
    int access = static_cast<int>(uStyle & 3);
    bool exclusive = WantsExclusive(static_cast<int>(uStyle));
    if (uStyle & OF_DELETE) {
        error = DeleteDosFile(name);
        return error == kNoError ? 1 : HFILE_ERROR;
    }
    if (uStyle & OF_CREATE)
        return Register(CreateReplacement(name, exclusive, false), &error);
    if (uStyle & OF_EXIST) {
        // Existence is asked as existence: a file we may not read still exists.
        error = CheckExists(name);
        return error == kNoError ? 1 : HFILE_ERROR;
    }
    return Register(OpenExisting(name, access, exclusive), &error);
}

} // namespace

extern "C" {

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
    // The low two bits are the access: 0 reads, 1 writes, 2 does both, and 3 means nothing.
    if (!lpPathName || (iReadWrite & 3) == 3)
        return HFILE_ERROR;
    DosError error = kNoError;
    HFILE h =
        Register(OpenExisting(lpPathName, iReadWrite & 3, WantsExclusive(iReadWrite)), &error);
    TraceName("_lopen", lpPathName, h, error);
    return h;
}

HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute) {
    if (!lpPathName)
        return HFILE_ERROR;
    DosError error = kNoError;
    // Only bit 0, the DOS read-only attribute, is passed on; hidden (2) and system (4) have no
    // effect.
    HFILE h = Register(CreateReplacement(lpPathName, false, (iAttribute & 1) != 0), &error);
    TraceName("_lcreat", lpPathName, h, error);
    return h;
}

namespace {

UINT Read(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    FileHandle* file = FindHandle(hFile);
    // A null buffer is accepted only for a read of zero bytes.
    if (!file || !file->canRead || (!lpBuffer && uBytes) || file->beyondDosSize)
        return static_cast<UINT>(HFILE_ERROR);
    uBytes = std::min(uBytes, kMaxTransfer);
    auto* out = static_cast<char*>(lpBuffer);
    // A handle may still hold only a head read in advance. If that cannot answer the read,
    // HostFileOf must succeed before the descriptor is used below.
    if (file->head) {
        size_t fromHead = 0;
        if (ReadFromHead(*file, out, uBytes, fromHead))
            return static_cast<UINT>(fromHead);
        if (!HostFileOf(*file))
            return static_cast<UINT>(HFILE_ERROR);
    }
    // Gathered writes are still in memory, where pread would not see them.
    if (!FlushWrites(*file))
        return static_cast<UINT>(HFILE_ERROR);
    file->knownSize = -1;
    UINT done = 0;
    // The host may give less than asked, so the loop goes on until the count is full or the file
    // ends; a short count then means the end, and 0 means already there.
    while (done < uBytes) {
        ssize_t n = ::pread(file->fd.Get(), out + done, uBytes - done, file->position);
        if (n < 0 && errno == ESPIPE) // a pipe or device: it has no positions
            n = ::read(file->fd.Get(), out + done, uBytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return static_cast<UINT>(HFILE_ERROR);
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
        // pread does not move the host's own pointer; the position kept here is what seeks and
        // writes go by.
        file->position += n;
    }
    return done;
}

UINT Write(HFILE hFile, LPCVOID lpBuffer, UINT uBytes) {
    FileHandle* file = FindHandle(hFile);
    if (!file || !file->canWrite || (!lpBuffer && uBytes))
        return static_cast<UINT>(HFILE_ERROR);
    // Going past the host's file size limit raises SIGXFSZ, which by default ends the process.
    // With it ignored the write fails with EFBIG, which WriteBytes reports like a full disk.
    IgnoreFileSizeSignal();
    uBytes = std::min(uBytes, kMaxTransfer);
    return WriteBytes(*file, static_cast<const char*>(lpBuffer), uBytes);
}

} // namespace

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    UINT done = Read(hFile, lpBuffer, uBytes);
    // The error is all ones in a UINT; without the test a 64-bit long would show it as 4294967295
    // instead of -1.
    TraceHandle("_lread", hFile, uBytes, done == static_cast<UINT>(HFILE_ERROR) ? -1L : done);
    return done;
}

UINT WINAPI _lwrite(HFILE hFile, LPCVOID lpBuffer, UINT uBytes) {
    UINT done = Write(hFile, lpBuffer, uBytes);
    TraceHandle("_lwrite", hFile, uBytes, done == static_cast<UINT>(HFILE_ERROR) ? -1L : done);
    return done;
}

// Moves only the handle's own position and makes no host seek. Gathered writes may stay pending:
// WriteBytes flushes them when the next write does not continue where they end.
LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    FileHandle* file = FindHandle(hFile);
    if (!file)
        return HFILE_ERROR;
    off_t base;
    switch (iOrigin) {
        case 0:
            base = 0;
            break;
        case 1:
            base = file->position;
            break;
        case 2: {
            // A size already known saves the fstat; Read, WriteBytes and _chsize set it to -1,
            // which sends the next seek from the end to the host.
            if (file->knownSize >= 0) {
                base = file->knownSize;
                break;
            }
            struct stat st;
            // The flush comes before fstat, or st_size would leave out bytes the program has
            // already written.
            if (!HostFileOf(*file) || !FlushWrites(*file) || ::fstat(file->fd.Get(), &st) != 0)
                return HFILE_ERROR;
            base = st.st_size;
            break;
        }
        default:
            return HFILE_ERROR;
    }
    // Before the start, or beyond what a LONG (32 bits, whatever long is) can say, fails
    // and leaves the pointer where it was.
    off_t target = base + lOffset;
    if (target < 0 || target > std::numeric_limits<LONG>::max())
        return HFILE_ERROR;
    // A target past the end is accepted, and the file does not grow until something is written
    // there.
    file->position = target;
    return static_cast<LONG>(target);
}

HFILE WINAPI _lclose(HFILE hFile) {
    auto file = TakeHandle(hFile);
    HFILE result = HFILE_ERROR;
    // WriteBytes counts a replacement's gathered bytes as written before the host has them, so a
    // failure to store them may first show here. Other handles never gather, so closing the
    // descriptor is enough.
    if (file && file->replacing)
        result = CommitReplacement(*file) ? 0 : HFILE_ERROR;
    else if (file)
        result = file->fd.Close() ? 0 : HFILE_ERROR;
    if (file && file->replacing)
        platform::trace::Line(Channel::Files, "_lclose(%d) = %d: %s replaced by its new contents",
                              hFile, result, file->hostPath.c_str());
    else
        platform::trace::Line(Channel::Files, "_lclose(%d) = %d", hFile, result);
    return result;
}

HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle) {
    std::string name;
    // The name is copied out because FillOfStruct later overwrites the same buffer; strnlen stops
    // at the array's end if no terminator is there. OF_REOPEN without a buffer falls back to
    // lpFileName.
    if ((uStyle & OF_REOPEN) && lpReOpenBuff)
        name.assign(lpReOpenBuff->szPathName,
                    strnlen(lpReOpenBuff->szPathName, sizeof(lpReOpenBuff->szPathName)));
    else if (lpFileName)
        name = lpFileName;
    char full[sizeof(lpReOpenBuff->szPathName)];
    if (name.empty() || !platform::dos::FullDosPathInto(name, full, sizeof full)) {
        FillOfStruct(lpReOpenBuff, "", kFileNotFound);
        return HFILE_ERROR;
    }
    // Answered before the style is acted on, so OF_PARSE together with OF_CREATE or OF_DELETE
    // touches no file.
    if (uStyle & OF_PARSE) {
        FillOfStruct(lpReOpenBuff, full, kNoError);
        return 0;
    }
    DosError error = kNoError;
    HFILE result = OpenFileByStyle(name, uStyle, error);
    FillOfStruct(lpReOpenBuff, full, result == HFILE_ERROR ? error : kNoError);
    if (platform::trace::On(Channel::Files)) {
        // Room enough: eight hex digits make 20 characters and the terminator.
        char call[32];
        std::snprintf(call, sizeof call, "OpenFile(%#06x)", uStyle);
        TraceName(call, full, result, error);
    }
    return result;
}

int _unlink(const char* path) {
    if (!path)
        return -1;
    DosError error = DeleteDosFile(path);
    TraceName("_unlink", path, error == kNoError ? 0 : HFILE_ERROR, error);
    if (error == kNoError)
        return 0;
    // Set after the trace, whose own calls could change errno. Every error but a denied access is
    // reported as ENOENT.
    errno = error == kAccessDenied ? EACCES : ENOENT;
    return -1;
}

int _chsize(int handle, long size) {
    FileHandle* file = FindHandle(handle);
    if (!file || !file->canWrite || size < 0) {
        errno = EBADF;
        return -1;
    }
    IgnoreFileSizeSignal();
    file->knownSize = -1;
    // Flushed before the cut: 1000 bytes gathered at 0 and written after a cut to 100 would make
    // the file 1000 long again.
    if (!FlushWrites(*file))
        return -1;
    if (::ftruncate(file->fd.Get(), static_cast<off_t>(size)) != 0) {
        file->writeFailed = true;
        return -1;
    }
    // The position is not moved, so after a cut it may lie past the new end, where a read gives 0
    // bytes.
    return 0;
}

} // extern "C"
