/*
 * Keeps the recorded state of MemoryDisplay and the drawn overlay in step: the setters pass the
 * same values to both. The caret, outline and dragged picture stay out of surface_ and are
 * combined with it when the shown pixels are read.
 */
#include "display/pixel_display.h"

namespace platform::display {

// theme_ is built from metrics_, so metrics_ must stay declared before it.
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

void PixelDisplay::setDraggedPicture(std::optional<DraggedPicture> picture) {
    MemoryDisplay::setDraggedPicture(picture);
    overlay_.setPicture(picture);
}

Color PixelDisplay::shownAt(int x, int y) const {
    return overlay_.shownAt(surface_, x, y);
}

std::vector<std::uint32_t> PixelDisplay::shownRgb() const {
    std::vector<std::uint32_t> rgb = surface_.toRgb();
    overlay_.applyTo(surface_, rgb);
    return rgb;
}

} // namespace platform::display
