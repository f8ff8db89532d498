// Song-name extraction from arbitrary file images.

#include <windows.h>

#include "fuzz_support.h"
#include "songfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The name buffer is exactly as large as promised, so a byte too many is caught.
    std::vector<char> out(SONG_NAME_BUFFER, '\x55');
    ExtractSongName(data, static_cast<DWORD>(size), out.data());

    size_t n = strnlen(out.data(), out.size());
    FUZZ_CHECK(n <= SONG_NAME_MAX);
    if (size <= SONG_NAME_OFFSET) {
        FUZZ_CHECK(n == 0);
        return 0;
    }
    const uint8_t* name = data + SONG_NAME_OFFSET;
    size_t avail = size - SONG_NAME_OFFSET;
    FUZZ_CHECK(n <= avail);
    FUZZ_CHECK(std::memcmp(out.data(), name, n) == 0);
    FUZZ_CHECK(std::memchr(out.data(), '\r', n) == nullptr);

    // Whole double-byte characters only: a lead byte is never the last byte
    // taken unless the image itself holds a zero or the name's CR right after it
    // (a name its CR ends is kept byte for byte).
    size_t i = 0;
    while (i < n) {
        if (IsDBCSLeadByte(static_cast<BYTE>(out[i]))) {
            FUZZ_CHECK(i + 1 < n || (i + 1 < avail && (name[i + 1] == 0 || name[i + 1] == '\r')));
            i += 2;
        } else {
            i++;
        }
    }

    // A name stops early only at a CR, at a zero byte or where a double-byte
    // character does not fit.
    if (n < SONG_NAME_MAX && n < avail && name[n] != '\r' && name[n] != 0) {
        bool lead = IsDBCSLeadByte(name[n]);
        FUZZ_CHECK(lead && (n + 2 > SONG_NAME_MAX || n + 1 >= avail || name[n + 1] == '\r'));
    }
    return 0;
}
