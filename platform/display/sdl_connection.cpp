#include "display/sdl_connection.h"

#include <dlfcn.h>
#include <unistd.h>

namespace platform::display {

namespace {

// Xlib's I/O error handler; Xlib ends the process when it returns, so it never does.
// Only what is safe with the connection gone: a write and _exit.
int OnConnectionLost(void* /* Display* */) {
    static const char message[] = "dorvu: the connection to the display was lost\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

} // namespace

void EndOnLostDisplayConnection() {
    // Only when SDL already loaded Xlib (its X11 driver); no other library is pulled in.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11)
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler")))
        set(OnConnectionLost);
    dlclose(x11);
}

} // namespace platform::display
