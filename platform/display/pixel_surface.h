#pragma once

#include "display/pixel_font.h"
#include "display/surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::display {

// A frame buffer of palette colours, one per pixel of the virtual screen. Text
// comes from Unifont: 8 x 16 for a single-byte character, 16 x 16 for a
// double-byte one. The characters written on whole cells are kept as well, so
// the screen can still be read back as text.
class PixelSurface : public Surface {
public:
    PixelSurface(int width, int height, const PixelFont& font = SystemPixelFont());

    int width() const override { return width_; }
    int height() const override { return height_; }

    // Keeps what still fits; new pixels are black; everything becomes dirty.
    void resize(int width, int height);
    // Out of range: black.
    Color at(int x, int y) const;

    void fill(const Region& clip, const RECT& r, Color color) override;
    int text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
             bool opaque) override;
    int glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
               Color bg) override;
    void fillGlyph(const Region& clip, const RECT& r, char32_t glyph, Color fg, Color bg) override;
    void invert(const Region& clip, const RECT& r) override;
    void underline(const Region& clip, const RECT& r) override;

    // The bounds of what changed since clearDirty() (empty: nothing).
    RECT dirty() const { return dirty_; }
    void clearDirty() { dirty_ = RECT{0, 0, 0, 0}; }

    // 0xRRGGBB per pixel, rows top first.
    std::vector<std::uint32_t> toRgb() const;
    // UTF-8, one line per cell row, trailing blanks trimmed.
    std::string toText() const;

private:
    void put(int x, int y, Color c);
    // Calls fn(x, y) for each pixel of r that the clip holds.
    template <class Fn>
    void each(const Region& clip, const RECT& r, Fn fn);
    void drawGlyph(const Region& clip, int x, int y, int cellWidth, char32_t cp, Color fg);
    void noteCell(const Region& clip, int x, int y, char32_t ch, int cells);
    void touch(const RECT& r);

    const PixelFont* font_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    std::vector<char32_t> cells_; // 0 marks the right half of a wide character
    RECT dirty_{0, 0, 0, 0};
};

} // namespace platform::display
