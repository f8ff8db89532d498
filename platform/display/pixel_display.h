#pragma once

#include "display/memory_display.h"
#include "display/pixel_surface.h"
#include "display/pixel_theme.h"

namespace platform::display {

// The pixel display in memory: the graphical look without a host window.
// Input comes from push(); tests and the screenshot tool read the pixels.
class PixelDisplay : public MemoryDisplay {
public:
    PixelDisplay(int width = 640, int height = 400);

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override {
        MemoryDisplay::present();
        surface_.clearDirty();
    }
    std::string screenText() const override { return surface_.toText(); }

    PixelSurface& pixels() { return surface_; }

private:
    void resize(int width, int height) override { surface_.resize(width, height); }

    PixelSurface surface_;
    Metrics metrics_;
    PixelTheme theme_;
};

} // namespace platform::display
