// The graphical display registers itself: offered when a host display is reachable.
#include "display/backend.h"
#include "display/sdl/sdl_connection.h"
#include "display/sdl/sdl_display.h"

#include <cstdlib>

namespace platform::display {

namespace {

bool HostDisplayReachable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset: DISPLAY="" with no WAYLAND_DISPLAY gives false.
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Display> OpenGraphical(std::string& why) {
    std::unique_ptr<SdlDisplay> display = SdlDisplay::open();
    if (!display) {
        why = "SDL2 found no video device";
        return nullptr;
    }
    // Has to follow open(): it looks for an Xlib that SDL has already loaded, and SDL loads its
    // video driver while the display opens. Any earlier, it would find none and set no handler.
    EndOnLostDisplayConnection();
    return display;
}

const BackendRegistration registration{{
    .name = "graphical",
    .rank = 1,
    .offered = HostDisplayReachable,
    .open = OpenGraphical,
}};

} // namespace

} // namespace platform::display
