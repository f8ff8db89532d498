#pragma once

#include "display/surface.h"

namespace platform::display {

// A surface seen through a window: local coordinates with an origin and a clip
// region (both in screen pixels). Themes and controls draw through a canvas.
struct Canvas {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    Region clip;

    void fill(const RECT& local, Color c) const;
    int text(int x, int y, std::string_view cp932, Color fg, Color bg, bool opaque = true) const;
    int glyphs(int x, int y, std::u32string_view g, Color fg, Color bg) const;
    void fillGlyph(const RECT& local, char32_t g, Color fg, Color bg) const;
    void invert(const RECT& local) const;
    RECT toScreen(const RECT& local) const;

    void underline(const RECT& local) const {
        if (surface)
            surface->underline(clip, toScreen(local));
    }
    // The same canvas with its clip narrowed to a local rectangle.
    Canvas clippedTo(const RECT& local) const {
        Canvas c = *this;
        c.clip.intersect(toScreen(local));
        return c;
    }
};

} // namespace platform::display
