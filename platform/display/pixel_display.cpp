#include "display/pixel_display.h"

namespace platform::display {

PixelDisplay::PixelDisplay(int width, int height)
    : surface_(width, height), metrics_(PixelMetrics()), theme_(metrics_) {
    surface_.fill(Region(RECT{0, 0, width, height}), RECT{0, 0, width, height}, Color::DarkCyan);
}

void PixelDisplay::setCaret(bool visible, POINT pt) {
    MemoryDisplay::setCaret(visible, pt);
    overlay_.setCaret(visible, pt);
}

void PixelDisplay::setTrackingOutline(std::optional<RECT> outline, const RECT& clip) {
    MemoryDisplay::setTrackingOutline(outline, clip);
    overlay_.setOutline(outline, clip, metrics_.cxFrame, metrics_.cyFrame);
}

Color PixelDisplay::shownAt(int x, int y) const {
    Color c = surface_.at(x, y);
    overlay_.forEachInverted(surface_.width(), surface_.height(), [&](int ix, int iy) {
        if (ix == x && iy == y)
            c = InvertedColor(c);
    });
    return c;
}

std::vector<std::uint32_t> PixelDisplay::shownRgb() const {
    std::vector<std::uint32_t> rgb = surface_.toRgb();
    const int w = surface_.width();
    overlay_.forEachInverted(w, surface_.height(), [&](int x, int y) {
        rgb[static_cast<std::size_t>(y) * w + x] = PaletteRgb(InvertedColor(surface_.at(x, y)));
    });
    return rgb;
}

} // namespace platform::display
