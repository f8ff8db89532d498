#pragma once

// One song directory as the program sees it: its song files in the chooser's order, its song
// table and the table's records, read through the song-file and table routines.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// A directory named on the command line, reached as a DOS name.
struct SongDir {
    std::string shown; // as the user wrote it, for messages
    std::string host;  // the absolute host path
    std::string dos;   // "C:\TMP\SONGS", CP932

    std::string DosName(std::string_view file) const; // file: CP932
    std::string ShownName(std::string_view file) const;
};

// Why the DOS listing leaves out a host song file: "CP932 cannot hold its name" or "it is not
// a DOS name" (a blank, a control byte, a reserved sign or a device in it).
std::string UnseenReason(const std::string& hostName);

// The directory, or why it cannot be used (it does not exist, is no directory, cannot be read,
// or has no DOS name).
std::optional<SongDir> OpenSongDir(const std::string& arg, std::string& why);

struct Song {
    std::string file;    // CP932, as listed
    std::string key;     // the file name upper-cased, for matching records
    int nameLength = -1; // of name; -1 when the song name cannot be read
    std::string name;    // CP932
};

struct Record {
    std::string file; // base name + ".SNG"; empty when the record names no file here
    std::string song; // CP932, as stored
    std::string key;
    bool exists = false; // its file is there (set by ScanSongDir)
};

struct Scan {
    std::vector<Song> songs;              // plain files matching *.SNG, in listing order
    std::vector<std::string> unseenSongs; // host names of *.sng files that are no DOS names
    std::optional<std::string> table;     // the first *.TBL in listing order
    bool tableReadOnly = false;
    bool tableLink = false; // a symbolic link: the table routines write no table through it
    std::optional<std::string> damage; // why the table is damaged
    bool tableRead = false;            // false when the table cannot be opened or read
    std::vector<Record> records;
};

// A table's image read while its lock is held: its records are taken from it, not read again.
struct LockedTable {
    std::string name; // CP932, without the directory
    const unsigned char* image = nullptr;
    unsigned length = 0;
};

// Lists the directory; with readNames, reads every song's name; with a locked table, its records
// are those of the image. The heads read ahead are those of the songs whose keys records hold
// and of the first `unrecordedAhead` others (a sync reads no more than a table takes).
Scan ScanSongDir(const SongDir& dir, bool readNames, const LockedTable* locked = nullptr,
                 size_t unrecordedAhead = SIZE_MAX);
// The same without names, for a listing: the songs get no keys and the records are not matched
// with them.
Scan ListSongDir(const SongDir& dir);
// The same for the table alone: no songs are listed.
Scan ScanTable(const SongDir& dir);
// Reads the table's records again (after an update).
bool ReadRecords(const SongDir& dir, const std::string& table, std::vector<Record>& records);
// Reads the song names of a directory's files one after the other. While the directory is the
// current one (a scan makes it so), each file is opened by its own name, as the chooser opens
// them; else by its full DOS name.
class SongNameReader {
public:
    explicit SongNameReader(const SongDir& dir);
    // The song name as the chooser reads it (CP932, valid until the next read), or nullopt.
    std::optional<std::string_view> Read(std::string_view file);

private:
    const SongDir& dir_;
    bool current_;
    std::string path_; // the name opened, its buffer kept
    std::string name_;
};

// Songs whose names differ only in letter case share a key, and a record (or a DOS name) of
// that key reaches one of them: the window program opens a song by its name in capitals, which
// names the twin spelt so, or else the first of them in byte order. The song that `spelling` (a
// file name of the key) reaches, or nullptr; twins: every song of the key, in listing order.
const Song* ReachedTwin(const SongDir& dir, std::span<const Song* const> twins,
                        const std::string& spelling);
// The twin that a record added for the key reaches.
const Song* RecordableTwin(const SongDir& dir, std::span<const Song* const> twins);

// The name a record holds for a song name: cut to its 30 bytes on a whole character, as saves
// cut it; a name that fits is kept byte for byte.
std::string AsRecorded(std::string_view songName);

// The upper-cased form of a CP932 name, as lstrcmpi compares it.
std::string KeyOf(std::string_view cp932);
// Why a song file cannot be held by a table record (its base name would name another file or
// does not fit), as a message, or nullopt when it can; base is set to the base name.
std::optional<std::string> RecordableBase(const std::string& file, std::string& base);
// Why a song's name cannot be read.
std::string UnnamedReason(const SongDir& dir, const std::string& file);

} // namespace catalog
