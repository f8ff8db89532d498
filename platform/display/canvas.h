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
    void invert(const RECT& local) const;
    RECT toScreen(const RECT& local) const;
};

} // namespace platform::display
