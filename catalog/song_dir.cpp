/*
 * Turns a host directory into a DOS directory and takes a snapshot of its songs, its song table
 * and the table's records. OpenSongDir comes first and yields the SongDir that the scans,
 * ReadRecords and SongNameReader work from. ScanSongDir, ListSongDir and ScanTable are one pass,
 * ScanOf, with different switches; it makes the directory the current DOS one, which
 * SongNameReader checks when it is built. Songs and records meet through KeyOf, and the twin
 * functions settle which file a key shared by several songs stands for. File names are held in
 * CP932 and turned into UTF-8 for host calls.
 */
#include "song_dir.h"

#include "messages.h"
#include "table_shape.h"
#include "text_out.h"

#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "kernel/host_dir.h"

#include <windows.h>

#include "songfile.h"
#include "songtable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include <sys/stat.h>

namespace catalog {
namespace {

// realpath() hands out a buffer from malloc, so it must go back through free, not delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The drive whose root holds the host path most closely, and the rest of the path after it.
char DriveOf(const std::string& hostPath, std::string& rest) {
    // C with the whole path as the rest is also the answer when no drive holds the path;
    // OpenSongDir's lookup of the finished name then decides whether it is usable.
    char best = 'C';
    bool found = false;
    size_t bestLength = 0;
    rest = hostPath;
    for (char letter : platform::dos::Drives()) {
        auto root = platform::dos::ResolveToHost(std::string(1, letter) + ":\\");
        if (!root)
            continue;
        // A root of "/" counts as length 0, so that the rest keeps its leading slash: "/tmp/songs"
        // leaves "/tmp/songs" under "/", and "/songs" under a root "/tmp".
        const size_t length = *root == "/" ? 0 : root->size();
        // The root must end where a name ends: "/home/a" holds "/home/a/x" but not "/home/ab".
        bool under = *root == "/" || (hostPath.compare(0, length, *root) == 0 &&
                                      (hostPath.size() == length || hostPath[length] == '/'));
        // The longest root wins; among drives with equally long roots C is preferred, else the
        // first one met stays.
        if (under && (!found || length > bestLength || (length == bestLength && letter == 'C'))) {
            found = true;
            best = letter;
            bestLength = length;
            rest = hostPath.substr(length);
        }
    }
    return best;
}

// "C:\A\B" for the host path "/a/b", each name in CP932; nullopt when CP932 cannot hold one.
std::optional<std::string> DosPathOf(const std::string& hostPath) {
    std::string rest;
    std::string dos = std::string(1, DriveOf(hostPath, rest)) + ":";
    // The rest is empty or starts with a slash, which is skipped here; "/a/b" gives the names at 1
    // and 3.
    size_t start = 1;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
            slash = rest.size();
        auto name = platform::codepage::Utf8ToCp932(rest.substr(start, slash - start));
        if (!name)
            return std::nullopt;
        dos += '\\';
        dos += *name;
        start = slash + 1;
    }
    // A drive's root needs its backslash: "C:" alone would mean the current directory of that
    // drive.
    if (dos.size() == 2)
        dos += '\\';
    return dos;
}

bool EndsWithSongExtension(std::string_view name) {
    if (name.size() < 4)
        return false;
    // Only the last four bytes count, so ".sng" by itself passes too. Setting bit 0x20 turns a
    // capital letter into its small one.
    name.remove_prefix(name.size() - 4);
    return name[0] == '.' && (name[1] | 0x20) == 's' && (name[2] | 0x20) == 'n' &&
           (name[3] | 0x20) == 'g';
}

} // namespace

std::string UnseenReason(const std::string& hostName) {
    auto cp932 = platform::codepage::Utf8ToCp932(hostName);
    // A name must survive the way to CP932 and back unchanged; one that converts but returns as
    // another text counts as not held.
    auto back = cp932 ? platform::codepage::Cp932ToUtf8(*cp932) : std::nullopt;
    if (!back || *back != hostName)
        return Tr("CP932 cannot hold its name");
    return Tr("it is not a DOS name");
}

namespace {

// Whether a record's file is there: a listed song, or a regular file that its DOS name reaches
// though the listing leaves it out (a name starting with ".").
bool RecordFileExists(const SongDir& dir, const Record& r,
                      const std::unordered_set<std::string_view>& listed) {
    if (r.file.empty())
        return false;
    // The views in the set point into the keys of the scan's songs, so those songs must stay
    // unmoved while it is used.
    if (listed.count(r.key))
        return true;
    if (r.file[0] != '.')
        return false; // the listing holds every other song file
    auto found = platform::dos::LookUpDosName(dir.DosName(r.file));
    struct stat st;
    return found.status == platform::dos::Lookup::Found && stat(found.hostPath.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

BOOL CALLBACK CollectRecord(LPCSTR fileName, LPCSTR songName, LPVOID context) {
    auto* records = static_cast<std::vector<Record>*>(context);
    records->push_back(Record{fileName, songName, KeyOf(fileName)});
    return TRUE;
}

} // namespace

std::string SongDir::DosName(std::string_view file) const {
    std::string name = dos;
    // A drive's root already ends in a backslash and gets no second one. The directory name must
    // not be empty, as back() needs a last character.
    if (name.back() != '\\')
        name += '\\';
    name += file;
    return name;
}

std::string SongDir::ShownName(std::string_view file) const {
    // Bytes that do not convert are shown as they are, so that a message can still name the file.
    auto utf8 = platform::codepage::Cp932ToUtf8(file);
    return platform::host::Join(shown, utf8 ? *utf8 : std::string(file));
}

std::optional<SongDir> OpenSongDir(const std::string& arg, std::string& why) {
    SongDir dir;
    dir.shown = arg;
    struct stat st;
    if (stat(arg.c_str(), &st) != 0) {
        why = errno == ENOENT ? Tr("no such directory") : HostError(errno);
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = Tr("not a directory");
        return std::nullopt;
    }
    // Links and ".." are resolved here, because the DOS path is built from the real names and the
    // lookup below is compared with this path.
    std::unique_ptr<char, FreeDeleter> real(realpath(arg.c_str(), nullptr));
    if (!real) {
        why = HostError(errno);
        return std::nullopt;
    }
    dir.host = real.get();
    // Opened just to learn whether the directory can be read; stat succeeds even without that
    // permission.
    if (!platform::host::OpenDir(dir.host)) {
        why = Format(Tr("cannot be read: %s"), {HostError(errno)});
        return std::nullopt;
    }
    auto dos = DosPathOf(dir.host);
    if (!dos) {
        why = Tr("its path holds a name that CP932 cannot hold, so it has no DOS name");
        return std::nullopt;
    }
    if (dos->size() > platform::dos::kMaxDosPath) {
        why = Tr("its DOS name is longer than 127 bytes");
        return std::nullopt;
    }
    // The DOS name is looked up again and must lead back to the very same host directory, or later
    // reads through it would work on another one.
    auto found = platform::dos::LookUpDosName(*dos);
    if (found.status != platform::dos::Lookup::Found || found.hostPath != dir.host) {
        why = Tr("no DOS drive holds it");
        return std::nullopt;
    }
    dir.dos = std::move(*dos);
    return dir;
}

std::string KeyOf(std::string_view cp932) {
    std::string key(cp932);
    // Upper-cased in place, so a key has as many bytes as its name. Records and songs match only
    // if both keys are made here.
    AnsiUpper(key.data());
    return key;
}

// Splits off the base name, then puts ".SNG" behind it and checks that this still names the same
// file. "MY.SONG.SNG" has the base "MY", and "MY.SNG" is another file, so it is refused.
std::optional<std::string> RecordableBase(const std::string& file, std::string& base) {
    char path[TABLE_NAME_BUFFER];
    char directory[TABLE_NAME_BUFFER];
    if (file.size() >= sizeof path)
        return Tr("its name is too long for a record");
    if (std::all_of(file.begin(), file.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b != 0 && b < 0x80 && b != '\\' && b != ':';
        })) {
        base.assign(file, 0, file.find('.')); // single bytes: no character to split
    } else {
        // The copy takes the closing zero along; the length test at the top leaves room for it.
        std::memcpy(path, file.c_str(), file.size() + 1);
        base = SplitDirAndBase(path, directory);
    }
    // The file is the base and ".SNG" in any case, or else their keys tell.
    const bool sng = file.size() == base.size() + 4 && file.compare(0, base.size(), base) == 0 &&
                     EndsWithSongExtension(file);
    if (!sng && KeyOf(base + ".SNG") != KeyOf(file))
        return Format(Tr("a record would name %s instead"), {ShowCp932(base + ".SNG")});
    // A base as long as the field is refused too, which leaves a byte for the closing zero.
    if (base.size() >= TREC_BASENAME_SIZE)
        return Tr("its base name is longer than the 10 bytes a record holds");
    return std::nullopt;
}

// The current directory is compared once, here: build the reader after the scan, and do not change
// the current directory while it is in use. The SongDir is kept by reference and must outlive it.
SongNameReader::SongNameReader(const SongDir& dir)
    : dir_(dir), current_(platform::dos::CurrentDosDirectory() == dir.dos) {}

std::optional<std::string_view> SongNameReader::Read(std::string_view file) {
    char name[SONG_NAME_BUFFER] = {};
    int length;
    if (current_) {
        // the file's own name in the current directory, as the chooser opens it
        path_.assign(file);
        length = ReadSongNameQuick(name, path_.c_str());
    } else {
        length = ReadSongNameQuick(name, dir_.DosName(file).c_str());
    }
    // Only a negative length is a failure; an empty song name has length 0 and is returned as an
    // empty view.
    if (length < 0)
        return std::nullopt;
    name_.assign(name, static_cast<size_t>(length));
    return name_;
}

// Called after a read has failed. It looks at the file as it stands now, so a file that has
// changed or gone since then gets the general message.
std::string UnnamedReason(const SongDir& dir, const std::string& file) {
    auto utf8 = platform::codepage::Cp932ToUtf8(file);
    struct stat st;
    if (!utf8 || stat(platform::host::Join(dir.host, *utf8).c_str(), &st) != 0)
        return Tr("its song name cannot be read");
    // What stands under the name now, when it is not a plain file.
    if (S_ISFIFO(st.st_mode))
        return Tr("not a song file but a FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Tr("not a song file but a device");
    if (S_ISSOCK(st.st_mode))
        return Tr("not a song file but a socket");
    if (S_ISDIR(st.st_mode))
        return Tr("not a song file but a directory");
    // The file must be longer than SONG_QUICK_LENGTH; one of exactly that size is reported as too
    // short.
    if (st.st_size <= SONG_QUICK_LENGTH)
        return Format(Tr("too short to hold a song name (%s bytes)"), {std::to_string(st.st_size)});
    if (st.st_size > 0xFFFFFFFFll)
        return Tr("larger than the 4 GB - 1 bytes a DOS file can hold");
    return Tr("its song name cannot be read");
}

// The old records are dropped first, even if the read then fails. `exists` stays false in the new
// ones, as only ScanOf tests the files.
bool ReadRecords(const SongDir& dir, const std::string& table, std::vector<Record>& records) {
    records.clear();
    return ReadTableEntries(dir.DosName(table).c_str(), CollectRecord, &records) >= 0;
}

const Song* ReachedTwin(const SongDir& dir, std::span<const Song* const> twins,
                        const std::string& spelling) {
    // A lone song is returned without a lookup, which spares a directory search for nearly every
    // key.
    if (twins.size() == 1)
        return twins[0];
    // the window program opens a song by its name in capitals, as its titles hold it
    auto found = platform::dos::LookUpDosName(dir.DosName(KeyOf(spelling)));
    if (found.status != platform::dos::Lookup::Found)
        return nullptr;
    const std::string host = platform::host::BaseOf(found.hostPath);
    // The lookup yields a host name, so each twin is converted to UTF-8 before comparing; one that
    // does not convert equals nothing.
    for (const Song* song : twins)
        if (platform::codepage::Cp932ToUtf8(song->file) == host)
            return song;
    return nullptr;
}

const Song* RecordableTwin(const SongDir& dir, std::span<const Song* const> twins) {
    if (twins.empty())
        return nullptr;
    const Song* reached = ReachedTwin(dir, twins, twins[0]->file);
    // When the lookup reaches none of the twins, the first in listing order stands in, so a group
    // that is not empty always yields a song.
    return reached ? reached : twins[0];
}

std::string AsRecorded(std::string_view songName) {
    if (songName.size() <= TREC_SONGNAME_SIZE - 1)
        return std::string(songName);
    // With 30 bytes to fill, a two-byte character that starts at byte 30 is left out whole and 29
    // bytes remain.
    return std::string(songName.substr(
        0, static_cast<size_t>(WholeCharLength(reinterpret_cast<const BYTE*>(songName.data()),
                                               TREC_SONGNAME_SIZE - 1))));
}

namespace {

// With forList, for --list alone: a table's records are listed as they stand (no keys, no
// test of their files), and songs' heads are read ahead only when there is no table.
Scan ScanOf(const SongDir& dir, bool withSongs, bool readNames, bool forList,
            const LockedTable* locked, size_t unrecordedAhead) {
    Scan scan;
    // Listed and read as the chooser lists and reads: in the directory made current, the songs'
    // heads read ahead while their names are read one by one.
    platform::dos::SetCurrentDosDirectory(dir.dos);
    const platform::dos::DosPattern songs("*.SNG");
    const platform::dos::DosPattern tables("*.TBL");
    // Host song files the listing leaves out: names that are no DOS names, and DOS names that
    // end in ".sng" but that the song pattern does not take.
    std::vector<std::string> unseen;
    platform::dos::VisitDirectory(
        dir.dos, false,
        [&](const platform::dos::DirEntry& e) {
            if (e.directory)
                return;
            // The order of the tests matters: a listed song never reaches the last branch, and
            // only the first table is kept.
            if (withSongs && songs.matches(e.name)) {
                scan.songs.emplace_back().file = e.name;
            } else if (!scan.table && tables.matches(e.name)) {
                scan.table = e.name;
            } else if (withSongs && EndsWithSongExtension(e.name)) {
                auto utf8 = platform::codepage::Cp932ToUtf8(e.name);
                unseen.push_back(utf8 ? std::move(*utf8) : e.name);
            }
        },
        withSongs ? &scan.unseenSongs : nullptr);
    if (withSongs) {
        std::erase_if(scan.unseenSongs,
                      [](const std::string& name) { return !EndsWithSongExtension(name); });
        scan.unseenSongs.insert(scan.unseenSongs.end(), std::make_move_iterator(unseen.begin()),
                                std::make_move_iterator(unseen.end()));
        // Two sources were joined, so sorting gives the messages one fixed order.
        std::sort(scan.unseenSongs.begin(), scan.unseenSongs.end());
    }
    // Keys are set once the song list is complete; the sets below hold views into them, which a
    // growing list would break.
    if (!forList)
        for (Song& song : scan.songs)
            song.key = KeyOf(song.file);
    // The table is read before the songs' heads are read ahead: its open is no song's.
    if (scan.table) {
        auto utf8 = platform::codepage::Cp932ToUtf8(*scan.table);
        std::string host = platform::host::Join(dir.host, utf8 ? *utf8 : *scan.table);
        struct stat st;
        // stat follows a link, so the mode is that of the table it leads to; lstat looks at the
        // link itself.
        scan.tableReadOnly =
            stat(host.c_str(), &st) == 0 && platform::dos::IsReadOnlyMode(st.st_mode);
        scan.tableLink = lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        // If another table now comes first in the listing, the image is not used and that table is
        // read instead; SyncLocked sees the differing name and changes nothing.
        if (locked && locked->name == *scan.table) {
            // taken whole under the lock: its shape was checked as it was read
            scan.tableRead = true;
            // The closing zero byte is shorter than a record and falls away in the division: a
            // header, two records and that byte give 2. The length must be at least the header's,
            // as the subtraction is unsigned.
            const UINT count = (locked->length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
            char fileName[TABLE_FILENAME_BUFFER];
            char songName[TREC_SONGNAME_SIZE + 1];
            for (UINT k = 0; k < count; ++k) {
                GetTableRecord(locked->image, k, fileName, songName);
                scan.records.push_back(Record{fileName, songName, KeyOf(fileName)});
            }
        } else {
            scan.damage = TableDamage(host);
            scan.tableRead = ReadRecords(dir, *scan.table, scan.records);
        }
        if (!forList && !scan.records.empty()) {
            std::unordered_set<std::string_view> listed;
            listed.reserve(scan.songs.size());
            for (const Song& song : scan.songs)
                listed.insert(song.key);
            for (Record& r : scan.records)
                r.exists = RecordFileExists(dir, r, listed);
        }
    }
    if (withSongs && !(forList && scan.table)) {
        std::unordered_set<std::string_view> recorded;
        // When the allowance covers all the songs, each is read ahead anyway and the set stays
        // empty. This also keeps the sum in the reserve below from overflowing when the allowance
        // is SIZE_MAX.
        if (unrecordedAhead < scan.songs.size())
            for (const Record& r : scan.records)
                recorded.insert(r.key);
        std::vector<std::string> files;
        files.reserve(std::min(scan.songs.size(), recorded.size() + unrecordedAhead));
        size_t unrecorded = 0;
        // With an allowance of 2 and songs A, B, C and D of which only D is recorded, the heads of
        // A, B and D are read ahead and C is passed over.
        for (const Song& song : scan.songs) {
            if (!recorded.empty() && recorded.count(song.key)) {
                files.push_back(song.file);
            } else if (unrecorded < unrecordedAhead) {
                ++unrecorded;
                files.push_back(song.file);
            }
        }
        platform::dos::PrefetchListedFiles("*.SNG", std::move(files));
    }
    if (readNames) {
        SongNameReader reader(dir);
        // A song that cannot be read keeps its length of -1, which tells it from one with an empty
        // name.
        for (Song& song : scan.songs)
            if (auto name = reader.Read(song.file)) {
                song.name.assign(*name);
                song.nameLength = static_cast<int>(name->size());
            }
    }
    return scan;
}

} // namespace

Scan ScanSongDir(const SongDir& dir, bool readNames, const LockedTable* locked,
                 size_t unrecordedAhead) {
    return ScanOf(dir, true, readNames, false, locked, unrecordedAhead);
}

Scan ListSongDir(const SongDir& dir) {
    return ScanOf(dir, true, false, true, nullptr, SIZE_MAX);
}

// Use this for facts about the table only. With no songs listed, a record whose name does not
// start with "." has `exists` false even when its file is there.
Scan ScanTable(const SongDir& dir) {
    return ScanOf(dir, false, false, false, nullptr, SIZE_MAX);
}

} // namespace catalog
