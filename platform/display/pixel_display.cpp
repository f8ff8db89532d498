#include "display/pixel_display.h"

namespace platform::display {

PixelDisplay::PixelDisplay(int width, int height)
    : surface_(width, height), metrics_(PixelMetrics()), theme_(metrics_) {
    surface_.fill(Region(RECT{0, 0, width, height}), RECT{0, 0, width, height}, Color::DarkCyan);
}

} // namespace platform::display
