#include "host/run_program.h"

#include "display/backend.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "kernel/module.h"
#include "user/input.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

// What stderr said of the drive mapping is said again where it is seen, in a box on the
// display before the program starts: under a full-screen display stderr is read only after.
void ShowDriveProblems() {
    const std::vector<std::string>& problems = dos::DriveProblems();
    if (problems.empty())
        return;
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "\n") + problem;
    std::string shown = codepage::Utf8ToCp932Marked(text, '?');
    std::string caption = codepage::Utf8ToCp932Marked(std::string(module::Title()), '?');
    MessageBox(0, shown.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

int RunWindowsProgram(int argc, char** argv, int first) {
    // Drives mapped to missing directories are reported while stderr is still the terminal's.
    dos::MapDrives();
    if (!CheckWorkingDirectory() || !display::OpenDisplay())
        return 1;
    ShowDriveProblems();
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
