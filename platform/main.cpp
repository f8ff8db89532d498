// The host entry: picks the display, turns the arguments into one CP932
// command line of DOS names and calls the program's WinMain.

#include "kernel/codepage.h"

#include <windows.h>

#include <string>

namespace {

// A host path becomes a DOS name: "/" starts at drive C:, "/" separates.
std::string DosArgument(const std::string& arg) {
    std::string dos = arg.starts_with('/') ? "C:" : "";
    for (char c : arg)
        dos += c == '/' ? '\\' : c;
    auto cp932 = platform::codepage::Utf8ToCp932(dos);
    return cp932 ? *cp932 : dos;
}

} // namespace

int main(int argc, char** argv) {
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            cmdLine += ' ';
        cmdLine += DosArgument(argv[i]);
    }
    return WinMain(1, 0, cmdLine.data(), SW_SHOWNORMAL);
}
