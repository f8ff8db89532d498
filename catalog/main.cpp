// Dorvu's host entry: a first argument "-X" or "--OPTION" (or --help or --version anywhere
// before "--") runs the command-line mode; one song starts the window program with it as its
// command line ("--" alone only ends the options, so that a song may start with "-"), and a
// second song is refused.

#include "catalog.h"

#include "host/run_program.h"

#include <cstring>

int main(int argc, char** argv) {
    int first = 1;
    if (catalog::WantsCommandLine(argc - 1, argv + 1))
        return catalog::Run(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "--") == 0)
        first = 2;
    if (argc - first > 1)
        return catalog::RefuseSecondSong(argv[first + 1]);
    return platform::RunWindowsProgram(argc, argv, first);
}
