#include "display/headless_display.h"

#include <poll.h>

namespace platform::display {

HeadlessDisplay::HeadlessDisplay(int cols, int rows) : surface_(cols, rows), theme_(metrics_) {}

void HeadlessDisplay::present() {
    ++presents_;
    surface_.clearDirty();
}

std::optional<InputEvent> HeadlessDisplay::waitInput(int timeoutMs) {
    if (input_.empty()) {
        // Nothing can come but a signal: wait as long as asked, without spinning.
        if (timeoutMs != 0)
            poll(nullptr, 0, timeoutMs);
        return std::nullopt;
    }
    InputEvent event = std::move(input_.front());
    input_.pop_front();
    if (const auto* resize = std::get_if<ResizeEvent>(&event))
        surface_.resize(resize->width / kCellWidth, resize->height / kCellHeight);
    return event;
}

void HeadlessDisplay::setCaret(bool visible, POINT pt) {
    caretVisible_ = visible;
    caretPos_ = pt;
}

} // namespace platform::display
