#pragma once

// Shared helpers of the benchmark programs: sizes, song images and files.

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// DORVU_BENCH_QUICK=1 picks the small sizes of a quick run.
inline bool Quick() {
    const char* q = std::getenv("DORVU_BENCH_QUICK");
    return q && *q && *q != '0';
}

inline double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A song image of length bytes whose name line says name.
inline std::string SongImage(std::string_view name, size_t length) {
    std::string image(25, 'H');
    image += name;
    image += "\r\n";
    if (image.size() < length)
        image.append(length - image.size(), 'x');
    return image;
}

inline bool WriteHostFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == bytes.size();
}

} // namespace bench
