// dorvu --list: the songs of a directory in the order the song chooser shows them.

#include "commands.h"
#include "messages.h"
#include "song_dir.h"
#include "text_out.h"

#include "kernel/host_dir.h"

#include <optional>

namespace catalog {
namespace {

struct Entry {
    std::optional<std::string> file; // CP932; none when a record names no file here
    std::optional<std::string> song; // CP932; none when the name cannot be read
};

class Listing {
public:
    Listing(bool json, const char* source) : json_(json), source_(source) {}

    void Add(const Entry& e) {
        if (!json_) {
            Out((e.file ? ShowCp932(*e.file) : "") + "\t" + (e.song ? ShowCp932(*e.song) : ""));
            return;
        }
        Write(std::string(count_ ? ",\n" : "[\n") +
              "  {\"file\": " + (e.file ? JsonCp932(*e.file) : "null") + ", \"song\": " +
              (e.song ? JsonCp932(*e.song) : "null") + ", \"source\": \"" + source_ + "\"}");
        ++count_;
    }
    void Finish() {
        if (json_)
            Write(count_ ? "\n]\n" : "[]\n");
    }

private:
    bool json_;
    const char* source_;
    size_t count_ = 0;
};

} // namespace

int ListCommand(const std::string& arg, bool json) {
    std::string why;
    auto dir = OpenSongDir(arg, why);
    if (!dir) {
        Err(ShowHost(arg) + ": " + why);
        return kCannotRead;
    }
    Scan scan = ScanSongDir(*dir, false);
    int code = kAllTrue;
    if (scan.table) {
        const std::string table = ShowHost(dir->ShownName(*scan.table));
        if (!scan.tableRead) {
            Err(Format(Tr("%s: the song table cannot be read"), {table}));
            return kCannotRead;
        }
        if (scan.damage) {
            Err(Format(Tr("%s: damaged song table (%s); listed as Dorvu shows it"),
                       {table, *scan.damage}));
            code = kFound;
        }
        Listing listing(json, "table");
        for (const Record& r : scan.records)
            listing.Add(Entry{r.file.empty() ? std::nullopt : std::optional(r.file), r.song});
        listing.Finish();
    } else {
        Listing listing(json, "file");
        for (const Song& song : scan.songs) {
            std::string name;
            if (ReadSongName(*dir, song.file, name) < 0) {
                Err(ShowHost(dir->ShownName(song.file)) + ": " + UnnamedReason(*dir, song.file));
                listing.Add(Entry{song.file, std::nullopt});
                code = kFound;
            } else {
                listing.Add(Entry{song.file, name});
            }
        }
        listing.Finish();
        for (const std::string& name : scan.unseenSongs) {
            Err(Format(Tr("%s: not listed: %s, so Dorvu cannot see it"),
                       {ShowHost(platform::host::Join(dir->shown, name)), UnseenReason(name)}));
            code = kFound;
        }
    }
    if (!OutputWritten()) {
        Err(Tr("the list could not be written"));
        return kCannotRead;
    }
    return code;
}

} // namespace catalog
