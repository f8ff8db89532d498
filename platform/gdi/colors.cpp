#include "gdi/dc.h"

#include "display/display.h"
#include "display/theme.h"
#include "gdi/objects.h"

#include <array>

namespace platform::gdi {

namespace {

// The VGA palette, in the order of display::Color.
constexpr std::array<COLORREF, 16> kPalette{
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

int Distance(COLORREF a, COLORREF b) {
    int dr = GetRValue(a) - GetRValue(b);
    int dg = GetGValue(a) - GetGValue(b);
    int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

display::Color NearestColor(COLORREF rgb) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kPalette.size(); ++i)
        if (Distance(rgb, kPalette[i]) < Distance(rgb, kPalette[best]))
            best = i;
    return static_cast<display::Color>(best);
}

COLORREF ToColorRef(display::Color c) {
    auto i = static_cast<std::size_t>(c);
    return i < kPalette.size() ? kPalette[i] : 0;
}

std::optional<display::Color> BrushColor(HBRUSH brush) {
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
