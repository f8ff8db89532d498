// The options of the command-line mode and their dispatch.

#include "catalog.h"

#include "commands.h"
#include "text_out.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef DORVU_VERSION
#define DORVU_VERSION "1.0"
#endif

namespace catalog {
namespace {

constexpr int kUsage = 2;

constexpr const char kHelp[] =
    R"(Usage: dorvu [SONG]
       dorvu -- SONG
       dorvu --list [--json] [DIR]
       dorvu --check [DIR...]
       dorvu --sync [--dry-run] [DIR...]
       dorvu --help | --version

Without options Dorvu opens its window, in a desktop window or in the terminal,
with SONG as a document; after "--" a SONG may start with "-".

The options read and mend the song tables (*.TBL) of song directories (DIR, the
current directory by default):

  --list       one line per song of DIR, in the order the song chooser shows
               them: FILE<TAB>SONG NAME, from the song table when DIR has one,
               else from the song files
    --json     a JSON array of {"file", "song", "source"} instead
  --check      compare each DIR's song table with its songs, one line per
               finding: KIND<TAB>PATH<TAB>DETAIL, where KIND is missing,
               unlisted, differs, duplicate, outside, damaged or unnamed
  --sync       make each DIR's song table true under its lock, in one update:
               add a record for each song without one, rename each record
               whose song name differs, remove each record whose song file is
               missing or outside DIR and every second record of a file; a
               table is never created, a damaged or read-only one or a link
               never changed
    --dry-run  print what --sync would do and change nothing; the exit
               status is the one --sync would end with
  --help       show this text
  --version    show the version

Exit status: 0 when all is as it should be, 1 when something was found or left
as it was, 2 when a directory cannot be read or the options are wrong.
See dorvu(1).
)";

int UsageError(const std::string& what) {
    Err(what + " (see dorvu --help)");
    return kUsage;
}

struct Arguments {
    std::vector<std::string> dirs;
    bool json = false;
    bool dryRun = false;
};

// Reads the arguments after the command; `flag` names the one option it takes, if any.
bool ReadArguments(int argc, char** argv, const std::string& flag, Arguments& args, int& code) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            if (flag.empty() || arg != flag) {
                code =
                    UsageError("unknown option for " + std::string(argv[0]) + ": " + ShowHost(arg));
                return false;
            }
            (flag == "--json" ? args.json : args.dryRun) = true;
        } else {
            args.dirs.push_back(arg);
        }
    }
    if (args.dirs.empty())
        args.dirs.push_back(".");
    return true;
}

} // namespace

int Run(int argc, char** argv) {
    const std::string command = argv[0];
    if (command == "--help") {
        std::fputs(kHelp, stdout);
        return OutputWritten() ? 0 : kUsage;
    }
    if (command == "--version") {
        std::fputs("dorvu " DORVU_VERSION "\n", stdout);
        return OutputWritten() ? 0 : kUsage;
    }
    Arguments args;
    int code = 0;
    if (command == "--list") {
        if (!ReadArguments(argc, argv, "--json", args, code))
            return code;
        if (args.dirs.size() > 1)
            return UsageError("--list takes one directory");
        return ListCommand(args.dirs.front(), args.json);
    }
    if (command == "--check") {
        if (!ReadArguments(argc, argv, "", args, code))
            return code;
        return CheckCommand(args.dirs);
    }
    if (command == "--sync") {
        if (!ReadArguments(argc, argv, "--dry-run", args, code))
            return code;
        return SyncCommand(args.dirs, args.dryRun);
    }
    return UsageError("unknown option: " + ShowHost(command));
}

} // namespace catalog
