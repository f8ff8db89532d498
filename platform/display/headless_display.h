#pragma once

#include "display/cell_surface.h"
#include "display/cell_theme.h"
#include "display/memory_display.h"

namespace platform::display {

// The cell display without a terminal: input comes only from push(), and the
// screen can be read back as text. Used by tests and the scenario harness.
class HeadlessDisplay : public MemoryDisplay {
public:
    HeadlessDisplay() : HeadlessDisplay(80, 25) {}
    HeadlessDisplay(int cols, int rows);

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override;
    std::string screenText() const override { return surface_.toText(); }

    CellSurface& cells() { return surface_; }
    const CellSurface& cells() const { return surface_; }

private:
    void resize(int width, int height) override;

    CellSurface surface_;
    Metrics metrics_;
    CellTheme theme_;
};

} // namespace platform::display
