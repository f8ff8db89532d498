#pragma once

#include "display/color.h"
#include "display/geometry.h"

#include <string_view>

namespace platform::display {

// What every display draws on. Coordinates are screen pixels of the virtual
// screen (a character cell is 8 x 16); every call is clipped to `clip`.
class Surface {
public:
    virtual ~Surface() = default;

    virtual int width() const = 0;  // pixels
    virtual int height() const = 0; // pixels

    virtual void fill(const Region& clip, const RECT& r, Color color) = 0;
    // CP932 text with its top-left corner at (x, y). Control bytes and invalid
    // sequences are drawn as visible placeholders. Returns the advance in pixels.
    virtual int text(const Region& clip, int x, int y, std::string_view cp932, Color fg, Color bg,
                     bool opaque) = 0;
    // Code points drawn as is, one cell each (box drawing, arrows, signs).
    virtual int glyphs(const Region& clip, int x, int y, std::u32string_view glyphs, Color fg,
                       Color bg) = 0;
    // One glyph in every cell whose top-left pixel lies in r (the side of a frame, a
    // scroll bar's track), as glyphs() would draw it row by row.
    virtual void fillGlyph(const Region& clip, const RECT& r, char32_t glyph, Color fg,
                           Color bg) = 0;
    // Swaps foreground and background (selection, caret blocks).
    virtual void invert(const Region& clip, const RECT& r) = 0;
    // Adds r to out, grown so that it cuts no character drawn on the surface in two (a
    // double-byte character on a cell surface), row by row: a redraw of the result redraws
    // such characters whole and cuts no other in their place.
    virtual void addWholeCharacters(const RECT& r, Region& out) const { out.add(r); }
    // Underlines what lies in r (the mnemonic of a label).
    virtual void underline(const Region& clip, const RECT& r) {
        (void)clip;
        (void)r;
    }
};

} // namespace platform::display
