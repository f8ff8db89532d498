#include "display/pixel_display.h"

namespace platform::display {

PixelDisplay::PixelDisplay(int width, int height)
    : surface_(width, height), metrics_(PixelMetrics()), theme_(metrics_) {
    surface_.fill(Region(RECT{0, 0, width, height}), RECT{0, 0, width, height}, Color::DarkCyan);
}

std::optional<InputEvent> PixelDisplay::waitInput(int timeoutMs) {
    (void)timeoutMs;
    if (input_.empty())
        return std::nullopt;
    InputEvent event = std::move(input_.front());
    input_.pop_front();
    if (const auto* resize = std::get_if<ResizeEvent>(&event))
        surface_.resize(resize->width, resize->height);
    return event;
}

} // namespace platform::display
