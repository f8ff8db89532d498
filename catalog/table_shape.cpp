#include "table_shape.h"

#include "kernel/unique_fd.h"

#include <windows.h>

#include "songtable.h"

#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalog {
namespace {

bool Terminated(const unsigned char* field, size_t size) {
    return std::memchr(field, 0, size) != nullptr;
}

} // namespace

std::optional<std::string> TableDamage(const std::string& hostPath) {
    // As a song is opened: a FIFO or device swapped in for the table cannot block the open.
    platform::host::UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt; // the table's reading says what is wrong
    const auto length = static_cast<unsigned long long>(st.st_size);
    if (length < TABLE_HEADER_SIZE + 1)
        return "short: " + std::to_string(length) + " bytes, less than a header and its end byte";
    if (length >= static_cast<unsigned long long>(TABLE_LIMIT))
        return "64 KB or more: " + std::to_string(length) + " bytes";
    const size_t left = (length - TABLE_HEADER_SIZE) % TABLE_RECORD_SIZE;
    if (left == 0)
        return "unterminated: the zero byte after the last record is missing";
    if (left != 1)
        return "unterminated: " + std::to_string(left) +
               " bytes after the last whole record, where one zero byte belongs";
    std::vector<unsigned char> image(length);
    if (pread(fd.Get(), image.data(), image.size(), 0) != static_cast<ssize_t>(image.size()))
        return std::nullopt;
    if (image.back() != 0)
        return "unterminated: the byte after the last record is not zero";
    const size_t count = (length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    for (size_t k = 0; k < count; ++k) {
        const unsigned char* record = image.data() + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
        if (!Terminated(record + TREC_SONGNAME, TREC_SONGNAME_SIZE))
            return "unterminated: the song name of record " + std::to_string(k + 1) +
                   " fills its field";
        if (!Terminated(record + TREC_BASENAME, TREC_BASENAME_SIZE))
            return "unterminated: the file name of record " + std::to_string(k + 1) +
                   " fills its field";
    }
    return std::nullopt;
}

} // namespace catalog
