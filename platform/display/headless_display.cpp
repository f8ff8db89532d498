#include "display/headless_display.h"

#include "display/backend.h"

namespace platform::display {

HeadlessDisplay::HeadlessDisplay(int cols, int rows) : surface_(cols, rows), theme_(metrics_) {}

void HeadlessDisplay::present() {
    MemoryDisplay::present();
    surface_.clearDirty();
}

void HeadlessDisplay::resize(int width, int height) {
    surface_.resize(width / kCellWidth, height / kCellHeight);
}

namespace {

// Only when asked for: the display of tests, which nobody sees.
const BackendRegistration registration{{
    .name = "headless",
    .rank = 100,
    .offered = [] { return false; },
    .open = [](std::string&) -> std::unique_ptr<Display> {
        return std::make_unique<HeadlessDisplay>();
    },
}};

} // namespace

} // namespace platform::display
