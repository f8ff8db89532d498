// The options of the command-line mode and their dispatch.

#include "catalog.h"

#include "commands.h"
#include "messages.h"
#include "text_out.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef DORVU_VERSION
// A build may define its own value. It must be a string literal, because Run joins it to its
// neighbours by literal concatenation.
#define DORVU_VERSION "1.0"
#endif

namespace catalog {
namespace {

// The same value as kCannotRead, so a caller cannot tell wrong options from an unreadable
// directory by the exit status alone.
constexpr int kUsage = 2;

// The text of --help; the options' names and the kind words stay as they are in every
// language.
constexpr const char* kHelp =
    N_("Usage: dorvu [SONG]\n"
       "       dorvu -- SONG\n"
       "       dorvu --list [--json] [DIR]\n"
       "       dorvu --check [DIR...]\n"
       "       dorvu --sync [--dry-run] [DIR...]\n"
       "       dorvu --help | --version\n"
       "\n"
       "Without options Dorvu opens its window, in a desktop window or in the terminal,\n"
       "with SONG as a document; after \"--\" a SONG may start with \"-\". It opens one\n"
       "SONG: a second is refused, and the window does not open.\n"
       "\n"
       "The options read and mend the song tables (*.TBL) of song directories (DIR, the\n"
       "current directory by default):\n"
       "\n"
       "  --list       one line per song of DIR, in the order the song chooser shows\n"
       "               them: FILE<TAB>SONG NAME, from the song table when DIR has one,\n"
       "               else from the song files\n"
       "    --json     a JSON array of {\"file\", \"song\", \"source\"} instead\n"
       "  --check      compare each DIR's song table with its songs, one line per\n"
       "               finding: KIND<TAB>PATH<TAB>DETAIL, where KIND is missing,\n"
       "               unlisted, differs, duplicate, outside, damaged or unnamed\n"
       "  --sync       make each DIR's song table true under its lock, in one update:\n"
       "               add a record for each song without one, rename each record\n"
       "               whose song name differs, remove each record whose song file is\n"
       "               missing or outside DIR and every second record of a file; a\n"
       "               table is never created, a damaged or read-only one or a link\n"
       "               never changed\n"
       "    --dry-run  print what --sync would do and change nothing; the exit\n"
       "               status is the one --sync would end with\n"
       "  -h, --help   show this text, also after other options\n"
       "  -V, --version  show the version\n"
       "\n"
       "Exit status: 0 when all is as it should be, 1 when something was found or left\n"
       "as it was, 2 when a directory cannot be read or the options are wrong.\n"
       "See dorvu(1).\n");

// Hands back the exit code so that callers can report and return in one statement.
int UsageError(const std::string& what) {
    Err(Format(Tr("%s (see dorvu --help)"), {what}));
    return kUsage;
}

// The result of ReadArguments. At most one of the two switches gets set, because each command
// accepts no more than one option; after a successful read, dirs holds at least one entry.
struct Arguments {
    std::vector<std::string> dirs;
    bool json = false;
    bool dryRun = false;
};

// Reads the arguments after the command; `flag` names the one option it takes, if any.
bool ReadArguments(int argc, char** argv, const std::string& flag, Arguments& args, int& code) {
    bool options = true;
    // argv[0] is the command itself, such as --check, so reading starts at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" ends the options. In "--check -- -old", the argument -old is taken
        // as a directory, and so would be a second "--".
        if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here; it counts as a directory. An empty flag means that the
            // command takes no option, so anything that looks like one is refused.
            if (flag.empty() || arg != flag) {
                // code is written only on this failing path; after a true result the caller must
                // not use it as an exit code.
                code = UsageError(
                    Format(Tr("unknown option for %s: %s"), {std::string(argv[0]), ShowHost(arg)}));
                return false;
            }
            (flag == "--json" ? args.json : args.dryRun) = true;
        } else {
            args.dirs.push_back(arg);
        }
    }
    // Guarantees that Run can take dirs.front() and that --check and --sync have a directory to
    // work on.
    if (args.dirs.empty())
        args.dirs.push_back(".");
    return true;
}

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

bool IsVersion(const std::string& arg) {
    return arg == "--version" || arg == "-V";
}

// The first --help or --version (or their short forms) before a "--", or "".
std::string AskedForHelpOrVersion(int argc, char** argv) {
    // The search starts at argv[0], so it covers the command's own place as well. The first match
    // wins: "--list -V -h" gives the version.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        if (IsHelp(arg) || IsVersion(arg))
            return arg;
    }
    return "";
}

} // namespace

bool WantsCommandLine(int argc, char** argv) {
    // Without arguments there is no argv[0] to look at, and the window program takes over.
    if (argc < 1)
        return false;
    const std::string first = argv[0];
    // "-" alone has length 1 and is not an option. An unknown option such as --foo does count, so
    // that Run can refuse it with a message.
    if (first.size() > 1 && first[0] == '-' && first != "--")
        return true;
    // Catches a request behind a song: "A.SNG --help" is the command line's, while "-- --help" is
    // not, because the search stops at "--".
    return !AskedForHelpOrVersion(argc, argv).empty();
}

int RefuseSecondSong(const char* second) {
    // This path does not pass through Run, so the messages have to be started here before Tr is
    // used.
    StartMessages();
    return UsageError(
        Format(Tr("one song at a time: %s is not opened"), {ShowHost(std::string(second))}));
}

// Needs at least one argument, because argv[0] is read as the command; WantsCommandLine returns
// true only when there is one.
int Run(int argc, char** argv) {
    StartMessages();
    // Looked for before the command is read, so "--list --wrong --help" shows the help instead of
    // an error about --wrong.
    const std::string asked = AskedForHelpOrVersion(argc, argv);
    if (IsHelp(asked)) {
        std::fputs(Tr(kHelp), stdout);
        // Help that could not be written, to a full disk for instance, must not end with status 0.
        return OutputWritten() ? 0 : kUsage;
    }
    if (IsVersion(asked)) {
        std::fputs("dorvu " DORVU_VERSION "\n", stdout);
        return OutputWritten() ? 0 : kUsage;
    }
    const std::string command = argv[0];
    Arguments args;
    int code = 0;
    if (command == "--list") {
        if (!ReadArguments(argc, argv, "--json", args, code))
            return code;
        // Checked after reading, because ReadArguments accepts any number of directories for every
        // command.
        if (args.dirs.size() > 1)
            return UsageError(Tr("--list takes one directory"));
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
    // Reached when the first argument starts with "-" but is none of the three commands, such as a
    // misspelt --snyc.
    return UsageError(Format(Tr("unknown option: %s"), {ShowHost(command)}));
}

} // namespace catalog
