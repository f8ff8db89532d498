#pragma once

// Starts a Windows program on the host, as its host entry (main) asks.

namespace platform {

// Maps the drives, checks that the working directory has a DOS name, opens the display, turns
// the arguments from argv[first] on into one CP932 command line of DOS names and calls the
// program's WinMain. Its exit status; 1, with a message on standard error, when the program
// cannot start.
int RunWindowsProgram(int argc, char** argv, int first = 1);

} // namespace platform
