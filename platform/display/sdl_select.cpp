/*
 * Chooses the graphical display from the environment and makes it the active one; each failure
 * returns before SetActiveDisplay.
 */
#include "display/sdl_display.h"

#include "display/sdl_connection.h"

#include <cstdlib>
#include <string>

namespace platform::display {

bool StartGraphicalDisplay(bool& wanted) {
    const char* choice = std::getenv("DORVU_DISPLAY");
    std::string want = choice ? choice : "";
    wanted = want == "graphical";
    // Any other non-empty choice ends here, before SDL is loaded.
    if (!wanted && !want.empty())
        return false;
    if (!wanted) {
        // Only a reachable host display is worth trying.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland))
            return false;
    }
    auto display = SdlDisplay::open();
    if (!display)
        return false;
    // Must follow open(): the handler is set only if Xlib is already loaded.
    EndOnLostDisplayConnection();
    SetActiveDisplay(std::move(display));
    return true;
}

} // namespace platform::display
