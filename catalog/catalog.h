#pragma once

// The command-line mode of the program: `dorvu --list`, `--check`, `--sync`, `--help`,
// `--version`. It reads and mends song tables through the same song-file and table routines as
// the window program, on DOS names; host paths and UTF-8 stay on this side.

namespace catalog {

// True when the arguments (argv[0] the first) are the command-line mode's: the first is an
// option (it starts with "-", and is not "--" alone), or --help, -h, --version or -V stands
// before a "--".
bool WantsCommandLine(int argc, char** argv);

// Runs the command-line mode on those arguments. Returns the process exit code.
int Run(int argc, char** argv);

// The window program opens one song: a second on the command line is refused on standard
// error, before any display starts. Returns the exit code of a usage error.
int RefuseSecondSong(const char* second);

} // namespace catalog
