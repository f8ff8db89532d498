#include "display/sdl/sdl_connection.h"

#include "kernel/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace platform::display {

namespace {

// Made before the handler is set: the handler may only write it.
std::string& LostMessage() {
    static std::string message;
    return message;
}

// Xlib's I/O error handler; Xlib ends the process when it returns, so it never does.
// Only what is safe with the connection gone: a write and _exit.
int OnConnectionLost(void* /* Display* */) {
    const std::string& message = LostMessage();
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, message.data(), message.size());
    _exit(1);
}

} // namespace

void EndOnLostDisplayConnection() {
    // Only when SDL already loaded Xlib (its X11 driver); no other library is pulled in.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11)
        return;
    LostMessage() = std::string(module::ShortName()) + ": the connection to the display was lost\n";
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler")))
        set(OnConnectionLost);
    dlclose(x11);
}

} // namespace platform::display
