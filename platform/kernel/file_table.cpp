/*
 * Keeps the process's open DOS files in a fixed table of slots, where a handle is the slot index
 * plus an offset and an empty slot is a free handle. The table owns its files: adding moves one
 * in, finding only lends a pointer, and taking moves it out again.
 */
#include "kernel/file_table.h"

#include <csignal>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

constexpr int kFirstHandle = 5;
constexpr size_t kMaxHandles = 250;

std::vector<std::unique_ptr<FileHandle>>& Table() {
    static std::vector<std::unique_ptr<FileHandle>> table(kMaxHandles);
    return table;
}

} // namespace

FileHandle::~FileHandle() {
    // CommitReplacement clears tempPath after its rename, so a finished replacement unlinks
    // nothing here.
    if (replacing && !tempPath.empty()) {
        fd.Close();
        ::unlink(tempPath.c_str());
    }
}

int AddHandle(std::unique_ptr<FileHandle> file) {
    auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]) {
            table[i] = std::move(file);
            return kFirstHandle + static_cast<int>(i);
        }
    }
    // The file was passed by value, so with all slots taken (handles 5 to 254) it is destroyed on
    // return.
    return -1;
}

FileHandle* FindHandle(int handle) {
    auto& table = Table();
    if (handle < kFirstHandle || static_cast<size_t>(handle - kFirstHandle) >= table.size())
        return nullptr;
    return table[static_cast<size_t>(handle - kFirstHandle)].get();
}

std::unique_ptr<FileHandle> TakeHandle(int handle) {
    if (!FindHandle(handle))
        return nullptr;
    // The move leaves the slot null, free for AddHandle.
    return std::move(Table()[static_cast<size_t>(handle - kFirstHandle)]);
}

bool LockedHere(dev_t device, ino_t inode) {
    for (const auto& file : Table()) {
        struct stat st;
        // OpenInPlace asks this first, since flock through a second open of the file would
        // conflict with this process's own lock.
        if (file && file->locked && fstat(file->fd.Get(), &st) == 0 && st.st_dev == device &&
            st.st_ino == inode)
            return true;
    }
    return false;
}

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        // Only the default action, which ends the process, is replaced; a handler already
        // installed stays.
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

} // namespace platform::files
