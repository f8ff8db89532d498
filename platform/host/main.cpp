// The host entry of a program that needs nothing of the host before it starts: the whole
// command line goes to WinMain. A program with host options of its own brings its own entry
// (add_windows_program's ENTRY) and calls RunWindowsProgram itself.

#include "host/run_program.h"

int main(int argc, char** argv) {
    return platform::RunWindowsProgram(argc, argv);
}
