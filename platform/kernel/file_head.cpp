// Files opened from their heads read ahead (kernel/head_prefetch.h).

#include "kernel/dos_names.h"
#include "kernel/file_table.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::files {

// A result without a file still carries kNoError, so OpenExisting tests the file pointer, not the
// error, before it goes on to the ordinary open.
OpenResult OpenPrefetched(const std::string& dosName) {
    std::string hostName;
    dev_t device;
    ino_t inode;
    if (!dos::ListedHostName(dosName, hostName, device, inode))
        return OpenResult{};
    auto head = TakePrefetchedHead(device, inode, hostName);
    // A larger file is left to the ordinary open, which sets beyondDosSize.
    if (!head || head->size > kMaxDosFileSize)
        return OpenResult{};
    auto file = std::make_unique<FileHandle>();
    file->canRead = true;
    file->canWrite = false;
    file->knownSize = head->size;
    file->head = std::move(head);
    return OpenResult{std::move(file), kNoError};
}

bool ReadFromHead(FileHandle& file, char* out, size_t bytes, size_t& done) {
    const PrefetchedHead& head = *file.head;
    if (file.fd.Valid())
        return false;
    if (file.position == 0)
        NoteHeadRead(bytes);
    const auto have = static_cast<off_t>(head.bytes.size());
    const off_t end = file.position + static_cast<off_t>(bytes);
    // Nothing has moved yet, so the caller can repeat the read on the host. With 4096 bytes held
    // and position 4000, a read of 200 ends at 4196: a partial head returns false, a whole one
    // gives 96 bytes.
    if (end > have && !head.whole)
        return false;
    done = file.position >= have ? 0 : static_cast<size_t>(std::min(end, have) - file.position);
    if (done)
        std::memcpy(out, head.bytes.data() + file.position, done);
    file.position += static_cast<off_t>(done);
    return true;
}

bool HostFileOf(FileHandle& file) {
    if (file.fd.Valid() || !file.head)
        return file.fd.Valid();
    const PrefetchedHead& head = *file.head;
    host::UniqueFd fd(
        ::openat(head.dir->fd.Get(), head.hostName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    // The name may have been given to another file since the head was read; device and inode must
    // both match, or bytes of two files would mix.
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || st.st_dev != head.device ||
        st.st_ino != head.inode)
        return false;
    file.fd = std::move(fd);
    return true;
}

} // namespace platform::files
