/*
 * Judges a table file on the host and puts the fault found into words. The length is judged first,
 * and only a file whose length passes is read into memory for its contents to be judged. Both
 * verdicts come from the table routines, and ShapeReason words each one that is not whole.
 */
#include "table_shape.h"

#include "messages.h"

#include "kernel/unique_fd.h"

#include <windows.h>

#include "songtable.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalog {

std::string ShapeReason(int shape, unsigned long long length, unsigned record) {
    const std::string n = std::to_string(record + 1);
    switch (shape) {
        case TSHAPE_SHORT:
            return Format(Tr("short: %s bytes, less than a header and its end byte"),
                          {std::to_string(length)});
        case TSHAPE_TOO_LONG:
            return Format(Tr("64 KB or more: %s bytes"), {std::to_string(length)});
        case TSHAPE_NO_END:
            return Tr("unterminated: the zero byte after the last record is missing");
        case TSHAPE_LOOSE:
            // The remainder after the header and the whole records: three records and 5 more bytes
            // report 5.
            return Format(Tr("unterminated: %s bytes after the last whole record, where one zero "
                             "byte belongs"),
                          {std::to_string((length - TABLE_HEADER_SIZE) % TABLE_RECORD_SIZE)});
        case TSHAPE_BAD_END:
            return Tr("unterminated: the byte after the last record is not zero");
        case TSHAPE_OPEN_SONG:
            return Format(Tr("unterminated: the song name of record %s fills its field"), {n});
        case TSHAPE_OPEN_FILE:
            return Format(Tr("unterminated: the file name of record %s fills its field"), {n});
    }
    return Tr("damaged");
}

std::optional<std::string> TableDamage(const std::string& hostPath) {
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which S_ISREG then turns
    // away.
    platform::host::UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto length = static_cast<unsigned long long>(st.st_size);
    // Capped before the cast, as a DWORD would wrap: 4 GB plus 100 bytes would pass for 100.
    int shape =
        TableShapeOfLength(static_cast<DWORD>(std::min<unsigned long long>(length, TABLE_LIMIT)));
    if (shape != TSHAPE_WHOLE)
        return ShapeReason(shape, length, 0);
    std::vector<unsigned char> image(length);
    // A short read, as when the file shrank after fstat, gives no verdict, so zeros left in the
    // buffer are not judged as contents.
    if (pread(fd.Get(), image.data(), image.size(), 0) != static_cast<ssize_t>(image.size()))
        return std::nullopt;
    UINT record = 0;
    shape = TableShape(image.data(), static_cast<DWORD>(length), &record);
    if (shape != TSHAPE_WHOLE)
        return ShapeReason(shape, length, record);
    return std::nullopt;
}

} // namespace catalog
