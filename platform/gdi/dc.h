#pragma once

#include "display/canvas.h"

#include <windows.h>

#include <optional>

namespace platform::gdi {

// The state behind an HDC.
struct DeviceContext {
    HWND hwnd = 0;
    display::Canvas canvas;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPEN pen = 0;
};

// Device contexts are made by USER (GetDC, BeginPaint) with the canvas of the
// window they draw in, and freed when they are released.
HDC AllocDc(HWND hwnd, display::Canvas canvas);
DeviceContext* FromHandle(HDC hdc);
void FreeDc(HDC hdc);

display::Color NearestColor(COLORREF rgb);
COLORREF ToColorRef(display::Color c);
// The colour a brush paints: stock brushes, solid brushes and the system
// colour brushes COLOR_* + 1 (as class backgrounds use them).
std::optional<display::Color> BrushColor(HBRUSH brush);

} // namespace platform::gdi
