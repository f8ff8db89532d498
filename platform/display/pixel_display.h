#pragma once

#include "display/display.h"
#include "display/pixel_surface.h"
#include "display/pixel_theme.h"

#include <deque>

namespace platform::display {

// The pixel display in memory: the graphical look without a host window.
// Input comes from push(); tests and the screenshot tool read the pixels.
class PixelDisplay : public Display {
public:
    PixelDisplay(int width = 640, int height = 400);

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override { surface_.clearDirty(); }
    // The next queued event at once, or nothing; a ResizeEvent resizes the surface.
    std::optional<InputEvent> waitInput(int timeoutMs) override;
    void beep() override { ++beeps_; }
    void setCursorShape(CursorShape shape) override { cursor_ = shape; }
    void setCaret(bool visible, POINT pt) override {
        caretVisible_ = visible;
        caret_ = pt;
    }
    std::string screenText() const override { return surface_.toText(); }

    void push(InputEvent event) { input_.push_back(std::move(event)); }
    PixelSurface& pixels() { return surface_; }
    int beeps() const { return beeps_; }
    CursorShape cursorShape() const { return cursor_; }

private:
    PixelSurface surface_;
    Metrics metrics_;
    PixelTheme theme_;
    std::deque<InputEvent> input_;
    int beeps_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    bool caretVisible_ = false;
    POINT caret_{0, 0};
};

} // namespace platform::display
