// dorvu --sync: makes each directory's song table true in one update: the table's lock is
// taken, the table and the directory are read, everything is decided, and the new table
// replaces the old one whole while the lock is still held.

#include "commands.h"
#include "messages.h"
#include "song_dir.h"
#include "table_shape.h"
#include "text_out.h"

#include "kernel/codepage.h"
#include "kernel/host_dir.h"

#include <windows.h>

#include "songfile.h"
#include "songtable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

namespace catalog {
namespace {

// A table holds at most this many records and stays below 64 KB.
constexpr size_t kMaxRecords = (TABLE_LIMIT - 1 - TABLE_HEADER_SIZE - 1) / TABLE_RECORD_SIZE;

// Why a table update failed, as the messages say it.
std::string WhyNotWritten(int result) {
    switch (result) {
        case TABLE_BUSY:
            return Tr("another program held it locked all the while");
        case TABLE_NO_LOCK:
            return Tr("it could not be locked");
        case TABLE_REFUSED:
            return Tr("it may not be written");
        case TABLE_UNREADABLE:
            return Tr("it could not be read");
        case TABLE_DISK_FULL:
            return Tr("the disk is full");
        case TABLE_GIVEN_UP:
            return Tr("the wait for its lock was cut short");
        case TABLE_UNCHANGED:
            return Tr("it is gone");
    }
    return Tr("it could not be written");
}

enum class Change { Keep, Rename, Remove };

struct RecordPlan {
    Change change = Change::Keep;
    std::string song; // the new name of a renamed record
};

struct Addition {
    std::string file;
    std::string base;
    std::string song; // as the record holds it
};

struct Plan {
    std::vector<RecordPlan> records; // one per record of the table, in order
    std::vector<Addition> additions;
    bool Changes() const {
        return !additions.empty() || std::any_of(records.begin(), records.end(),
                                                 [](auto& r) { return r.change != Change::Keep; });
    }
};

// What the table needs; everything it cannot be given is said, and makes `left` true.
Plan MakePlan(const SongDir& dir, const Scan& scan, bool& left) {
    const std::string table = ShowHost(dir.ShownName(*scan.table));
    // Songs whose names differ only in letter case sort side by side: each run of one key is a
    // group of twins (nearly always of one song).
    std::vector<const Song*> songs;
    std::vector<std::span<const Song* const>> groups;
    songs.reserve(scan.songs.size());
    for (const Song& song : scan.songs)
        songs.push_back(&song);
    for (size_t i = 0, start = 0; i < songs.size(); ++i)
        if (i + 1 == songs.size() || songs[i + 1]->key != songs[i]->key) {
            groups.emplace_back(songs.data() + start, i + 1 - start);
            start = i + 1;
        }
    std::unordered_map<std::string_view, size_t> groupOfRecord; // for the records' keys only
    for (const Record& r : scan.records)
        if (!r.file.empty())
            groupOfRecord.emplace(r.key, groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
        if (auto it = groupOfRecord.find(groups[g].front()->key); it != groupOfRecord.end())
            it->second = g;

    SongNameReader names(dir);
    Plan plan;
    plan.records.resize(scan.records.size());
    constexpr size_t kNone = SIZE_MAX;
    std::vector<const Song*> reachedOf(groups.size(), nullptr); // by the group's kept record
    std::vector<bool> listed(groups.size(), false);
    std::unordered_map<std::string_view, bool> keptKeys;
    for (size_t k = 0; k < scan.records.size(); ++k) {
        const Record& r = scan.records[k];
        RecordPlan& p = plan.records[k];
        if (r.file.empty() || !r.exists || !keptKeys.emplace(r.key, true).second) {
            p.change = Change::Remove; // outside, missing, or a second record of one file
            continue;
        }
        auto it = groupOfRecord.find(r.key);
        const size_t g =
            it == groupOfRecord.end() || it->second == groups.size() ? kNone : it->second;
        const Song* song = g == kNone ? nullptr : ReachedTwin(dir, groups[g], r.file);
        if (g != kNone) {
            listed[g] = true;
            reachedOf[g] = song;
        }
        if (!song)
            continue;
        if (auto name = names.Read(song->file); name && AsRecorded(*name) != r.song) {
            p.change = Change::Rename;
            p.song = AsRecorded(*name);
        }
    }

    size_t room = kMaxRecords - keptKeys.size();
    size_t full = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Song* reached = listed[g] ? reachedOf[g] : RecordableTwin(dir, groups[g]);
        for (const Song* twin : groups[g]) {
            if (twin == reached)
                continue;
            const std::string other = reached ? ShowCp932(reached->file) : Tr("another song");
            Err(Format(listed[g]
                           ? Tr("%s: not added: its name differs only in letter case from %s, "
                                "which the record names, and no record can name both")
                           : Tr("%s: not added: its name differs only in letter case from %s, "
                                "which a record is added for, and no record can name both"),
                       {ShowHost(dir.ShownName(twin->file)), other}));
            left = true;
        }
        if (listed[g] || !reached)
            continue;
        const Song& song = *reached;
        std::string base;
        std::optional<std::string_view> name;
        if (auto why = RecordableBase(song.file, base)) {
            Err(Format(Tr("%s: not added: %s"), {ShowHost(dir.ShownName(song.file)), *why}));
            left = true;
        } else if (room == 0) {
            ++full;
        } else if (!(name = names.Read(song.file))) {
            Err(Format(Tr("%s: not added: %s"),
                       {ShowHost(dir.ShownName(song.file)), UnnamedReason(dir, song.file)}));
            left = true;
        } else {
            plan.additions.push_back(Addition{song.file, base, AsRecorded(*name)});
            --room;
        }
    }
    if (full) {
        Err(Format(Tr("%s: %s songs not added: the song table is full (%s records)"),
                   {table, std::to_string(full), std::to_string(kMaxRecords)}));
        left = true;
    }
    for (const std::string& name : scan.unseenSongs) {
        Err(Format(Tr("%s: not added: %s, so Dorvu cannot see it"),
                   {ShowHost(platform::host::Join(dir.shown, name)), UnseenReason(name)}));
        left = true;
    }
    return plan;
}

// The lines that say what was done (or, on a dry run, would be).
void Report(const SongDir& dir, const Scan& scan, const Plan& plan, bool dryRun) {
    const std::string table = ShowHost(dir.ShownName(*scan.table));
    for (size_t k = 0; k < scan.records.size(); ++k) {
        const Record& r = scan.records[k];
        const RecordPlan& p = plan.records[k];
        if (p.change == Change::Remove)
            Out(std::string(dryRun ? "remove" : "removed") + "\t" +
                (r.file.empty() ? table : ShowHost(dir.ShownName(r.file))) + "\t" + Quoted(r.song));
        else if (p.change == Change::Rename)
            Out(std::string(dryRun ? "rename" : "renamed") + "\t" +
                ShowHost(dir.ShownName(r.file)) + "\t" + Quoted(p.song));
    }
    for (const Addition& a : plan.additions)
        Out(std::string(dryRun ? "add" : "added") + "\t" + ShowHost(dir.ShownName(a.file)) + "\t" +
            Quoted(a.song));
}

// The new table: the old header, the records kept (renamed ones with the new name and today's
// date), the records added, the zero byte.
std::vector<BYTE> NewImage(const unsigned char* image, const Plan& plan) {
    std::vector<BYTE> out(image, image + TABLE_HEADER_SIZE);
    for (size_t k = 0; k < plan.records.size(); ++k) {
        const RecordPlan& p = plan.records[k];
        if (p.change == Change::Remove)
            continue;
        const unsigned char* record = image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
        out.insert(out.end(), record, record + TABLE_RECORD_SIZE);
        if (p.change == Change::Rename)
            FillTableRecord(out.data() + out.size() - TABLE_RECORD_SIZE, p.song.c_str(), nullptr);
    }
    for (const Addition& a : plan.additions) {
        out.resize(out.size() + TABLE_RECORD_SIZE, 0);
        FillTableRecord(out.data() + out.size() - TABLE_RECORD_SIZE, a.song.c_str(),
                        a.base.c_str());
    }
    out.push_back(0);
    return out;
}

// Why a table found in the listing is left alone before its lock is asked for, or "".
std::string WhyLeftAlone(const Scan& scan) {
    if (scan.damage)
        return Format(Tr("damaged song table (%s); not changed"), {*scan.damage});
    if (scan.tableReadOnly)
        return Tr("the song table is read-only; not changed");
    if (scan.tableLink)
        return Tr("the song table is a link, and no table is written through a link; not changed");
    return "";
}

// A sync under the table's lock: kAllTrue, kFound when something was left as it was.
int SyncLocked(const SongDir& dir, const std::string& tableName) {
    const std::string table = ShowHost(dir.ShownName(tableName));
    const std::string tablePath = dir.DosName(tableName);
    int result = TABLE_ENTERED;
    HFILE h = LockSongTable(tablePath.c_str(), &result);
    if (h == HFILE_ERROR) {
        Err(Format(Tr("%s: the song table was not changed: %s"), {table, WhyNotWritten(result)}));
        return kFound;
    }
    UINT length = 0;
    HGLOBAL hImage = ReadSongTable(h, 0, &length, &result);
    if (!hImage) {
        _lclose(h);
        if (result == TABLE_DAMAGED) {
            auto utf8 = platform::codepage::Cp932ToUtf8(tableName);
            auto damage = TableDamage(platform::host::Join(dir.host, utf8 ? *utf8 : tableName));
            Err(Format(Tr("%s: damaged song table (%s); not changed"),
                       {table, damage ? *damage : std::string(Tr("damaged"))}));
        } else {
            Err(Format(Tr("%s: the song table was not changed: %s"),
                       {table, WhyNotWritten(result)}));
        }
        return kFound;
    }
    auto* image = static_cast<const unsigned char*>(GlobalLock(hImage));
    if (!image) {
        GlobalFree(hImage);
        _lclose(h);
        Err(Format(Tr("%s: the song table was not changed: %s"),
                   {table, WhyNotWritten(TABLE_UNREADABLE)}));
        return kFound;
    }
    LockedTable locked{tableName, image, length};
    Scan scan = ScanSongDir(dir, false, &locked, kMaxRecords);
    int code = kAllTrue;
    if (!scan.table || *scan.table != tableName) {
        Err(Format(Tr("%s: another song table took its place while it was read; not changed"),
                   {table}));
        code = kFound;
    } else {
        bool left = false;
        Plan plan = MakePlan(dir, scan, left);
        if (plan.Changes()) {
            std::vector<BYTE> next = NewImage(image, plan);
            result =
                ReplaceSongTable(tablePath.c_str(), next.data(), static_cast<UINT>(next.size()));
            if (result == TABLE_ENTERED) {
                Report(dir, scan, plan, false);
            } else {
                Err(Format(Tr("%s: the song table was not changed: %s"),
                           {table, WhyNotWritten(result)}));
                left = true;
            }
        }
        code = left ? kFound : kAllTrue;
    }
    GlobalUnlock(hImage);
    GlobalFree(hImage);
    _lclose(h);
    return code;
}

// kAllTrue, kFound when something was (or on a dry run, would be) left as it was, kCannotRead.
int SyncDirectory(const std::string& arg, bool dryRun) {
    std::string why;
    auto dir = OpenSongDir(arg, why);
    if (!dir) {
        Err(ShowHost(arg) + ": " + why);
        return kCannotRead;
    }
    // Without a dry run, the songs are listed once the table's lock is held.
    Scan scan = dryRun ? ScanSongDir(*dir, false, nullptr, kMaxRecords) : ScanTable(*dir);
    if (!scan.table) {
        Err(Format(Tr("%s: no song table; none is created"), {ShowHost(arg)}));
        return kAllTrue;
    }
    const std::string table = ShowHost(dir->ShownName(*scan.table));
    if (!scan.tableRead) {
        Err(Format(Tr("%s: the song table cannot be read"), {table}));
        return kCannotRead;
    }
    if (std::string alone = WhyLeftAlone(scan); !alone.empty()) {
        Err(table + ": " + alone);
        return kFound;
    }
    if (!dryRun)
        return SyncLocked(*dir, *scan.table);
    bool left = false;
    Plan plan = MakePlan(*dir, scan, left);
    Report(*dir, scan, plan, true);
    return left ? kFound : kAllTrue;
}

} // namespace

int SyncCommand(const std::vector<std::string>& dirs, bool dryRun) {
    int code = kAllTrue;
    for (const std::string& dir : dirs)
        code = std::max(code, SyncDirectory(dir, dryRun));
    if (!OutputWritten()) {
        Err(Tr("the report could not be written"));
        return kCannotRead;
    }
    return code;
}

} // namespace catalog
