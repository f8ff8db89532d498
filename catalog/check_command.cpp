// dorvu --check: compares each directory's song table with its songs.

#include "commands.h"
#include "messages.h"
#include "song_dir.h"
#include "text_out.h"

#include "kernel/host_dir.h"

#include <windows.h>

#include "songfile.h"
#include "songtable.h"

#include <map>

namespace catalog {
namespace {

// Writes each finding as soon as it is added and keeps only the fact that there was one. A single
// object serves all directories of a run, so one finding anywhere decides the exit code.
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

// k counts from 0 and the message from 1, so k = 4 is shown as record 5.
std::string RecordName(size_t k, const Record& r) {
    return Format(Tr("record %s %s"), {std::to_string(k + 1), Quoted(r.song)});
}

// Works in two passes: the records are checked against the songs, then the songs against the
// records, with listed carrying the result of the first pass to the second. The caller must have
// made sure that the table exists, was read and is not damaged.
void CompareTable(const SongDir& dir, const Scan& scan, Findings& findings) {
    const std::string tableName = *scan.table;
    std::map<std::string, std::vector<const Song*>> twins;
    // Songs whose names differ only in letter case share a key and form one group. The pointers
    // refer to elements of scan.songs, which must not change while they are in use.
    for (const Song& song : scan.songs)
        twins[song.key].push_back(&song);
    std::map<std::string, const Song*> listed; // key -> the twin its first record reaches
    std::map<std::string, size_t> firstRecord; // key -> the first record of the file
    for (size_t k = 0; k < scan.records.size(); ++k) {
        const Record& r = scan.records[k];
        if (r.file.empty()) {
            findings.Add("outside", dir.ShownName(tableName),
                         Format(Tr("%s names no file in this directory"), {RecordName(k, r)}));
            continue;
        }
        // emplace keeps the first record of a key. If records 2 and 5 name one file, record 5 is
        // reported as a duplicate of record 2 and skips the checks below.
        if (auto first = firstRecord.emplace(r.key, k); !first.second) {
            findings.Add("duplicate", dir.ShownName(r.file),
                         Format(Tr("%s of %s names the same file as record %s"),
                                {RecordName(k, r), ShowCp932(tableName),
                                 std::to_string(first.first->second + 1)}));
            continue;
        }
        auto group = twins.find(r.key);
        const Song* song = group == twins.end() ? nullptr : ReachedTwin(dir, group->second, r.file);
        // A null song is stored too: the second pass must tell "a record has this key but reaches
        // no song" from "no record has this key".
        listed.emplace(r.key, song);
        if (!r.exists) {
            findings.Add("missing", dir.ShownName(r.file),
                         Format(Tr("%s of %s; no such song file"),
                                {RecordName(k, r), ShowCp932(tableName)}));
        } else if (song && song->nameLength >= 0 && AsRecorded(song->name) != r.song) {
            // A name that could not be read (negative length) is not compared here; CheckDirectory
            // reports it as unnamed. The comparison uses the form AsRecorded gives, since that is
            // what a record is expected to hold.
            findings.Add("differs", dir.ShownName(r.file),
                         Format(Tr("%s of %s; the file says %s"),
                                {RecordName(k, r), ShowCp932(tableName), Quoted(song->name)}));
        }
    }
    for (const Song& song : scan.songs) {
        auto record = listed.find(song.key);
        const std::vector<const Song*>& group = twins[song.key];
        // With a record, this is the twin it reaches; without one, the twin that a new record
        // could name.
        const Song* reached = record != listed.end() ? record->second : RecordableTwin(dir, group);
        std::string detail = song.nameLength >= 0 ? Quoted(song.name) + " " : std::string();
        // Take A.SNG and a.sng under one key, with a record that reaches A.SNG: a.sng is reported
        // here, while A.SNG goes on and is found listed. With no record for the key, the twin a
        // record could name falls through to the plain "unlisted" finding below.
        if (reached != &song && (record != listed.end() || group.size() > 1)) {
            // a twin in letter case that no record can reach beside the other
            const std::string other = reached ? ShowCp932(reached->file) : Tr("another song");
            detail += Format(record != listed.end()
                                 ? Tr("has no record in %s; its name differs only in letter case "
                                      "from %s, which a record names, and no record can name "
                                      "both")
                                 : Tr("has no record in %s; its name differs only in letter case "
                                      "from %s, which a record would name, and no record can "
                                      "name both"),
                             {ShowCp932(tableName), other});
            findings.Add("unlisted", dir.ShownName(song.file), detail);
            continue;
        }
        if (record != listed.end())
            continue;
        // Only the returned reason counts here: when there is one, the finding says why no record
        // can hold the song. The base itself is not used.
        std::string base;
        auto unrecordable = RecordableBase(song.file, base);
        detail += unrecordable ? Format(Tr("has no record in %s; no record can hold it: %s"),
                                        {ShowCp932(tableName), *unrecordable})
                               : Format(Tr("has no record in %s"), {ShowCp932(tableName)});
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
    // An unreadable table ends the check of this directory before any finding is written, and the
    // false result leads to exit code 2.
    if (scan.table && !scan.tableRead) {
        Err(Format(Tr("%s: the song table cannot be read"),
                   {ShowHost(dir->ShownName(*scan.table))}));
        return false;
    }
    // A damaged table yields one finding in place of the record comparison. Without a table
    // neither branch runs, so the songs in scan.songs are not called unlisted.
    if (scan.table && scan.damage)
        findings.Add("damaged", dir->ShownName(*scan.table), *scan.damage);
    else if (scan.table)
        CompareTable(*dir, scan, findings);
    // Runs whether the table is sound, damaged or absent, because it depends on the song files
    // alone.
    for (const Song& song : scan.songs)
        if (song.nameLength < 0)
            findings.Add("unnamed", dir->ShownName(song.file), UnnamedReason(*dir, song.file));
    // These names are joined to the shown directory directly, without the ShownName step that the
    // names of scanned songs go through.
    for (const std::string& name : scan.unseenSongs)
        findings.Add("unlisted", platform::host::Join(dir->shown, name),
                     Format(Tr("%s, so Dorvu cannot see it"), {UnseenReason(name)}));
    return true;
}

} // namespace

// Only the quote character is escaped; a backslash in the name passes through unchanged. The name
// A"B becomes "A\"B".
std::string Quoted(const std::string& cp932) {
    std::string quoted(1, '"');
    for (char c : ShowCp932(cp932)) {
        if (c == '"')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

int CheckCommand(const std::vector<std::string>& dirs) {
    Findings findings;
    bool allRead = true;
    // The call stands left of && so that it runs even after an earlier directory failed; the other
    // order would skip all later directories.
    for (const std::string& dir : dirs)
        allRead = CheckDirectory(dir, findings) && allRead;
    // Lost output overrides the other results, since exit code 0 or 1 would suggest that the
    // findings had been delivered.
    if (!OutputWritten()) {
        Err(Tr("the findings could not be written"));
        return kCannotRead;
    }
    // An unreadable directory outranks findings: if one directory fails and another has findings,
    // the result is 2.
    return !allRead ? kCannotRead : findings.Found() ? kFound : kAllTrue;
}

} // namespace catalog
