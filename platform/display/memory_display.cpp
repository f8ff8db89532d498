#include "display/memory_display.h"

#include <poll.h>

namespace platform::display {

std::optional<InputEvent> MemoryDisplay::waitInput(int timeoutMs) {
    if (input_.empty()) {
        // Nothing can come but a signal: wait as long as asked, without spinning.
        if (timeoutMs != 0)
            poll(nullptr, 0, timeoutMs);
        return std::nullopt;
    }
    InputEvent event = std::move(input_.front());
    input_.pop_front();
    if (const auto* r = std::get_if<ResizeEvent>(&event))
        resize(r->width, r->height);
    return event;
}

} // namespace platform::display
