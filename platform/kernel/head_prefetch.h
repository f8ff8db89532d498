#pragma once

// Heads of listed files read ahead on worker threads. A listing by a pattern names the files the
// program is about to open one after the other; workers open each (O_NONBLOCK), fstat it, read
// its head only when it is a plain file, and close it again, in name order. The one thread's own
// open of such a name then takes the head instead of asking the host, after one stat by name
// has shown the file unchanged since it was read. Anything else (a change, an error, a FIFO,
// a name not read yet) leaves the open to the host, as if nothing had been read ahead. The
// workers touch no window and no state of the kernel but their own batch.

#include "kernel/unique_fd.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform::files {

// The directory a batch reads in, shared with the handles opened from it.
struct ListedDirectory {
    host::UniqueFd fd; // O_PATH
    dev_t device = 0;
    ino_t inode = 0;
};

// A file opened from what a worker read: the host's answer at that moment, still true when the
// program opened it.
struct PrefetchedHead {
    std::shared_ptr<const ListedDirectory> dir;
    std::string hostName;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::string bytes;  // the file's first bytes
    bool whole = false; // bytes are the whole file
};

// Starts reading the heads of these files (host names, in the order they will be opened) of the
// directory; a batch already running is dropped first.
void PrefetchHeads(std::shared_ptr<const ListedDirectory> dir, std::vector<std::string> names);
// The head of a listed file of this directory, when a worker read it and the file is still the
// one that was read; taken at most once. Null means: open it as usual.
std::unique_ptr<PrefetchedHead> TakePrefetchedHead(dev_t device, ino_t inode,
                                                   std::string_view hostName);
// Drops every head not taken yet (the next input, any change through the kernel).
void DropPrefetchedHeads();
// The program's first read of a head it took: the heads read next are as long (within bounds).
void NoteHeadRead(size_t bytes);

// For tests: waits until the workers have read every head they will read before the program
// asks for more, and tells how many heads opens have taken so far.
void WaitForPrefetchedHeads();
size_t PrefetchedHeadsTaken();

} // namespace platform::files
