#include "kernel/dos_names.h"

#include "kernel/codepage.h"
#include "kernel/dos_names_detail.h"
#include "kernel/host_dir.h"
#include "kernel/trace.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::dos {
namespace {

// The sorted listing of the directory listed last. A chooser lists one directory three times
// in a row (directories, tables, songs); the host directory's identity and change times tell
// whether the names still hold, and every change the kernel makes drops it.
struct ListingCache {
    std::string hostPath;
    bool atRoot = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    // read-only bits not filled in; shared, so a listing being visited outlives a change
    std::shared_ptr<const std::vector<DirEntry>> entries;
    std::vector<std::string> leftOut; // host names of plain files that are no DOS names
    bool temporaries = false;         // a hidden name ending in ".tmp" was seen (a replacement's)
};

ListingCache& CachedListing() {
    static ListingCache cache;
    return cache;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool StillHolds(const ListingCache& c, const std::string& hostPath, bool atRoot,
                const struct stat& st) {
    return !c.hostPath.empty() && c.hostPath == hostPath && c.atRoot == atRoot &&
           c.device == st.st_dev && c.inode == st.st_ino && SameTime(c.modified, st.st_mtim) &&
           SameTime(c.changed, st.st_ctim);
}

// A directory, a regular file, or neither (left out); d_type saves a stat where the file
// system gives it.
enum class Kind { Directory, File, Other };

Kind KindOf(int dirFd, const dirent& e) {
    switch (e.d_type) {
        case DT_DIR:
            return Kind::Directory;
        case DT_REG:
            return Kind::File;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st;
            if (fstatat(dirFd, e.d_name, &st, 0) != 0)
                return Kind::Other;
            return S_ISDIR(st.st_mode)   ? Kind::Directory
                   : S_ISREG(st.st_mode) ? Kind::File
                                         : Kind::Other;
        }
        default:
            return Kind::Other;
    }
}

// The first eight bytes of a name's sort key as one number: single-byte letters folded,
// double-byte characters as they stand, zero-padded. Compared as numbers these order as
// lstrcmpi does wherever they differ: where two names first differ, a folded single byte
// against a lead byte decides as lstrcmpi's weights do, and a single byte can equal a lead
// byte only as a name's last byte, whose key is then the shorter.
std::uint64_t SortHead(const std::string& name) {
    std::uint64_t head = 0;
    std::size_t i = 0;
    for (int n = 0; n < 8; ++n) {
        unsigned b = i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
        if (b >= 'A' && b <= 'Z')
            b += 'a' - 'A';
        head = head << 8 | b;
        if (b >= 0x80 && codepage::IsLeadByte(static_cast<unsigned char>(b)) &&
            i + 1 < name.size() && n < 7) {
            head = head << 8 | static_cast<unsigned char>(name[i + 1]);
            ++n;
            ++i;
        }
        ++i;
    }
    return head;
}

bool EndsWithTmp(const char* name) {
    std::size_t n = std::strlen(name);
    return n >= 4 && std::memcmp(name + n - 4, ".tmp", 4) == 0;
}

std::vector<DirEntry> ReadListing(DIR* dir, bool atRoot, std::size_t expected, bool& temporaries,
                                  std::vector<std::string>& leftOut) {
    std::vector<DirEntry> entries;
    entries.reserve(expected);
    temporaries = false;
    leftOut.clear();
    while (dirent* e = readdir(dir)) {
        const char* hostName = e->d_name;
        if (hostName[0] == '.') {
            if (!temporaries && EndsWithTmp(hostName))
                temporaries = true;
            if (hostName[1] == '.' && hostName[2] == 0 && !atRoot)
                entries.push_back(DirEntry{"..", true, false});
            continue;
        }
        if (!hostName[0])
            continue;
        Kind kind = KindOf(dirfd(dir), *e);
        if (kind == Kind::Other)
            continue;
        auto dosName = detail::HostNameToDosName(hostName);
        if (!dosName) {
            if (kind == Kind::File)
                leftOut.emplace_back(hostName);
            continue;
        }
        entries.push_back(DirEntry{std::move(*dosName), kind == Kind::Directory, false});
    }
    // Each name's first eight key bytes are folded once into a number that orders as lstrcmpi
    // does; names whose numbers tie (rare: file names mostly differ there) are compared whole,
    // exact order breaking ties. The sort moves indices, not names.
    struct Keyed {
        std::uint64_t head;
        std::uint32_t index;
    };
    std::vector<Keyed> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = Keyed{SortHead(entries[i].name), static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const std::string& x = entries[a.index].name;
        const std::string& y = entries[b.index].name;
        int c = lstrcmpi(x.c_str(), y.c_str());
        if (c == 0)
            c = x.compare(y);
        return c < 0;
    });
    std::vector<DirEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& k : order)
        sorted.push_back(std::move(entries[k.index]));
    return sorted;
}

} // namespace

void ForgetListings() {
    CachedListing() = ListingCache{};
    EndListingTrust();
}

void VisitDirectory(std::string_view dosDir, bool readOnlyBits,
                    const std::function<void(const DirEntry&)>& visit,
                    std::vector<std::string>* leftOut) {
    const std::string_view dirName = dosDir.empty() ? std::string_view(".") : dosDir;
    Resolved dir = LookUpListedDirectory(dirName);
    struct stat st;
    if (dir.status != Lookup::Found || stat(dir.hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    bool atRoot = detail::IsDriveRoot(dirName);
    ListingCache& cache = CachedListing();
    const bool kept = StillHolds(cache, dir.hostPath, atRoot, st);
    if (!kept) {
        auto handle = host::OpenDir(dir.hostPath);
        if (!handle)
            return;
        // a directory listed again after a change holds about as many names as before
        const std::size_t expected =
            cache.entries && cache.hostPath == dir.hostPath ? cache.entries->size() : 0;
        ForgetListings();
        cache.entries = std::make_shared<const std::vector<DirEntry>>(
            ReadListing(handle.get(), atRoot, expected, cache.temporaries, cache.leftOut));
        cache.hostPath = dir.hostPath;
        cache.atRoot = atRoot;
        cache.device = st.st_dev;
        cache.inode = st.st_ino;
        cache.modified = st.st_mtim;
        cache.changed = st.st_ctim;
    }
    const std::shared_ptr<const std::vector<DirEntry>> entries = cache.entries;
    if (trace::On(trace::Channel::Files))
        trace::Line(trace::Channel::Files, "listed \"%s\" (%s): %zu names%s",
                    trace::Text(dirName).c_str(), dir.hostPath.c_str(), entries->size(),
                    kept ? ", as listed before" : "");
    TrustListedDirectory(st.st_dev, st.st_ino);
    if (leftOut)
        *leftOut = cache.leftOut;
    if (!readOnlyBits) {
        for (const DirEntry& e : *entries)
            visit(e);
        return;
    }
    // permissions change without touching the directory: never cached
    host::UniqueFd dirFd(::open(dir.hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (DirEntry e : *entries) {
        if (e.name != "..") {
            auto utf8 = detail::DosNameToHostName(e.name);
            struct stat entry;
            if (dirFd.Valid() && utf8 && fstatat(dirFd.Get(), utf8->c_str(), &entry, 0) == 0)
                e.readOnly = IsReadOnlyMode(entry.st_mode);
        }
        visit(e);
    }
}

bool ListedWithoutTemporaries(const std::string& hostDir) {
    const ListingCache& cache = CachedListing();
    struct stat st;
    return cache.entries && !cache.temporaries && cache.hostPath == hostDir &&
           stat(hostDir.c_str(), &st) == 0 && StillHolds(cache, hostDir, cache.atRoot, st);
}

std::vector<DirEntry> ListDirectory(std::string_view dosDir, bool readOnlyBits) {
    std::vector<DirEntry> entries;
    VisitDirectory(dosDir, readOnlyBits, [&](const DirEntry& e) { entries.push_back(e); });
    return entries;
}

} // namespace platform::dos
