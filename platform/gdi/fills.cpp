/*
 * Fills, frames and inverts rectangles on the canvas of a device context, with the brush reduced
 * to one palette colour by BrushColor. FillRect and FrameRect return 0 and paint nothing for an
 * unknown context, a null rectangle or a brush without a colour.
 */
#include "gdi/dc.h"

#include "display/display.h"

#include <algorithm>

using platform::gdi::FromHandle;

extern "C" {

int WINAPI FillRect(HDC hDC, LPCRECT lprc, HBRUSH hbr) {
    auto* dc = FromHandle(hDC);
    auto color = platform::gdi::BrushColor(hbr);
    if (!dc || !lprc || !color)
        return 0;
    dc->canvas.fill(*lprc, *color);
    return 1;
}

// One border's width on every side: a line of cells on a cell display.
int WINAPI FrameRect(HDC hDC, LPCRECT lprc, HBRUSH hbr) {
    auto* dc = FromHandle(hDC);
    auto color = platform::gdi::BrushColor(hbr);
    if (!dc || !lprc || !color)
        return 0;
    const auto& m = platform::display::ActiveDisplay().metrics();
    const RECT& r = *lprc;
    // An empty rectangle counts as success with nothing drawn.
    if (r.right <= r.left || r.bottom <= r.top)
        return 1;
    // Capped so that a side never reaches past the opposite edge: a border of 8 in a width of 5
    // becomes 5.
    int cx = std::min(m.cxBorder, r.right - r.left);
    int cy = std::min(m.cyBorder, r.bottom - r.top);
    dc->canvas.fill(RECT{r.left, r.top, r.right, r.top + cy}, *color);
    dc->canvas.fill(RECT{r.left, r.bottom - cy, r.right, r.bottom}, *color);
    dc->canvas.fill(RECT{r.left, r.top, r.left + cx, r.bottom}, *color);
    dc->canvas.fill(RECT{r.right - cx, r.top, r.right, r.bottom}, *color);
    return 1;
}

void WINAPI InvertRect(HDC hDC, LPCRECT lprc) {
    auto* dc = FromHandle(hDC);
    if (dc && lprc)
        dc->canvas.invert(*lprc);
}

} // extern "C"
