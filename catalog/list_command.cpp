// dorvu --list: the songs of a directory in the order the song chooser shows them.

#include "commands.h"
#include "messages.h"
#include "song_dir.h"
#include "text_out.h"

#include "kernel/host_dir.h"

#include <optional>

namespace catalog {
namespace {

// One line per song, gathered in one buffer and written in pieces of about 64 KB; Flush()
// writes what is gathered (before a message, which goes to standard error).
class Listing {
public:
    // Only the pointer to source is kept, so the text must outlive the listing; ListCommand passes
    // string literals.
    Listing(bool json, const char* source) : json_(json), source_(source) {}

    // file: CP932, none when a record names no file here; song: CP932, none when the name
    // cannot be read.
    void Add(std::optional<std::string_view> file, std::optional<std::string_view> song) {
        // A missing part leaves its field empty but keeps the tab, so each entry still has two
        // fields.
        if (!json_) {
            if (file)
                AppendShownCp932(lines_, *file);
            lines_ += '\t';
            if (song)
                AppendShownCp932(lines_, *song);
            lines_ += '\n';
        } else {
            // The separator is written before an entry, not after it, because Add cannot know
            // whether another follows. The first entry opens the array instead.
            lines_ += count_ ? ",\n" : "[\n";
            lines_ += "  {\"file\": ";
            AppendJson(file);
            lines_ += ", \"song\": ";
            AppendJson(song);
            lines_ += ", \"source\": \"";
            lines_ += source_;
            lines_ += "\"}";
            ++count_;
        }
        // Tested after a whole entry, so a piece ends on an entry boundary and may be slightly
        // larger than kPiece.
        if (lines_.size() >= kPiece)
            Flush();
    }
    // Must be called once after the last Add: it writes the remainder and closes the JSON array.
    // With no entries the output is "[]". There is no destructor to do this in its place.
    void Finish() {
        if (json_)
            lines_ += count_ ? "\n]\n" : "[]\n";
        Flush();
    }
    void Flush() {
        Write(lines_);
        lines_.clear();
    }

private:
    // A missing text becomes a bare null, which a reader can tell from an empty name in quotes.
    void AppendJson(std::optional<std::string_view> text) {
        if (text)
            AppendJsonCp932(lines_, *text);
        else
            lines_ += "null";
    }

    static constexpr size_t kPiece = 64 * 1024;

    bool json_;
    const char* source_;
    // Counts entries in JSON mode only, where it chooses between opening the array and writing a
    // comma.
    size_t count_ = 0;
    std::string lines_;
};

} // namespace

int ListCommand(const std::string& arg, bool json) {
    std::string why;
    auto dir = OpenSongDir(arg, why);
    if (!dir) {
        Err(ShowHost(arg) + ": " + why);
        return kCannotRead;
    }
    Scan scan = ListSongDir(*dir);
    int code = kAllTrue;
    if (scan.table) {
        const std::string table = ShowHost(dir->ShownName(*scan.table));
        // Returns before a Listing exists, so standard output stays empty, even of "[]", and the
        // exit code is 2.
        if (!scan.tableRead) {
            Err(Format(Tr("%s: the song table cannot be read"), {table}));
            return kCannotRead;
        }
        // Damage does not stop the listing: the records that were obtained are still printed, and
        // the exit code becomes 1.
        if (scan.damage) {
            Err(Format(Tr("%s: damaged song table (%s); listed as Dorvu shows it"),
                       {table, *scan.damage}));
            code = kFound;
        }
        Listing listing(json, "table");
        // The entries come from the records alone; no song file is opened through a SongNameReader
        // in this branch. A record without a file is still listed, with null for "file" in JSON.
        for (const Record& r : scan.records)
            listing.Add(r.file.empty() ? std::nullopt : std::optional<std::string_view>(r.file),
                        r.song);
        listing.Finish();
    } else {
        Listing listing(json, "file");
        SongNameReader reader(*dir);
        for (const Song& song : scan.songs) {
            auto name = reader.Read(song.file);
            if (!name) {
                // The song is reported but not dropped: the Add below still writes its file name,
                // with an empty or null song name.
                listing.Flush();
                Err(ShowHost(dir->ShownName(song.file)) + ": " + UnnamedReason(*dir, song.file));
                code = kFound;
            }
            listing.Add(song.file, name);
        }
        listing.Finish();
        // These come after Finish, so the list on standard output is complete before the
        // complaints about songs that are left out of it.
        for (const std::string& name : scan.unseenSongs) {
            Err(Format(Tr("%s: not listed: %s, so Dorvu cannot see it"),
                       {ShowHost(platform::host::Join(dir->shown, name)), UnseenReason(name)}));
            code = kFound;
        }
    }
    // A failed write replaces a code of 0 or 1 set earlier, because the list may be cut short.
    if (!OutputWritten()) {
        Err(Tr("the list could not be written"));
        return kCannotRead;
    }
    return code;
}

} // namespace catalog
