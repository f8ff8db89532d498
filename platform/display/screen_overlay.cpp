/*
 * Lays a caret, an outline and a dragged picture over a PixelSurface without writing to it. The
 * setters store the current state and report whether the screen may need to be shown again.
 * shownAt answers for one pixel and applyTo for a whole frame; in both, caret and outline pixels
 * come from forEachInverted and the picture covers them.
 */
#include "display/screen_overlay.h"

#include "display/pixel_surface.h"

namespace platform::display {

namespace {

// Two missing rectangles are equal; a missing one never equals a present one, not even an empty
// one.
bool Same(const std::optional<RECT>& a, const std::optional<RECT>& b) {
    if (!a || !b)
        return !a && !b;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

} // namespace

// A hidden caret is stored as no rectangle, so moving it while hidden reports no change.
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
    // Clip and thickness count only while there is an outline; without one, new values for them
    // change nothing visible.
    if (Same(outline, outline_) &&
        (!outline || (Same(clip, clip_) && thickX == thickX_ && thickY == thickY_)))
        return false;
    outline_ = outline;
    clip_ = clip;
    thickX_ = thickX;
    thickY_ = thickY;
    return true;
}

bool ScreenOverlay::setPicture(std::optional<DraggedPicture> picture) {
    // An incomplete picture counts as none, which lets pictureAt use both pointers without testing
    // them.
    if (picture &&
        (!picture->pixels || !picture->transparent || picture->width <= 0 || picture->height <= 0))
        picture.reset();
    if (!picture && !picture_)
        return false;
    // Pictures are not compared, so setting the same one again still returns true.
    picture_ = picture;
    return true;
}

std::optional<Color> ScreenOverlay::pictureAt(int x, int y) const {
    if (!picture_)
        return std::nullopt;
    const DraggedPicture& p = *picture_;
    int px = x - p.at.x, py = y - p.at.y;
    if (px < 0 || py < 0 || px >= p.width || py >= p.height)
        return std::nullopt;
    auto i = static_cast<std::size_t>(py) * static_cast<std::size_t>(p.width) +
             static_cast<std::size_t>(px);
    // The arrays may be shorter than width x height; the pixels they lack count as transparent.
    if (i >= p.pixels->size() || i >= p.transparent->size() || (*p.transparent)[i])
        return std::nullopt;
    return static_cast<Color>((*p.pixels)[i] & 0x0F);
}

Color ScreenOverlay::shownAt(const PixelSurface& surface, int x, int y) const {
    // An opaque picture pixel hides any inversion beneath it, so the search below can be skipped.
    if (auto c = pictureAt(x, y))
        return *c;
    Color c = surface.at(x, y);
    forEachInverted(surface.width(), surface.height(), [&](int ix, int iy) {
        if (ix == x && iy == y)
            c = InvertedColor(c);
    });
    return c;
}

void ScreenOverlay::applyTo(const PixelSurface& surface, std::vector<std::uint32_t>& rgb) const {
    const int w = surface.width(), h = surface.height();
    // rgb must hold rows of the surface's width; a buffer that is too small is left untouched.
    if (rgb.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return;
    forEachInverted(w, h, [&](int x, int y) {
        // Inversion works on the palette colour from the surface, not on the RGB value already in
        // the buffer.
        rgb[static_cast<std::size_t>(y) * w + x] = PaletteRgb(InvertedColor(surface.at(x, y)));
    });
    if (!picture_)
        return;
    // Cutting the picture to the surface keeps the index within rgb: one 32 wide at x = -5 writes
    // columns 0 to 26 only.
    const RECT r = RectIntersect(RECT{0, 0, w, h}, RECT{picture_->at.x, picture_->at.y,
                                                        picture_->at.x + picture_->width,
                                                        picture_->at.y + picture_->height});
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (auto c = pictureAt(x, y))
                rgb[static_cast<std::size_t>(y) * w + x] = PaletteRgb(*c);
}

} // namespace platform::display
