#include "display/memory_display.h"

namespace platform::display {

std::optional<InputEvent> MemoryDisplay::waitInput(int timeoutMs) {
    (void)timeoutMs;
    if (input_.empty())
        return std::nullopt;
    InputEvent event = std::move(input_.front());
    input_.pop_front();
    if (const auto* r = std::get_if<ResizeEvent>(&event))
        resize(r->width, r->height);
    return event;
}

} // namespace platform::display
