#pragma once

#include <windows.h>

#include <optional>

namespace platform::gdi {

enum class ObjectKind { Brush, Pen, Font };

// A brush, pen or font behind an HGDIOBJ.
struct GdiObject {
    ObjectKind kind = ObjectKind::Brush;
    COLORREF color = 0;
    bool hollow = false; // NULL_BRUSH, NULL_PEN: paints nothing
    bool stock = false;  // never deleted
};

// Stock objects live at kStockBase + the GetStockObject index, created brushes
// from kCreatedBase; both stay clear of the system colour brushes 1..20.
inline constexpr HGDIOBJ kStockBase = 0x7F00;
inline constexpr HGDIOBJ kCreatedBase = 0x2000;
inline constexpr int kMaxCreated = 0x1000;

std::optional<GdiObject> FindObject(HGDIOBJ handle);
HGDIOBJ StockObject(int index);

} // namespace platform::gdi
