#include "kernel/dos_names.h"

#include "kernel/codepage.h"
#include "kernel/head_prefetch.h"
#include "kernel/host_dir.h"
#include "kernel/module.h"
#include "kernel/unique_fd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    unsigned changes = 0;                   // counts changes of the current drive or directory
    bool workingDirectoryNamed = false;     // the host's working directory has a DOS name
    std::vector<std::string> driveProblems; // of the mapping, as written to stderr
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

// Calls part(view) for each piece of path between \ and /, never splitting at a trail byte;
// stops early when part returns false. Returns false when it stopped early.
template <typename Part>
bool ForEachDosPart(std::string_view path, Part part) {
    size_t start = 0;
    size_t i = 0;
    while (i < path.size()) {
        auto b = static_cast<unsigned char>(path[i]);
        if (codepage::IsLeadByte(b) && i + 1 < path.size()) {
            i += 2;
        } else if (IsSeparator(path[i])) {
            if (!part(path.substr(start, i - start)))
                return false;
            start = ++i;
        } else {
            ++i;
        }
    }
    return part(path.substr(start));
}

// The single bytes no component holds: control bytes, the blank (DOS ends a name there) and
// reserved punctuation.
constexpr std::array<bool, 128> kNotInComponent = [] {
    std::array<bool, 128> bad{};
    for (int b = 0; b <= 0x20; ++b)
        bad[b] = true;
    for (char c : {'\x7F', ':', '"', '<', '>', '|'})
        bad[static_cast<unsigned char>(c)] = true;
    return bad;
}();
// The same for a name that must be one component: no separators either.
constexpr std::array<bool, 128> kNotInLoneComponent = [] {
    std::array<bool, 128> bad = kNotInComponent;
    bad['\\'] = true;
    bad['/'] = true;
    return bad;
}();

// The names DOS keeps for its devices, whatever extension follows them.
bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    if (base.size() < 3 || base.size() > 6)
        return false;
    static constexpr std::string_view kDevices[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
        "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$",
    };
    for (std::string_view device : kDevices)
        if (base.size() == device.size() &&
            std::equal(base.begin(), base.end(), device.begin(),
                       [](char a, char b) { return UpperAscii(a) == b; }))
            return true;
    return false;
}

// A component may hold no control bytes, no blank, no reserved punctuation and only whole
// characters, and is no device; with noSeparators, no \ or / either (as a name that must be
// one component). A final dot is no part of it: ParseNameAfresh drops it before asking.
bool IsValidComponent(std::string_view name, bool noSeparators = false) {
    const auto& bad = noSeparators ? kNotInLoneComponent : kNotInComponent;
    if (name.empty() || name.back() == '.' || IsDeviceName(name))
        return false;
    bool ascii = true;
    for (size_t i = 0; i < name.size(); ++i) {
        auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (bad[b])
                return false;
            continue;
        }
        ascii = false;
        if (codepage::IsLeadByte(b)) {
            if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))
                return false;
            ++i;
        }
    }
    // Plain ASCII always converts; only other bytes need the converter's word.
    return ascii || codepage::Cp932ToUtf8(name).has_value();
}

// The CP932 form of a host name, if it converts both ways without change.
std::optional<std::string> HostNameToDos(const std::string& hostName) {
    if (codepage::IsPrintableAscii(hostName)) { // the same bytes both ways
        if (!IsValidComponent(hostName, true))
            return std::nullopt;
        return hostName;
    }
    auto cp = codepage::Utf8ToCp932(hostName);
    if (!cp)
        return std::nullopt;
    auto back = codepage::Cp932ToUtf8(*cp);
    if (!back || *back != hostName)
        return std::nullopt;
    if (!IsValidComponent(*cp, true))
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

// The length of DosPathOf(drive, comps), without building it.
size_t DosPathLength(const Components& comps) {
    size_t n = 3;
    for (size_t i = 0; i < comps.size(); ++i)
        n += comps[i].size() + (i ? 1 : 0);
    return n;
}

// Writes "C:\DIR\NAME" (DosPathLength(comps) bytes) to out; returns where it ended.
template <typename Out>
Out WriteDosPath(char drive, const Components& comps, Out out) {
    *out++ = drive;
    *out++ = ':';
    *out++ = '\\';
    for (size_t i = 0; i < comps.size(); ++i) {
        if (i)
            *out++ = '\\';
        out = std::copy(comps[i].begin(), comps[i].end(), out);
    }
    return out;
}

std::string DosPathOf(char drive, const Components& comps) {
    std::string path(DosPathLength(comps), '\0');
    WriteDosPath(drive, comps, path.begin());
    return path;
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

// The same, in a directory held open: no path to build and walk again.
std::optional<std::string> FindInOpenDir(int dirFd, const std::string& name) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    host::DirHandle handle(fdopendir(fd));
    if (!handle) {
        close(fd);
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (dirent* e = readdir(handle.get())) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == "..")
            continue;
        if (EqualsIgnoringAsciiCase(entry, name) && (!best || entry < *best))
            best = std::string(entry);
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
    else
        state.workingDirectoryNamed = !cwd.empty();
    state.currentDirs[drive] = comps;
}

DosState& State() {
    static DosState state = [] {
        DosState s;
        DriveMapping mapping = ReadDriveMapping([](const char* name) { return std::getenv(name); });
        for (const std::string& problem : mapping.problems)
            std::fprintf(stderr, "%s: %s\n", std::string(module::ShortName()).c_str(),
                         problem.c_str());
        s.driveProblems = std::move(mapping.problems);
        s.roots = std::move(mapping.roots);
        s.roots.try_emplace('C', 1, '/'); // the host root
        InitialiseCurrentDirectory(s);
        return s;
    }();
    return state;
}

struct Parsed {
    char drive = 'C';
    Components comps;
};

// Parses into `parsed`, whose storage the next parse reuses; false when the name is invalid.
bool ParseNameAfresh(std::string_view name, Parsed& parsed) {
    DosState& state = State();
    if (name.empty())
        return false;
    parsed.drive = state.currentDrive;
    if (name.size() >= 2 && name[1] == ':') {
        char letter = UpperAscii(name[0]);
        if (letter < 'A' || letter > 'Z')
            return false;
        parsed.drive = letter;
        name.remove_prefix(2);
    }
    if (!state.roots.count(parsed.drive))
        return false;
    if (name.empty() || !IsSeparator(name.front()))
        parsed.comps = state.currentDirs[parsed.drive];
    else
        parsed.comps.clear();
    bool valid = ForEachDosPart(name, [&](std::string_view part) {
        if (part.empty() || part == ".")
            return true;
        if (part == "..") {
            if (!parsed.comps.empty())
                parsed.comps.pop_back();
            return true;
        }
        // "NEW." is NEW: a final dot only says that the name has no extension.
        if (part.back() == '.' && part.find('.') == part.size() - 1)
            part.remove_suffix(1);
        if (!IsValidComponent(part))
            return false;
        parsed.comps.emplace_back(part);
        return true;
    });
    return valid && DosPathLength(parsed.comps) <= kMaxDosPath;
}

// The last name parsed: OpenFile parses each name twice (for its OFSTRUCT, then to open it),
// and a chooser opens thousands. Valid while the current drive and directories stay.
struct ParseMemo {
    bool valid = false;
    unsigned changes = 0;
    std::string name;
    std::optional<Parsed> parsed;
    Parsed storage;          // what the last parse built, kept for its buffers
    bool plainLocal = false; // name is a plain name in the current directory
    size_t tail = 0;         // where name's last part starts, when it is a plain name
    bool plainTail = false;
};

// Where a name's last part starts: after its last separator (a trail byte is never one).
size_t TailOf(std::string_view name) {
    size_t tail = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b == '\\' || b == ':')
            tail = i + 1;
        else if (b >= 0x80 && codepage::IsLeadByte(b) && i + 1 < name.size())
            ++i;
    }
    return tail;
}

// A valid name of a file in the current directory: no drive, no separator, not "." or "..".
bool IsPlainLocalName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && IsValidComponent(name, true);
}

// The result stays valid until the next call: every caller uses it before it parses again.
const std::optional<Parsed>& ParseDosName(std::string_view name) {
    static ParseMemo memo;
    const DosState& state = State();
    if (memo.valid && memo.changes == state.changes && memo.name == name)
        return memo.parsed;
    // The next file of the same directory, as a chooser names them: only the last part changes.
    const bool plainLocal = IsPlainLocalName(name);
    if (memo.valid && memo.parsed && memo.changes == state.changes && memo.plainLocal &&
        plainLocal) {
        Parsed& parsed = *memo.parsed;
        if (DosPathLength(parsed.comps) - parsed.comps.back().size() + name.size() <= kMaxDosPath) {
            parsed.comps.back().assign(name);
            memo.name.assign(name);
            return memo.parsed;
        }
    }
    // The same for a full name in the same directory as the last, as a listing's songs are read
    // by their full names: the same bytes before the last part parse the same way.
    if (memo.valid && memo.parsed && memo.changes == state.changes && memo.plainTail &&
        memo.tail > 0 && name.size() > memo.tail &&
        name.compare(0, memo.tail, memo.name, 0, memo.tail) == 0 &&
        IsPlainLocalName(name.substr(memo.tail))) {
        Parsed& parsed = *memo.parsed;
        const std::string_view last = name.substr(memo.tail);
        if (DosPathLength(parsed.comps) - parsed.comps.back().size() + last.size() <= kMaxDosPath) {
            parsed.comps.back().assign(last);
            memo.name.assign(name);
            return memo.parsed;
        }
    }
    if (memo.parsed)
        memo.storage = std::move(*memo.parsed);
    memo.parsed.reset();
    if (ParseNameAfresh(name, memo.storage))
        memo.parsed = std::move(memo.storage);
    memo.name.assign(name);
    memo.plainLocal = plainLocal;
    memo.tail = TailOf(name);
    memo.plainTail = memo.parsed && !memo.parsed->comps.empty() &&
                     IsPlainLocalName(name.substr(memo.tail)) &&
                     memo.parsed->comps.back() == name.substr(memo.tail);
    memo.changes = state.changes;
    memo.valid = true;
    return memo.parsed;
}

struct Walk {
    Resolved result;
    Components hostSpelling; // CP932 forms of the host names found
};

// The directory of the last name resolved, held open: the next name in it (a chooser reads
// thousands) resolves relative to it instead of by a walk of the whole path. Each use checks
// that its path still names the same directory (one stat), so a directory moved away and
// replaced under its name is never written through; a lookup that misses walks anew.
struct DirectoryCache {
    char drive = 0;
    Components comps; // as asked
    std::string hostPath;
    Components hostSpelling;
    host::UniqueFd fd;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string openPath; // the last file opened in it, its buffer kept for the next
};

DirectoryCache& CachedDirectory() {
    static DirectoryCache cache;
    return cache;
}

// The directory a listing found as listed, until the next input or change.
struct ListingTrust {
    bool active = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

ListingTrust& Trust() {
    static ListingTrust trust;
    return trust;
}

void ForgetCachedDirectory() {
    CachedDirectory() = DirectoryCache{};
}

// True when parsed names a file of the kept directory; with checkIdentity, only while the
// directory's path still names that directory.
bool InCachedDirectory(const Parsed& parsed, bool checkIdentity = true) {
    const DirectoryCache& c = CachedDirectory();
    if (!c.fd.Valid() || c.drive != parsed.drive || parsed.comps.size() != c.comps.size() + 1)
        return false;
    if (!std::equal(c.comps.begin(), c.comps.end(), parsed.comps.begin()))
        return false;
    if (!checkIdentity)
        return true;
    struct stat st;
    if (::stat(c.hostPath.c_str(), &st) != 0 || st.st_dev != c.dev || st.st_ino != c.ino) {
        ForgetCachedDirectory();
        return false;
    }
    return true;
}

void RememberDirectory(const Parsed& parsed, const Walk& walk, const std::string& host) {
    DirectoryCache& c = CachedDirectory();
    c = DirectoryCache{};
    host::UniqueFd fd(::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0)
        return;
    c.dev = st.st_dev;
    c.ino = st.st_ino;
    c.drive = parsed.drive;
    c.comps.assign(parsed.comps.begin(), parsed.comps.end() - 1);
    c.hostPath = host;
    c.hostSpelling = walk.hostSpelling;
    c.fd = std::move(fd);
}

// Resolves the last component in the cached directory; false when it is not there (the
// caller then walks the whole path, in case the directory itself changed).
bool WalkCached(const Parsed& parsed, Walk& walk) {
    const DirectoryCache& c = CachedDirectory();
    const std::string& last = parsed.comps.back();
    auto utf8 = codepage::Cp932ToUtf8(last);
    if (!utf8)
        return false;
    auto found = FindInOpenDir(c.fd.Get(), *utf8);
    if (!found) {
        ForgetCachedDirectory();
        return false;
    }
    walk.hostSpelling = c.hostSpelling;
    walk.hostSpelling.push_back(*found == *utf8 ? last : HostNameToDos(*found).value_or(""));
    walk.result.status = Lookup::Found;
    walk.result.hostPath = host::Join(c.hostPath, *found);
    return true;
}

// The kept directory itself, while its path still leads to it: one stat instead of a walk.
bool WalkToCachedDirectory(const Parsed& parsed, Walk& walk) {
    const DirectoryCache& c = CachedDirectory();
    if (!c.fd.Valid() || c.drive != parsed.drive || parsed.comps.size() != c.comps.size() ||
        !std::equal(c.comps.begin(), c.comps.end(), parsed.comps.begin()))
        return false;
    struct stat st;
    if (::stat(c.hostPath.c_str(), &st) != 0 || st.st_dev != c.dev || st.st_ino != c.ino) {
        ForgetCachedDirectory();
        return false;
    }
    walk.hostSpelling = c.hostSpelling;
    walk.result.status = Lookup::Found;
    walk.result.hostPath = c.hostPath;
    return true;
}

// Keeps a directory just walked to, for the names in it that follow; false when it is none.
bool RememberDirectoryItself(const Parsed& parsed, const Walk& walk) {
    DirectoryCache& c = CachedDirectory();
    c = DirectoryCache{};
    host::UniqueFd fd(::open(walk.result.hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0)
        return false;
    c.dev = st.st_dev;
    c.ino = st.st_ino;
    c.drive = parsed.drive;
    c.comps = parsed.comps;
    c.hostPath = walk.result.hostPath;
    c.hostSpelling = walk.hostSpelling;
    c.fd = std::move(fd);
    return true;
}

Walk WalkHost(const Parsed& parsed) {
    Walk walk;
    walk.result.dosPath = DosPathOf(parsed.drive, parsed.comps);
    if (InCachedDirectory(parsed) && WalkCached(parsed, walk))
        return walk;
    if (WalkToCachedDirectory(parsed, walk))
        return walk;
    std::string host = State().roots[parsed.drive];
    for (size_t i = 0; i < parsed.comps.size(); ++i) {
        bool last = i + 1 == parsed.comps.size();
        auto utf8 = codepage::Cp932ToUtf8(parsed.comps[i]);
        if (!utf8) {
            walk.result.status = Lookup::Invalid;
            return walk;
        }
        if (last) {
            RememberDirectory(parsed, walk, host);
        } else {
            // A directory on the way under its exact name: one stat finds it and tells that it
            // is one (a miss looks for another spelling below).
            std::string exact = host::Join(host, *utf8);
            struct stat st;
            if (stat(exact.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) {
                    walk.result.status = Lookup::PathMissing;
                    return walk;
                }
                host = std::move(exact);
                walk.hostSpelling.push_back(parsed.comps[i]);
                continue;
            }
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

// The kept directory again (a chooser lists one directory in turn), or walked afresh and kept
// for the names in it that follow; false when it is not there or cannot be kept.
bool WalkAndKeepDirectory(const Parsed& parsed, Walk& walk) {
    walk.result.dosPath = DosPathOf(parsed.drive, parsed.comps);
    if (WalkToCachedDirectory(parsed, walk))
        return true;
    ForgetCachedDirectory();
    walk = WalkHost(parsed);
    return walk.result.status == Lookup::Found && RememberDirectoryItself(parsed, walk);
}

} // namespace

Resolved LookUpDosName(std::string_view dosName) {
    const auto& parsed = ParseDosName(dosName);
    if (!parsed)
        return Resolved{};
    return WalkHost(*parsed).result;
}

Resolved LookUpListedDirectory(std::string_view dosDir) {
    const auto& parsed = ParseDosName(dosDir);
    if (!parsed)
        return Resolved{};
    Walk walk;
    WalkAndKeepDirectory(*parsed, walk);
    return walk.result;
}

void TrustListedDirectory(dev_t device, ino_t inode) {
    Trust() = ListingTrust{true, device, inode};
}

void EndListingTrust() {
    Trust().active = false;
    files::DropPrefetchedHeads();
}

void PrefetchListedFiles(std::string_view pattern, std::vector<std::string> names) {
    if (pattern.find_first_of("*?") == pattern.npos || pattern == "*" || pattern == "*.*")
        return;
    const ListingTrust& t = Trust();
    const DirectoryCache& c = CachedDirectory();
    if (!t.active || !c.fd.Valid() || t.dev != c.dev || t.ino != c.ino)
        return;
    auto dir = std::make_shared<files::ListedDirectory>();
    dir->fd = host::UniqueFd(::fcntl(c.fd.Get(), F_DUPFD_CLOEXEC, 0));
    dir->device = c.dev;
    dir->inode = c.ino;
    if (!dir->fd.Valid())
        return;
    // Workers read only so far ahead of the program's opens: names it never opens cost no read.
    // The host names take the places of the DOS names (the same bytes when plain ASCII); one
    // that none reaches is left out.
    bool unreached = false;
    for (std::string& name : names) {
        if (codepage::IsPrintableAscii(name))
            continue;
        auto utf8 = codepage::Cp932ToUtf8(name);
        unreached |= !utf8;
        name = utf8 ? std::move(*utf8) : std::string();
    }
    if (unreached)
        std::erase_if(names, [](const std::string& name) { return name.empty(); });
    files::PrefetchHeads(std::move(dir), std::move(names));
}

bool ListedHostName(std::string_view dosName, std::string& hostName, dev_t& device, ino_t& inode) {
    const ListingTrust& t = Trust();
    if (!t.active)
        return false;
    const auto& parsed = ParseDosName(dosName);
    if (!parsed || !InCachedDirectory(*parsed, false))
        return false;
    const DirectoryCache& c = CachedDirectory();
    if (t.dev != c.dev || t.ino != c.ino)
        return false;
    const std::string& last = parsed->comps.back();
    if (codepage::IsPrintableAscii(last)) {
        hostName.assign(last);
    } else if (auto utf8 = codepage::Cp932ToUtf8(last)) {
        hostName = std::move(*utf8);
    } else {
        return false;
    }
    device = c.dev;
    inode = c.ino;
    return true;
}

OpenedName OpenDosName(std::string_view dosName, int flags, bool wantHostPath) {
    OpenedName out;
    const auto& parsed = ParseDosName(dosName);
    if (!parsed)
        return out;
    if (InCachedDirectory(*parsed, false)) {
        // A name as the directory spells it opens by its whole host path, which the host
        // resolves as it stands now: a directory replaced under its name is never read through,
        // and no stat is needed to tell. A name read from the directory just listed opens in
        // that directory itself. A miss takes the walk below, which checks the kept one.
        DirectoryCache& c = CachedDirectory();
        const std::string& last = parsed->comps.back();
        const bool plain = codepage::IsPrintableAscii(last); // the same bytes on the host
        std::optional<std::string> converted;
        if (!plain)
            converted = codepage::Cp932ToUtf8(last);
        if (plain || converted) {
            const std::string& utf8 = plain ? last : *converted;
            const ListingTrust& t = Trust();
            host::UniqueFd fd;
            if (t.active && t.dev == c.dev && t.ino == c.ino && !wantHostPath &&
                (flags & O_ACCMODE) == O_RDONLY) {
                fd = host::UniqueFd(::openat(c.fd.Get(), utf8.c_str(), flags | O_CLOEXEC));
            } else {
                std::string& path = c.openPath;
                path.assign(c.hostPath);
                if (path.empty() || path.back() != '/')
                    path.push_back('/');
                path.append(utf8);
                fd = host::UniqueFd(::open(path.c_str(), flags | O_CLOEXEC));
                if (wantHostPath)
                    out.hostPath = path;
            }
            if (fd.Valid() || (errno != ENOENT && errno != ENOTDIR)) {
                out.status = Lookup::Found;
                out.error = fd.Valid() ? 0 : errno;
                out.fd = std::move(fd);
                return out;
            }
            out.hostPath.clear();
        }
    }
    Walk walk = WalkHost(*parsed);
    out.status = walk.result.status;
    out.hostPath = walk.result.hostPath;
    if (out.status != Lookup::Found)
        return out;
    out.fd = host::UniqueFd(::open(out.hostPath.c_str(), flags | O_CLOEXEC));
    out.error = out.fd.Valid() ? 0 : errno;
    return out;
}

std::optional<std::string> FullDosPath(std::string_view dosName) {
    const auto& parsed = ParseDosName(dosName);
    if (!parsed)
        return std::nullopt;
    return DosPathOf(parsed->drive, parsed->comps);
}

bool FullDosPathInto(std::string_view dosName, char* out, size_t size) {
    const auto& parsed = ParseDosName(dosName);
    if (!parsed || size <= DosPathLength(parsed->comps))
        return false;
    *WriteDosPath(parsed->drive, parsed->comps, out) = '\0';
    return true;
}

std::optional<std::string> ResolveToHost(std::string_view dosName) {
    Resolved r = LookUpDosName(dosName);
    if (r.status == Lookup::Found || r.status == Lookup::MissingLast)
        return r.hostPath;
    return std::nullopt;
}

bool WorkingDirectoryIsNamed() {
    return State().workingDirectoryNamed;
}

std::string CurrentDosDirectory() {
    DosState& state = State();
    return DosPathOf(state.currentDrive, state.currentDirs[state.currentDrive]);
}

bool SetCurrentDosDirectory(std::string_view dosDir) {
    if (dosDir.empty())
        return true;
    const auto& parsed = ParseDosName(dosDir);
    if (!parsed)
        return false;
    Walk walk;
    if (!WalkAndKeepDirectory(*parsed, walk))
        return false;
    for (const auto& name : walk.hostSpelling)
        if (name.empty())
            return false;
    if (DosPathOf(parsed->drive, walk.hostSpelling).size() > kMaxDosPath)
        return false;
    DosState& state = State();
    state.currentDirs[parsed->drive] = walk.hostSpelling;
    state.currentDrive = parsed->drive;
    ++state.changes;
    return true;
}

void MapDrives() {
    State();
}

const std::vector<std::string>& DriveProblems() {
    return State().driveProblems;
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
std::optional<std::string> DosNameToHostName(std::string_view dosName) {
    return codepage::Cp932ToUtf8(dosName);
}
bool IsDriveRoot(std::string_view dosDir) {
    const auto& parsed = ParseDosName(dosDir);
    return parsed && parsed->comps.empty();
}
} // namespace detail

} // namespace platform::dos
