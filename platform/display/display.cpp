/*
 * Owns the one active display: setting another destroys the previous one, so references to it end
 * there, and a request with none set creates a headless one.
 */
#include "display/display.h"

#include "display/headless_display.h"

namespace platform::display {

namespace {

std::unique_ptr<Display>& Active() {
    static std::unique_ptr<Display> active;
    return active;
}

} // namespace

Display& ActiveDisplay() {
    std::unique_ptr<Display>& active = Active();
    if (!active)
        active = std::make_unique<HeadlessDisplay>();
    return *active;
}

void SetActiveDisplay(std::unique_ptr<Display> display) {
    Active() = std::move(display);
}

} // namespace platform::display
