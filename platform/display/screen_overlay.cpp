#include "display/screen_overlay.h"

namespace platform::display {

namespace {

bool Same(const std::optional<RECT>& a, const std::optional<RECT>& b) {
    if (!a || !b)
        return !a && !b;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

} // namespace

bool ScreenOverlay::setCaret(bool visible, POINT at, int width, int height) {
    std::optional<RECT> caret;
    if (visible)
        caret = RECT{at.x, at.y, at.x + width, at.y + height};
    if (Same(caret, caret_))
        return false;
    caret_ = caret;
    return true;
}

bool ScreenOverlay::setOutline(std::optional<RECT> outline, const RECT& clip, int thickX,
                               int thickY) {
    if (outline && RectEmpty(*outline))
        outline.reset();
    if (Same(outline, outline_) &&
        (!outline || (Same(clip, clip_) && thickX == thickX_ && thickY == thickY_)))
        return false;
    outline_ = outline;
    clip_ = clip;
    thickX_ = thickX;
    thickY_ = thickY;
    return true;
}

} // namespace platform::display
