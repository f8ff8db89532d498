/*
 * Shifts local coordinates by the origin and hands each drawing call to the surface, with the clip
 * passed on as it stands. With origin (10, 20) the local rectangle 0, 0, 5, 5 becomes 10, 20, 15,
 * 25. Without a surface nothing is drawn, and text and glyphs return 0.
 */
#include "display/canvas.h"

namespace platform::display {

RECT Canvas::toScreen(const RECT& local) const {
    return RECT{local.left + origin.x, local.top + origin.y, local.right + origin.x,
                local.bottom + origin.y};
}

void Canvas::fill(const RECT& local, Color c) const {
    if (surface)
        surface->fill(clip, toScreen(local), c);
}

int Canvas::text(int x, int y, std::string_view cp932, Color fg, Color bg, bool opaque) const {
    return surface ? surface->text(clip, x + origin.x, y + origin.y, cp932, fg, bg, opaque) : 0;
}

int Canvas::glyphs(int x, int y, std::u32string_view g, Color fg, Color bg) const {
    return surface ? surface->glyphs(clip, x + origin.x, y + origin.y, g, fg, bg) : 0;
}

void Canvas::fillGlyph(const RECT& local, char32_t g, Color fg, Color bg) const {
    if (surface)
        surface->fillGlyph(clip, toScreen(local), g, fg, bg);
}

void Canvas::invert(const RECT& local) const {
    if (surface)
        surface->invert(clip, toScreen(local));
}

} // namespace platform::display
