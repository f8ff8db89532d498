/*
 * Looks capabilities up in the library's global current terminal, which Load sets and Release
 * frees.
 */
#include "display/terminal/terminfo.h"

#include <term.h>

namespace platform::display::terminfo {

bool Load(int fd) {
    int error = 0;
    // Without the error pointer, setupterm would exit the program on failure.
    return setupterm(nullptr, fd, &error) == 0;
}

void Release() {
    if (cur_term)
        del_curterm(cur_term);
}

const char* String(const char* name) {
    char* s = tigetstr(name);
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

int Number(const char* name) {
    int n = tigetnum(name);
    return n < 0 ? -1 : n;
}

bool Flag(const char* name) {
    // A name that is no boolean capability gives -1.
    return tigetflag(name) > 0;
}

const char* Format(const char* cap, int a, int b) {
    return tiparm(cap, a, b);
}

} // namespace platform::display::terminfo
