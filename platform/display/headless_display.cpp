#include "display/headless_display.h"

namespace platform::display {

HeadlessDisplay::HeadlessDisplay(int cols, int rows) : surface_(cols, rows), theme_(metrics_) {}

void HeadlessDisplay::present() {
    MemoryDisplay::present();
    surface_.clearDirty();
}

void HeadlessDisplay::resize(int width, int height) {
    surface_.resize(width / kCellWidth, height / kCellHeight);
}

} // namespace platform::display
