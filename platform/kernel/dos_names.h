#pragma once

// DOS names on the host: drives, the current directory and component-wise resolution.
// All names here are CP932 bytes; host paths are UTF-8.

#include "kernel/unique_fd.h"

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// A full DOS path holds at most this many bytes.
inline constexpr size_t kMaxDosPath = 127;

enum class Lookup {
    Found,       // every component exists
    MissingLast, // the directory exists, the last component does not
    PathMissing, // a directory on the way is missing or not a directory
    Invalid,     // cannot be parsed: bad drive, bad bytes, too long
};

struct Resolved {
    Lookup status = Lookup::Invalid;
    std::string dosPath;  // "C:\DIR\NAME", components as given
    std::string hostPath; // set unless status is PathMissing or Invalid
};

// Resolves a DOS name against the current drive and directory.
Resolved LookUpDosName(std::string_view dosName);
// The same for a directory about to be listed, which is then kept as the directory of the
// names that follow (the listed files the program opens next, and the heads read ahead for
// them, are found in it).
Resolved LookUpListedDirectory(std::string_view dosDir);

struct OpenedName {
    Lookup status = Lookup::Invalid;
    std::string hostPath; // set when status is Found (see wantHostPath)
    host::UniqueFd fd;    // open when the host allowed it, else error holds its errno
    int error = 0;
};

// Resolves a DOS name and opens what it names with the open(2) flags given. Without
// wantHostPath, a file opened in the kept directory leaves hostPath empty: a string saved.
OpenedName OpenDosName(std::string_view dosName, int flags, bool wantHostPath = true);

// "C:\TMP\X\SONG1.SNG" form of a name; nullopt when it cannot be parsed.
std::optional<std::string> FullDosPath(std::string_view dosName);
// The same written into out (size bytes, terminated); false when it cannot be parsed or fit.
bool FullDosPathInto(std::string_view dosName, char* out, size_t size);
// The host path of a name; the last component may be missing (then it is converted as given).
std::optional<std::string> ResolveToHost(std::string_view dosName);

// "C:\TMP\ABC", with the host's spelling of each name.
std::string CurrentDosDirectory();
// False when the host's working directory has no DOS name (a component CP932 cannot hold, a
// path too long, or no working directory at all): the current directory is then a drive's
// root, which stands for no directory the user chose.
bool WorkingDirectoryIsNamed();
// Makes a drive and/or directory current; false if it does not exist.
bool SetCurrentDosDirectory(std::string_view dosDir);

struct DirEntry {
    std::string name; // CP932
    bool directory = false;
    bool readOnly = false;
};

// The subdirectories (with ".." below a drive's root) and plain files of a directory, in
// lstrcmpi order. Names starting with "." and names CP932 cannot hold are left out. The
// read-only bits cost a stat per entry: without readOnlyBits they are all false.
std::vector<DirEntry> ListDirectory(std::string_view dosDir, bool readOnlyBits = true);
// The same listing handed to visit entry by entry, without a copy of what is kept; leftOut, when
// given, gets the host names of the plain files it leaves out for CP932 or DOS (in the host's
// order; not those starting with ".").
void VisitDirectory(std::string_view dosDir, bool readOnlyBits,
                    const std::function<void(const DirEntry&)>& visit,
                    std::vector<std::string>* leftOut = nullptr);
// Drops what listings keep between calls; every change the kernel makes to a directory calls it.
void ForgetListings();
// Whether the listing kept is of hostDir, still holds, and saw no hidden name ending in ".tmp":
// then no replacement left a temporary there, and none need be looked for.
bool ListedWithoutTemporaries(const std::string& hostDir);
// Names read for reading from the directory listed last, while the listing holds, open in
// the very directory that was listed (by openat on the kept one, without resolving its path
// again) until the next input or change. This ends that; the window system is handed it
// and calls it for every input it hands out.
void EndListingTrust();
// What a listing calls once it found the directory (dev, ino) still as listed.
void TrustListedDirectory(dev_t device, ino_t inode);
// Starts reading ahead the heads of these files (CP932 names, in the order the program will
// open them) of the directory listed last by a pattern that picks files ("*.SNG", not "*.*",
// which lists a directory to browse it), while the listing holds (kernel/head_prefetch.h).
void PrefetchListedFiles(std::string_view pattern, std::vector<std::string> names);
// For a name that opens in the directory listed last while the listing holds: its host name,
// and the directory's identity. False for any other name.
bool ListedHostName(std::string_view dosName, std::string& hostName, dev_t& device, ino_t& inode);

// Letters of the known drives, in order; 'C' at least.
std::vector<char> Drives();

// The drives that the program's settings <MODULE>_DRIVE_<letter>=/host/dir map beside C: (the
// host's root), read through lookup (std::getenv for the program). A variable that names no
// directory is left out, and problems says why, one line each.
struct DriveMapping {
    std::map<char, std::string> roots; // letter -> host directory, no trailing slash
    std::vector<std::string> problems;
};
DriveMapping ReadDriveMapping(const std::function<const char*(const char*)>& lookup);

// Reads the drive mapping of the environment now rather than at the first DOS name, writing its
// problems to stderr (once per process): the program calls it before a display takes the terminal.
void MapDrives();
// The problems of the mapping, one line each (UTF-8), as MapDrives wrote them.
const std::vector<std::string>& DriveProblems();

// DOS wildcard match (* and ?), case-insensitive for ASCII letters, DBCS-aware.
// "*.*" also matches names without an extension, "X." names without one only.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// The same match with the pattern examined once, for a listing that matches every entry.
class DosPattern {
public:
    explicit DosPattern(std::string_view pattern);
    bool matches(std::string_view name) const;

private:
    std::string pattern_;
    bool singleByte_ = false; // no double-byte characters in the pattern
    bool starTail_ = false;   // "*" and a plain tail that does not end in ".", as in "*.SNG"
};

// The host write-permission bit that stands for the DOS read-only attribute.
bool IsReadOnlyMode(unsigned mode);

} // namespace platform::dos
