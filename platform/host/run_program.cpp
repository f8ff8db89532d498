#include "host/run_program.h"

#include "display/backend.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "kernel/module.h"
#include "user/input.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

// A host path becomes a DOS name: "/" starts at drive C:, "/" separates. A
// character CP932 cannot hold becomes "?", which names no file: the program
// says it cannot open the name, and the name still reads as typed.
std::string DosArgument(const std::string& arg) {
    std::string dos = arg.starts_with('/') ? "C:" : "";
    for (char c : arg)
        dos += c == '/' ? '\\' : c;
    return codepage::Utf8ToCp932Marked(dos, '?');
}

// A working directory that no DOS path names is refused, never taken for the root.
bool CheckWorkingDirectory() {
    if (dos::WorkingDirectoryIsNamed())
        return true;
    std::fprintf(stderr,
                 "%s: the working directory has no DOS name (a name that CP932 cannot hold or "
                 "that is no DOS name, or a path over 127 bytes): start %s in another "
                 "directory\n",
                 std::string(module::ShortName()).c_str(), std::string(module::Title()).c_str());
    return false;
}

} // namespace

int RunWindowsProgram(int argc, char** argv, int first) {
    // Drives mapped to missing directories are reported while stderr is still the terminal's.
    dos::MapDrives();
    if (!CheckWorkingDirectory() || !display::OpenDisplay())
        return 1;
    std::string cmdLine;
    for (int i = first; i < argc; ++i) {
        if (i > first)
            cmdLine += ' ';
        cmdLine += DosArgument(argv[i]);
    }
    int code = WinMain(1, 0, cmdLine.data(), SW_SHOWNORMAL);
    // The terminal goes back to how it was before the program ends.
    display::SetActiveDisplay(nullptr);
    // Ended by a signal, maybe with changes lost: as a shell reports a signal's end.
    if (int signal = user::SignalThatEnded())
        return 128 + signal;
    return code;
}

} // namespace platform
