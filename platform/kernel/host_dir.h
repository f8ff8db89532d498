#pragma once

// Small host file-system helpers shared by the kernel's file services.

#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>

namespace platform::host {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

inline DirHandle OpenDir(const std::string& path) {
    return DirHandle(opendir(path.c_str()));
}

// Joins a directory and a name; "/" stays a single slash.
inline std::string Join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

// The directory part of a host path ("/" for a name in the root).
inline std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

inline std::string BaseOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace platform::host
