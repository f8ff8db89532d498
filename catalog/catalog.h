#pragma once

// The command-line mode of the program: `dorvu --list`, `--check`, `--sync`, `--help`,
// `--version`. It reads and mends song tables through the same song-file and table routines as
// the window program, on DOS names; host paths and UTF-8 stay on this side.

namespace catalog {

// argv[0] is the first option (it starts with "--"). Returns the process exit code.
int Run(int argc, char** argv);

} // namespace catalog
