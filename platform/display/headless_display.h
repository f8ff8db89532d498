#pragma once

#include "display/cell_surface.h"
#include "display/cell_theme.h"
#include "display/display.h"

#include <deque>

namespace platform::display {

// The cell display without a terminal: input comes only from push(), and the
// screen can be read back as text. Used by tests and the scenario harness.
class HeadlessDisplay : public Display {
public:
    HeadlessDisplay() : HeadlessDisplay(80, 25) {}
    HeadlessDisplay(int cols, int rows);

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override;
    // Returns the next queued event at once; with none queued, waits timeoutMs (negative:
    // until a signal) and returns nothing. A queued ResizeEvent resizes the surface as it
    // is delivered.
    std::optional<InputEvent> waitInput(int timeoutMs) override;
    void beep() override { ++beeps_; }
    void setCursorShape(CursorShape shape) override { cursor_ = shape; }
    void setCaret(bool visible, POINT pt) override;
    std::string screenText() const override { return surface_.toText(); }

    void push(InputEvent event) { input_.push_back(std::move(event)); }
    bool inputPending() const { return !input_.empty(); }
    CellSurface& cells() { return surface_; }
    const CellSurface& cells() const { return surface_; }
    int beeps() const { return beeps_; }
    int presents() const { return presents_; }
    CursorShape cursorShape() const { return cursor_; }
    bool caretVisible() const { return caretVisible_; }
    POINT caretPos() const { return caretPos_; }

private:
    CellSurface surface_;
    Metrics metrics_;
    CellTheme theme_;
    std::deque<InputEvent> input_;
    int beeps_ = 0;
    int presents_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    bool caretVisible_ = false;
    POINT caretPos_{0, 0};
};

} // namespace platform::display
