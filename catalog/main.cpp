// Dorvu's host entry: a first argument "--OPTION" runs the command-line mode; anything else
// starts the window program with the arguments as its command line ("--" alone only ends the
// options, so that a song may start with "-").

#include "catalog.h"

#include "host/run_program.h"

#include <cstring>

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        if (argv[1][2] != '\0')
            return catalog::Run(argc - 1, argv + 1);
        first = 2;
    }
    return platform::RunWindowsProgram(argc, argv, first);
}
