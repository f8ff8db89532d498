/*
 * Divides a host window's size by the scale, dropping partial pixels: 1000 by 700 at scale 3 gives
 * 333 by 233.
 */
#include "display/host_screen.h"

#include <algorithm>

namespace platform::display {

ScreenSize HostScreenSize(int windowWidth, int windowHeight, int scale) {
    // Keeps the divisor at 1 or more.
    scale = std::max(1, scale);
    return ScreenSize{std::max(kLeastScreen.width, windowWidth / scale),
                      std::max(kLeastScreen.height, windowHeight / scale)};
}

} // namespace platform::display
