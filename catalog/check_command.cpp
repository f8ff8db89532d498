// dorvu --check: compares each directory's song table with its songs.

#include "commands.h"
#include "song_dir.h"
#include "text_out.h"

#include "kernel/host_dir.h"

#include <windows.h>

#include "songfile.h"
#include "songtable.h"

#include <map>

namespace catalog {
namespace {

class Findings {
public:
    void Add(const char* kind, const std::string& shownPath, const std::string& detail) {
        Out(std::string(kind) + "\t" + ShowHost(shownPath) + "\t" + detail);
        found_ = true;
    }
    bool Found() const { return found_; }

private:
    bool found_ = false;
};

// The record's name as the program's save would have written it from the file's name.
std::string AsRecorded(const std::string& songName) {
    const auto* s = reinterpret_cast<const BYTE*>(songName.c_str());
    int length = static_cast<int>(songName.size());
    if (length > TREC_SONGNAME_SIZE - 1)
        length = TREC_SONGNAME_SIZE - 1;
    return songName.substr(0, static_cast<size_t>(WholeCharLength(s, length)));
}

std::string RecordName(size_t k, const Record& r) {
    return "record " + std::to_string(k + 1) + " " + Quoted(r.song);
}

void CompareTable(const SongDir& dir, const Scan& scan, Findings& findings) {
    const std::string tableName = *scan.table;
    std::map<std::string, const Song*> songs;
    for (const Song& song : scan.songs)
        songs.emplace(song.key, &song);
    std::map<std::string, int> listed;
    for (size_t k = 0; k < scan.records.size(); ++k) {
        const Record& r = scan.records[k];
        if (r.file.empty()) {
            findings.Add("outside", dir.ShownName(tableName),
                         RecordName(k, r) + " names no file in this directory");
            continue;
        }
        ++listed[r.key];
        auto song = songs.find(r.key);
        if (!r.exists) {
            findings.Add("missing", dir.ShownName(r.file),
                         RecordName(k, r) + " of " + ShowCp932(tableName) + "; no such song file");
        } else if (song != songs.end() && song->second->nameLength >= 0 &&
                   AsRecorded(song->second->name) != r.song) {
            findings.Add("differs", dir.ShownName(r.file),
                         RecordName(k, r) + " of " + ShowCp932(tableName) + "; the file says " +
                             Quoted(song->second->name));
        }
    }
    for (const Song& song : scan.songs) {
        if (listed.count(song.key))
            continue;
        std::string base;
        auto unrecordable = RecordableBase(song.file, base);
        std::string detail = song.nameLength >= 0 ? Quoted(song.name) + " " : std::string();
        detail += "has no record in " + ShowCp932(tableName);
        if (unrecordable)
            detail += "; no record can hold it: " + ShowCp932(*unrecordable);
        findings.Add("unlisted", dir.ShownName(song.file), detail);
    }
}

// Returns false when the directory or its table cannot be read.
bool CheckDirectory(const std::string& arg, Findings& findings) {
    std::string why;
    auto dir = OpenSongDir(arg, why);
    if (!dir) {
        Err(ShowHost(arg) + ": " + why);
        return false;
    }
    Scan scan = ScanSongDir(*dir, true);
    if (scan.table && !scan.tableRead) {
        Err(ShowHost(dir->ShownName(*scan.table)) + ": the song table cannot be read");
        return false;
    }
    if (scan.table && scan.damage)
        findings.Add("damaged", dir->ShownName(*scan.table), *scan.damage);
    else if (scan.table)
        CompareTable(*dir, scan, findings);
    for (const Song& song : scan.songs)
        if (song.nameLength < 0)
            findings.Add("unnamed", dir->ShownName(song.file), UnnamedReason(*dir, song.file));
    for (const std::string& name : scan.unseenSongs)
        findings.Add("unlisted", platform::host::Join(dir->shown, name),
                     UnseenReason(name) + ", so Dorvu cannot see it");
    return true;
}

} // namespace

std::string Quoted(const std::string& cp932) {
    std::string quoted(1, '"');
    quoted += ShowCp932(cp932);
    quoted += '"';
    return quoted;
}

int CheckCommand(const std::vector<std::string>& dirs) {
    Findings findings;
    bool allRead = true;
    for (const std::string& dir : dirs)
        allRead = CheckDirectory(dir, findings) && allRead;
    if (!OutputWritten()) {
        Err("the findings could not be written");
        return kCannotRead;
    }
    return !allRead ? kCannotRead : findings.Found() ? kFound : kAllTrue;
}

} // namespace catalog
