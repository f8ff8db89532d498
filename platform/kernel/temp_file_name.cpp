// GetTempFileName: "~PREnnnn.TMP" names in the temporary directory (C:\TMP, the host's /tmp).

#include <windows.h>

#include "kernel/dos_names.h"
#include "kernel/unique_fd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace {

constexpr BYTE kForceDrive = 0x80;

std::string TempDirectory(BYTE driveLetter) {
    // The high bit marks the low seven bits as a drive letter: 0xE3 is 0x80 plus 'c' and gives
    // "C:\".
    if (driveLetter & kForceDrive) {
        char letter = static_cast<char>(driveLetter & 0x7F);
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        return std::string{letter, ':', '\\'};
    }
    return "C:\\TMP\\";
}

std::string TempName(const std::string& dir, LPCSTR prefix, unsigned number) {
    // With "~" and four hex digits, three prefix bytes make eight, the longest base name DOS
    // allows.
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    char tail[16];
    std::snprintf(tail, sizeof tail, "%04X.TMP", number & 0xFFFF);
    return dir + "~" + pre + tail;
}

} // namespace

extern "C" int WINAPI GetTempFileName(BYTE cDriveLetter, LPCSTR lpPrefixString, UINT uUnique,
                                      LPSTR lpTempFileName) {
    if (!lpTempFileName)
        return 0;
    std::string dir = TempDirectory(cDriveLetter);
    // A given number only builds the name; no file is looked up or created. Its low 16 bits go
    // into both the name and the result.
    if (uUnique != 0) {
        std::string name = TempName(dir, lpPrefixString, uUnique);
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return static_cast<int>(uUnique & 0xFFFF);
    }
    // Without a number, find one whose file does not exist yet and create that file.
    unsigned start = (GetTickCount() & 0xFFFF) | 1;
    for (unsigned i = 0; i < 0xFFFF; ++i) {
        // Tries each number from 1 to 0xFFFF once, beginning at start. After 0xFFFF comes 0xFFFF %
        // 0xFFFF + 1 = 1, so 0, the failure result, is not handed out.
        unsigned number = ((start + i - 1) % 0xFFFF) + 1;
        std::string name = TempName(dir, lpPrefixString, number);
        platform::dos::Resolved r = platform::dos::LookUpDosName(name);
        if (r.status == platform::dos::Lookup::Found)
            continue;
        if (r.status != platform::dos::Lookup::MissingLast)
            return 0;
        // O_EXCL makes the test and the creation one step. If another process creates the file
        // after the lookup, open fails with EEXIST and the next number is tried. On success fd
        // closes at the end of the scope and the empty file stays, reserving the name.
        platform::host::UniqueFd fd(
            ::open(r.hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            return 0;
        }
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return static_cast<int>(number);
    }
    return 0;
}
