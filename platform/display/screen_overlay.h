#pragma once

#include "display/color.h"
#include "display/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::display {

class PixelSurface;

// A picture carried over the screen: a dragged icon. The pixels are palette colours
// (display::Color), top row first; the vectors outlive the drag.
struct DraggedPicture {
    POINT at{0, 0}; // the top-left corner on the screen
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t>* pixels = nullptr;
    const std::vector<bool>* transparent = nullptr;
};

// What a pixel display shows over its surface without drawing into it: the caret and
// the outline of a window being moved or sized, as inverted pixels, and a dragged icon
// above them. Whatever is painted underneath meanwhile is never overwritten.
class ScreenOverlay {
public:
    // The caret: a bar of width x height pixels with its top-left corner at `at`.
    // True when what the overlay shows changed.
    bool setCaret(bool visible, POINT at, int width = 2, int height = 16);
    // The outline: the edge of `outline`, thickX and thickY pixels wide, in the halftone
    // of Windows 3.0's drag rectangle, seen only within clip; nothing removes it.
    bool setOutline(std::optional<RECT> outline, const RECT& clip, int thickX, int thickY);

    // The icon being dragged (nothing: none).
    bool setPicture(std::optional<DraggedPicture> picture);

    bool empty() const { return !caret_ && !outline_ && !picture_; }

    // The colour the screen shows at (x, y): the surface's with the overlay over it.
    Color shownAt(const PixelSurface& surface, int x, int y) const;
    // The same for the whole screen: rgb holds the surface's 0xRRGGBB, rows top first.
    void applyTo(const PixelSurface& surface, std::vector<std::uint32_t>& rgb) const;

    // Calls invert(x, y) once for each pixel of a width x height screen that shows inverted.
    template <class Invert>
    void forEachInverted(int width, int height, Invert invert) const {
        const RECT screen{0, 0, width, height};
        if (caret_)
            eachIn(screen, *caret_, false, invert);
        if (outline_) {
            const RECT seen = RectIntersect(screen, clip_);
            const RECT& o = *outline_;
            // Top and bottom strips whole, the sides between them: no pixel twice.
            int top = std::min(o.top + thickY_, o.bottom);
            int bottom = std::max(o.bottom - thickY_, top);
            eachIn(seen, RECT{o.left, o.top, o.right, top}, true, invert);
            eachIn(seen, RECT{o.left, bottom, o.right, o.bottom}, true, invert);
            int left = std::min(o.left + thickX_, o.right);
            int right = std::max(o.right - thickX_, left);
            eachIn(seen, RECT{o.left, top, left, bottom}, true, invert);
            eachIn(seen, RECT{right, top, o.right, bottom}, true, invert);
        }
    }

private:
    template <class Invert>
    static void eachIn(const RECT& within, const RECT& r, bool halftone, Invert& invert) {
        RECT c = RectIntersect(within, r);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                if (!halftone || (x + y) % 2 == 0)
                    invert(x, y);
    }

    // The picture's colour at (x, y), if it shows one there.
    std::optional<Color> pictureAt(int x, int y) const;

    std::optional<RECT> caret_;
    std::optional<RECT> outline_;
    std::optional<DraggedPicture> picture_;
    RECT clip_{};
    int thickX_ = 0;
    int thickY_ = 0;
};

} // namespace platform::display
