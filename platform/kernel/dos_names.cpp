#include "kernel/dos_names.h"

#include "kernel/codepage.h"
#include "kernel/host_dir.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dos {
namespace {

using Components = std::vector<std::string>; // CP932 names

struct DosState {
    std::map<char, std::string> roots; // drive letter -> host directory
    std::map<char, Components> currentDirs;
    char currentDrive = 'C';
};

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Splits on \ and /, never at a trail byte.
std::vector<std::string_view> SplitDosPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    size_t i = 0;
    while (i < path.size()) {
        auto b = static_cast<unsigned char>(path[i]);
        if (codepage::IsLeadByte(b) && i + 1 < path.size()) {
            i += 2;
        } else if (IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    parts.push_back(path.substr(start));
    return parts;
}

// A component may hold no control bytes, no reserved punctuation and only whole characters.
bool IsValidComponent(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        auto b = static_cast<unsigned char>(name[i]);
        if (codepage::IsLeadByte(b)) {
            if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))
                return false;
            ++i;
        } else if (b < 0x20 || b == 0x7F || b == ':' || b == '"' || b == '<' || b == '>' ||
                   b == '|') {
            return false;
        }
    }
    return codepage::Cp932ToUtf8(name).has_value();
}

// The CP932 form of a host name, if it converts both ways without change.
std::optional<std::string> HostNameToDos(const std::string& hostName) {
    auto cp = codepage::Utf8ToCp932(hostName);
    if (!cp)
        return std::nullopt;
    auto back = codepage::Cp932ToUtf8(*cp);
    if (!back || *back != hostName)
        return std::nullopt;
    if (SplitDosPath(*cp).size() != 1 || !IsValidComponent(*cp))
        return std::nullopt;
    return cp;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

std::string DosPathOf(char drive, const Components& comps) {
    std::string out{drive, ':', '\\'};
    for (size_t i = 0; i < comps.size(); ++i) {
        if (i)
            out.push_back('\\');
        out += comps[i];
    }
    return out;
}

// Finds `name` in a host directory: the exact name first, else a case-insensitive match.
std::optional<std::string> FindInHostDir(const std::string& dir, const std::string& name) {
    struct stat st;
    if (lstat(host::Join(dir, name).c_str(), &st) == 0)
        return name;
    auto handle = host::OpenDir(dir);
    if (!handle)
        return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = readdir(handle.get())) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..")
            continue;
        if (EqualsIgnoringAsciiCase(entry, name) && (!best || entry < *best))
            best = entry;
    }
    return best;
}

void InitialiseCurrentDirectory(DosState& state) {
    std::string cwd;
    if (char* p = getcwd(nullptr, 0)) {
        cwd = p;
        std::free(p);
    }
    // The drive whose root holds the working directory most closely.
    char drive = 'C';
    size_t bestLength = 0;
    for (const auto& [letter, root] : state.roots) {
        bool under = root == "/" || (cwd.compare(0, root.size(), root) == 0 &&
                                     (cwd.size() == root.size() || cwd[root.size()] == '/'));
        if (under && root.size() >= bestLength) {
            drive = letter;
            bestLength = root.size();
        }
    }
    state.currentDrive = drive;
    Components comps;
    std::string rest = cwd.size() > bestLength ? cwd.substr(bestLength) : std::string();
    size_t start = 0;
    bool ok = true;
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        std::string part =
            rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            auto dosName = HostNameToDos(part);
            if (!dosName) {
                ok = false;
                break;
            }
            comps.push_back(*dosName);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (!ok || DosPathOf(drive, comps).size() > kMaxDosPath)
        comps.clear();
    state.currentDirs[drive] = comps;
}

DosState& State() {
    static DosState state = [] {
        DosState s;
        s.roots.try_emplace('C', 1, '/'); // the host root
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            std::string var = std::string("DORVU_DRIVE_") + letter;
            const char* value = std::getenv(var.c_str());
            struct stat st;
            if (value && *value == '/' && stat(value, &st) == 0 && S_ISDIR(st.st_mode))
                s.roots[letter] = TrimTrailingSlashes(value);
        }
        InitialiseCurrentDirectory(s);
        return s;
    }();
    return state;
}

struct Parsed {
    char drive = 'C';
    Components comps;
};

std::optional<Parsed> ParseDosName(std::string_view name) {
    DosState& state = State();
    if (name.empty())
        return std::nullopt;
    Parsed parsed;
    parsed.drive = state.currentDrive;
    if (name.size() >= 2 && name[1] == ':') {
        char letter = UpperAscii(name[0]);
        if (letter < 'A' || letter > 'Z')
            return std::nullopt;
        parsed.drive = letter;
        name.remove_prefix(2);
    }
    if (!state.roots.count(parsed.drive))
        return std::nullopt;
    if (name.empty() || !IsSeparator(name.front()))
        parsed.comps = state.currentDirs[parsed.drive];
    for (std::string_view part : SplitDosPath(name)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parsed.comps.empty())
                parsed.comps.pop_back();
            continue;
        }
        if (!IsValidComponent(part))
            return std::nullopt;
        parsed.comps.emplace_back(part);
    }
    if (DosPathOf(parsed.drive, parsed.comps).size() > kMaxDosPath)
        return std::nullopt;
    return parsed;
}

struct Walk {
    Resolved result;
    Components hostSpelling; // CP932 forms of the host names found
};

Walk WalkHost(const Parsed& parsed) {
    Walk walk;
    walk.result.dosPath = DosPathOf(parsed.drive, parsed.comps);
    std::string host = State().roots[parsed.drive];
    for (size_t i = 0; i < parsed.comps.size(); ++i) {
        bool last = i + 1 == parsed.comps.size();
        auto utf8 = codepage::Cp932ToUtf8(parsed.comps[i]);
        if (!utf8) {
            walk.result.status = Lookup::Invalid;
            return walk;
        }
        auto found = FindInHostDir(host, *utf8);
        if (!found) {
            if (last) {
                walk.result.status = Lookup::MissingLast;
                walk.result.hostPath = host::Join(host, *utf8);
            } else {
                walk.result.status = Lookup::PathMissing;
            }
            return walk;
        }
        host = host::Join(host, *found);
        walk.hostSpelling.push_back(*found == *utf8 ? parsed.comps[i]
                                                    : HostNameToDos(*found).value_or(""));
        if (!last) {
            struct stat st;
            if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                walk.result.status = Lookup::PathMissing;
                return walk;
            }
        }
    }
    walk.result.status = Lookup::Found;
    walk.result.hostPath = host;
    return walk;
}

} // namespace

Resolved LookUpDosName(std::string_view dosName) {
    auto parsed = ParseDosName(dosName);
    if (!parsed)
        return Resolved{};
    return WalkHost(*parsed).result;
}

std::optional<std::string> FullDosPath(std::string_view dosName) {
    auto parsed = ParseDosName(dosName);
    if (!parsed)
        return std::nullopt;
    return DosPathOf(parsed->drive, parsed->comps);
}

std::optional<std::string> ResolveToHost(std::string_view dosName) {
    Resolved r = LookUpDosName(dosName);
    if (r.status == Lookup::Found || r.status == Lookup::MissingLast)
        return r.hostPath;
    return std::nullopt;
}

std::string CurrentDosDirectory() {
    DosState& state = State();
    return DosPathOf(state.currentDrive, state.currentDirs[state.currentDrive]);
}

bool SetCurrentDosDirectory(std::string_view dosDir) {
    if (dosDir.empty())
        return true;
    auto parsed = ParseDosName(dosDir);
    if (!parsed)
        return false;
    Walk walk = WalkHost(*parsed);
    struct stat st;
    if (walk.result.status != Lookup::Found || stat(walk.result.hostPath.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return false;
    for (const auto& name : walk.hostSpelling)
        if (name.empty())
            return false;
    if (DosPathOf(parsed->drive, walk.hostSpelling).size() > kMaxDosPath)
        return false;
    DosState& state = State();
    state.currentDirs[parsed->drive] = walk.hostSpelling;
    state.currentDrive = parsed->drive;
    return true;
}

std::vector<char> Drives() {
    std::vector<char> letters;
    for (const auto& entry : State().roots)
        letters.push_back(entry.first);
    return letters;
}

bool IsReadOnlyMode(unsigned mode) {
    return (mode & S_IWUSR) == 0;
}

namespace detail {
std::optional<std::string> HostNameToDosName(const std::string& hostName) {
    return HostNameToDos(hostName);
}
bool IsDriveRoot(std::string_view dosDir) {
    auto parsed = ParseDosName(dosDir);
    return parsed && parsed->comps.empty();
}
} // namespace detail

} // namespace platform::dos
