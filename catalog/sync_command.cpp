// dorvu --sync: makes each directory's song table true through the program's own table
// updates, so that every change holds the table's lock and replaces it whole.

#include "commands.h"
#include "song_dir.h"
#include "text_out.h"

#include "kernel/host_dir.h"

#include <windows.h>

#include "songfile.h"
#include "songtable.h"

#include <algorithm>
#include <map>

namespace catalog {
namespace {

// A table holds at most this many records and stays below 64 KB.
constexpr size_t kMaxRecords = (TABLE_LIMIT - 1 - TABLE_HEADER_SIZE - 1) / TABLE_RECORD_SIZE;

struct Removal {
    std::string file; // base name + ".SNG"
    std::string song;
    std::string key;
};

struct Addition {
    std::string file;
    std::string base;
    std::string song; // as read from the file; the record keeps what fits
    std::string key;
};

struct Plan {
    std::vector<Removal> removals;
    std::vector<Addition> additions;
};

std::map<std::string, int> CountKeys(const std::vector<Record>& records) {
    std::map<std::string, int> counts;
    for (const Record& r : records)
        if (!r.file.empty())
            ++counts[r.key];
    return counts;
}

// What the table needs; everything it cannot be given is said, and makes `left` true.
Plan MakePlan(const SongDir& dir, const Scan& scan, bool& left) {
    Plan plan;
    const std::string table = ShowHost(dir.ShownName(*scan.table));
    for (size_t k = 0; k < scan.records.size(); ++k) {
        const Record& r = scan.records[k];
        if (r.file.empty()) {
            Err(table + ": record " + std::to_string(k + 1) + " " + Quoted(r.song) +
                " names no file in this directory; left as it is");
            left = true;
        } else if (!r.exists) {
            plan.removals.push_back(Removal{r.file, r.song, r.key});
        }
    }
    const auto listed = CountKeys(scan.records);
    size_t room = kMaxRecords - (scan.records.size() - plan.removals.size());
    size_t full = 0;
    for (const Song& song : scan.songs) {
        if (listed.count(song.key))
            continue;
        const std::string shown = ShowHost(dir.ShownName(song.file));
        std::string base;
        if (auto why = RecordableBase(song.file, base)) {
            Err(shown + ": not added: " + ShowCp932(*why));
            left = true;
        } else if (room == 0) {
            ++full;
        } else if (std::string name; ReadSongName(dir, song.file, name) < 0) {
            Err(shown + ": not added: " + UnnamedReason(dir, song.file));
            left = true;
        } else {
            plan.additions.push_back(Addition{song.file, base, name, song.key});
            --room;
        }
    }
    if (full) {
        Err(table + ": " + std::to_string(full) + " songs not added: the song table is full (" +
            std::to_string(kMaxRecords) + " records)");
        left = true;
    }
    for (const std::string& name : scan.unseenSongs) {
        Err(ShowHost(platform::host::Join(dir.shown, name)) + ": not added: " + UnseenReason(name) +
            ", so Dorvu cannot see it");
        left = true;
    }
    return plan;
}

// The name the record will hold: cut to its field on a whole character, as saves cut it.
std::string RecordedName(const std::string& song) {
    int length = static_cast<int>(song.size());
    if (length > TREC_SONGNAME_SIZE - 1)
        length = TREC_SONGNAME_SIZE - 1;
    return song.substr(0, static_cast<size_t>(WholeCharLength(
                              reinterpret_cast<const BYTE*>(song.c_str()), length)));
}

// Carries the plan out and says what was done; false when the table did not take all of it.
bool Apply(const SongDir& dir, const std::string& tableName, const Scan& scan, const Plan& plan) {
    const std::string tablePath = dir.DosName(tableName);
    std::vector<const Removal*> removed;
    for (const Removal& r : plan.removals) {
        // A song saved since the directory was read keeps its record.
        if (SpeltFileExists(dir, r.file))
            continue;
        RemoveTableRecord(tablePath.c_str(), r.file.substr(0, r.file.size() - 4).c_str());
        removed.push_back(&r);
    }
    std::vector<std::pair<const Addition*, int>> added; // and what the table answered
    std::vector<Record> now;
    for (const Addition& a : plan.additions) {
        // A song saved since the directory was read has its record already.
        if (ReadRecords(dir, tableName, now) && CountKeys(now).count(a.key))
            continue;
        added.emplace_back(&a,
                           AppendTableRecord(tablePath.c_str(), a.song.c_str(), a.base.c_str()));
    }

    if (!ReadRecords(dir, tableName, now)) {
        Err(ShowHost(dir.ShownName(tableName)) + ": the song table cannot be read back");
        return false;
    }
    auto before = CountKeys(scan.records);
    auto after = CountKeys(now);
    bool all = true;
    std::map<std::string, int> taken;
    for (const Removal* r : removed) {
        const int left = before[r->key] - ++taken[r->key];
        if (after[r->key] <= left) {
            Out("removed\t" + ShowHost(dir.ShownName(r->file)) + "\t" + Quoted(r->song));
        } else {
            Err(ShowHost(dir.ShownName(r->file)) + ": its record could not be removed");
            all = false;
        }
    }
    for (const auto& [a, answer] : added) {
        if (after[a->key] > 0) {
            Out("added\t" + ShowHost(dir.ShownName(a->file)) + "\t" +
                Quoted(RecordedName(a->song)));
        } else {
            Err(ShowHost(dir.ShownName(a->file)) + ": its record could not be added to " +
                ShowCp932(tableName) +
                (answer == TABLE_BUSY ? ": another program held the table" : ""));
            all = false;
        }
    }
    return all;
}

void Show(const SongDir& dir, const Plan& plan) {
    for (const Removal& r : plan.removals)
        Out("remove\t" + ShowHost(dir.ShownName(r.file)) + "\t" + Quoted(r.song));
    for (const Addition& a : plan.additions)
        Out("add\t" + ShowHost(dir.ShownName(a.file)) + "\t" + Quoted(RecordedName(a.song)));
}

// kAllTrue, kFound when something was left as it was, kCannotRead.
int SyncDirectory(const std::string& arg, bool dryRun) {
    std::string why;
    auto dir = OpenSongDir(arg, why);
    if (!dir) {
        Err(ShowHost(arg) + ": " + why);
        return kCannotRead;
    }
    Scan scan = ScanSongDir(*dir, false); // names are read for the songs to be added
    if (!scan.table) {
        Err(ShowHost(arg) + ": no song table; none is created");
        return kAllTrue;
    }
    const std::string table = ShowHost(dir->ShownName(*scan.table));
    if (!scan.tableRead) {
        Err(table + ": the song table cannot be read");
        return kCannotRead;
    }
    if (scan.damage) {
        Err(table + ": damaged song table (" + *scan.damage + "); not changed");
        return kFound;
    }
    if (scan.tableReadOnly) {
        Err(table + ": the song table is read-only; not changed");
        return kFound;
    }
    if (scan.tableLink) {
        Err(table + ": the song table is a link, and no table is written through a link; "
                    "not changed");
        return kFound;
    }
    bool left = false;
    Plan plan = MakePlan(*dir, scan, left);
    if (dryRun)
        Show(*dir, plan);
    else if (!plan.removals.empty() || !plan.additions.empty())
        left = !Apply(*dir, *scan.table, scan, plan) || left;
    return left ? kFound : kAllTrue;
}

} // namespace

int SyncCommand(const std::vector<std::string>& dirs, bool dryRun) {
    int code = kAllTrue;
    for (const std::string& dir : dirs)
        code = std::max(code, SyncDirectory(dir, dryRun));
    if (!OutputWritten()) {
        Err("the report could not be written");
        return kCannotRead;
    }
    return code;
}

} // namespace catalog
