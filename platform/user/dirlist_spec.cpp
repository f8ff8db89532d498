#include "user/dirlist_spec.h"

#include <windows.h>

namespace platform::user::dirlist {

SplitSpec Split(std::string_view spec) {
    // The byte after the last separator, found by walking whole characters.
    size_t filePart = 0;
    for (size_t i = 0; i < spec.size();) {
        const BYTE c = static_cast<BYTE>(spec[i]);
        if (IsDBCSLeadByte(c) && i + 1 < spec.size()) {
            i += 2;
            continue;
        }
        ++i;
        if (c == '\\' || c == '/' || c == ':')
            filePart = i;
    }
    SplitSpec out;
    out.directory.assign(spec.substr(0, filePart));
    out.pattern.assign(spec.substr(filePart));
    // "C:\DIR\" names the directory "C:\DIR"; a root ("\", "C:\") stays as it is.
    const std::string& d = out.directory;
    const bool root = d == "\\" || d == "/" || (d.size() == 3 && d[1] == ':');
    if (d.size() > 1 && (d.back() == '\\' || d.back() == '/') && !root)
        out.directory.pop_back();
    return out;
}

bool EntryToName(std::string_view entry, std::string& name) {
    if (entry.size() == 5 && entry.substr(0, 2) == "[-" && entry.substr(3) == "-]") {
        name = std::string(1, entry[2]) + ":";
        return true;
    }
    // "[NAME]": our listing puts the closing bracket after whole characters.
    if (entry.size() >= 3 && entry.front() == '[' && entry.back() == ']') {
        name.assign(entry.substr(1, entry.size() - 2));
        name += '\\';
        return true;
    }
    name.assign(entry);
    return false;
}

} // namespace platform::user::dirlist
