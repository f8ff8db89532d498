// The host entry: picks the display, turns the arguments into one CP932
// command line of DOS names and calls the program's WinMain.

#include "display/display.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "user/input.h"

#ifdef DORVU_HAVE_TERMINAL
#include "display/terminal_display.h"
#endif
#ifdef DORVU_HAVE_GRAPHICAL
#include "display/sdl_display.h"
#endif

#include <windows.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A host path becomes a DOS name: "/" starts at drive C:, "/" separates. A
// character CP932 cannot hold becomes "?", which names no file: the program
// says it cannot open the name, and the name still reads as typed.
std::string DosArgument(const std::string& arg) {
    std::string dos = arg.starts_with('/') ? "C:" : "";
    for (char c : arg)
        dos += c == '/' ? '\\' : c;
    return platform::codepage::Utf8ToCp932Marked(dos, '?');
}

// DORVU_DISPLAY=graphical, terminal or headless forces a display; by default a
// reachable host display gets the graphical one, else a terminal on both
// standard input and output gets the terminal display.
bool StartDisplay() {
    const char* choice = std::getenv("DORVU_DISPLAY");
    std::string want = choice ? choice : "";
    if (want == "headless")
        return true;
#ifdef DORVU_HAVE_GRAPHICAL
    // The graphical display when asked for, or by default when a host display is reachable.
    bool graphicalWanted = false;
    if (platform::display::StartGraphicalDisplay(graphicalWanted))
        return true;
    if (graphicalWanted) {
        std::fprintf(stderr, "dorvu: cannot open the graphical display\n");
        return false;
    }
#else
    if (want == "graphical") {
        std::fprintf(stderr, "dorvu: built without the graphical display\n");
        return false;
    }
#endif
    if (!want.empty() && want != "terminal") {
        std::fprintf(stderr, "dorvu: DORVU_DISPLAY must be graphical, terminal or headless\n");
        return false;
    }
    bool tty = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (want.empty() && !tty) {
        // The headless display is for tests: without a terminal or a display nobody could
        // use the program, and it would wait for input that never comes.
        std::fprintf(stderr, "dorvu: no terminal and no display: start Dorvu in a terminal or "
                             "with DISPLAY set\n");
        return false;
    }
#ifdef DORVU_HAVE_TERMINAL
    if (auto terminal = platform::display::TerminalDisplay::open()) {
        platform::display::SetActiveDisplay(std::move(terminal));
        return true;
    }
    std::fprintf(stderr, "dorvu: cannot start the terminal display (a UTF-8 terminal is needed)\n");
#else
    std::fprintf(stderr, "dorvu: built without the terminal display\n");
#endif
    return false;
}

// A working directory that no DOS path names is refused, never taken for the root.
bool CheckWorkingDirectory() {
    if (platform::dos::WorkingDirectoryIsNamed())
        return true;
    std::fprintf(stderr, "dorvu: the working directory has no DOS name (a name that CP932 "
                         "cannot hold or that is no DOS name, or a path over 127 bytes): start "
                         "Dorvu in another directory\n");
    return false;
}

} // namespace

// The command-line mode (catalog/), linked into the program.
namespace catalog {
int Run(int argc, char** argv);
}

int main(int argc, char** argv) {
    // A first argument "--OPTION" picks the command-line mode; "--" alone ends the options.
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        if (argv[1][2] != '\0')
            return catalog::Run(argc - 1, argv + 1);
        first = 2;
    }
    // Drives mapped to missing directories are reported while stderr is still the terminal's.
    platform::dos::MapDrives();
    if (!CheckWorkingDirectory() || !StartDisplay())
        return 1;
    std::string cmdLine;
    for (int i = first; i < argc; ++i) {
        if (i > first)
            cmdLine += ' ';
        cmdLine += DosArgument(argv[i]);
    }
    int code = WinMain(1, 0, cmdLine.data(), SW_SHOWNORMAL);
    // The terminal goes back to how it was before the program ends.
    platform::display::SetActiveDisplay(nullptr);
    // Ended by a signal, maybe with changes lost: as a shell reports a signal's end.
    if (int signal = platform::user::SignalThatEnded())
        return 128 + signal;
    return code;
}
