/*
 * Moves colours between 24-bit COLORREF values and the display palette, and turns a brush handle
 * into the one palette colour it paints; a hollow or unknown brush yields no colour, which callers
 * must check before they fill.
 */
#include "gdi/dc.h"

#include "display/display.h"
#include "display/theme.h"
#include "gdi/objects.h"

#include <array>

namespace platform::gdi {

namespace {

} // namespace

display::Color NearestColor(COLORREF rgb) {
    return display::NearestPaletteColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

COLORREF ToColorRef(display::Color c) {
    std::uint32_t v = display::PaletteRgb(c);
    return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
}

std::optional<display::Color> BrushColor(HBRUSH brush) {
    // COLOR_WINDOW + 1 is 6, so brush 6 reads sysColor(5).
    if (brush >= 1 && brush <= COLOR_ENDCOLORS + 1)
        return display::ActiveDisplay().theme().sysColor(brush - 1);
    auto object = FindObject(brush);
    if (!object || object->kind != ObjectKind::Brush || object->hollow)
        return std::nullopt;
    // The dark gray stock brush is nearer black, but reads as gray.
    if (object->stock && brush == StockObject(DKGRAY_BRUSH))
        return display::Color::DarkGray;
    return NearestColor(object->color);
}

} // namespace platform::gdi
