#pragma once

#include "display/memory_display.h"
#include "display/pixel_surface.h"
#include "display/pixel_theme.h"
#include "display/screen_overlay.h"

#include <cstdint>
#include <vector>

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
    void setCaret(bool visible, POINT pt) override;
    void setTrackingOutline(std::optional<RECT> outline, const RECT& clip) override;
    void setDraggedPicture(std::optional<DraggedPicture> picture) override;
    std::string screenText() const override { return surface_.toText(); }

    // What was drawn, without the caret and the outline.
    PixelSurface& pixels() { return surface_; }
    const PixelSurface& pixels() const { return surface_; }
    // What the screen shows: the surface with the caret, the outline and a dragged icon over it.
    Color shownAt(int x, int y) const;
    // The same as 0xRRGGBB per pixel, rows top first.
    std::vector<std::uint32_t> shownRgb() const;

private:
    void resize(int width, int height) override { surface_.resize(width, height); }

    PixelSurface surface_;
    Metrics metrics_;
    PixelTheme theme_;
    ScreenOverlay overlay_;
};

} // namespace platform::display
