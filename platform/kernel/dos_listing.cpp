#include "kernel/dos_names.h"

#include "kernel/dos_names_detail.h"
#include "kernel/host_dir.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::dos {

std::vector<DirEntry> ListDirectory(std::string_view dosDir) {
    std::vector<DirEntry> entries;
    Resolved dir = LookUpDosName(dosDir.empty() ? std::string_view(".") : dosDir);
    struct stat st;
    if (dir.status != Lookup::Found || stat(dir.hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return entries;
    auto handle = host::OpenDir(dir.hostPath);
    if (!handle)
        return entries;
    bool atRoot = detail::IsDriveRoot(dosDir.empty() ? std::string_view(".") : dosDir);
    while (dirent* e = readdir(handle.get())) {
        std::string hostName = e->d_name;
        if (hostName == "..") {
            if (!atRoot)
                entries.push_back(DirEntry{"..", true, false});
            continue;
        }
        if (hostName.empty() || hostName[0] == '.')
            continue;
        // relative to the open directory: no path to build and walk per entry
        if (fstatat(dirfd(handle.get()), e->d_name, &st, 0) != 0)
            continue;
        bool isDir = S_ISDIR(st.st_mode);
        if (!isDir && !S_ISREG(st.st_mode))
            continue;
        auto dosName = detail::HostNameToDosName(hostName);
        if (!dosName)
            continue;
        entries.push_back(DirEntry{*dosName, isDir, IsReadOnlyMode(st.st_mode)});
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        int order = lstrcmpi(a.name.c_str(), b.name.c_str());
        if (order == 0)
            order = std::strcmp(a.name.c_str(), b.name.c_str());
        return order < 0;
    });
    return entries;
}

} // namespace platform::dos
