#pragma once

#include "display/display.h"

#include <deque>

namespace platform::display {

// What the displays without a host (headless, pixels in memory) share: input comes only
// from push(); beeps, the pointer and the caret are recorded for tests to read.
class MemoryDisplay : public Display {
public:
    void present() override { ++presents_; }
    // Returns the next queued event at once; with none queued, waits timeoutMs (negative:
    // until a signal) and returns nothing. A queued ResizeEvent resizes the surface as it
    // is delivered.
    std::optional<InputEvent> waitInput(int timeoutMs) override;
    void beep() override { ++beeps_; }
    void setPointer(CursorShape shape, const PointerImage* picture) override {
        cursor_ = shape;
        pointer_ = picture;
    }
    void setCaret(bool visible, POINT pt) override {
        caretVisible_ = visible;
        caretPos_ = pt;
    }
    void setTrackingOutline(std::optional<RECT> outline, const RECT& clip) override {
        outline_ = outline;
        (void)clip;
    }
    void setDraggedPicture(std::optional<DraggedPicture> picture) override { picture_ = picture; }

    void push(InputEvent event) { input_.push_back(std::move(event)); }
    bool inputPending() const { return !input_.empty(); }
    int beeps() const { return beeps_; }
    int presents() const { return presents_; }
    CursorShape cursorShape() const { return cursor_; }
    // The pointer's last picture; nullptr when none was given.
    const PointerImage* pointer() const { return pointer_; }
    bool caretVisible() const { return caretVisible_; }
    POINT caretPos() const { return caretPos_; }
    std::optional<RECT> trackingOutline() const { return outline_; }
    std::optional<DraggedPicture> draggedPicture() const { return picture_; }

    Modifiers mods;

protected:
    // The screen became width x height pixels.
    virtual void resize(int width, int height) = 0;

private:
    std::deque<InputEvent> input_;
    int beeps_ = 0;
    int presents_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    const PointerImage* pointer_ = nullptr;
    bool caretVisible_ = false;
    POINT caretPos_{0, 0};
    std::optional<RECT> outline_;
    std::optional<DraggedPicture> picture_;
};

} // namespace platform::display
