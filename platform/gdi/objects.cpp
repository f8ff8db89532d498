/*
 * Turns GDI object handles into descriptions of brushes, pens and fonts, and hands those handles
 * out. Stock objects are computed from their index on each lookup, while created brushes sit in
 * one table whose slot number plus kCreatedBase is the handle. CreateSolidBrush fills a slot,
 * FindObject reads it and DeleteObject empties it. The table is shared static data without
 * locking, and slots are never moved, because a move would change what live handles name.
 */
#include "gdi/objects.h"

#include "kernel/trace.h"

#include <array>
#include <vector>

namespace platform::gdi {

namespace {

// SYSTEM_FIXED_FONT has the highest index, 16, so this gives 17; a higher stock index would need
// this bound raised too.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// GetStockObject's objects by index; gaps are unused indices.
std::optional<GdiObject> Stock(int index) {
    auto brush = [](COLORREF c, bool hollow = false) {
        return GdiObject{ObjectKind::Brush, c, hollow, true};
    };
    auto pen = [](COLORREF c, bool hollow = false) {
        return GdiObject{ObjectKind::Pen, c, hollow, true};
    };
    switch (index) {
        case WHITE_BRUSH:
            return brush(RGB(255, 255, 255));
        case LTGRAY_BRUSH:
            return brush(RGB(192, 192, 192));
        case GRAY_BRUSH:
            return brush(RGB(128, 128, 128));
        case DKGRAY_BRUSH:
            return brush(RGB(64, 64, 64));
        case BLACK_BRUSH:
            return brush(RGB(0, 0, 0));
        case NULL_BRUSH:
            return brush(0, true);
        case WHITE_PEN:
            return pen(RGB(255, 255, 255));
        case BLACK_PEN:
            return pen(RGB(0, 0, 0));
        case NULL_PEN:
            return pen(0, true);
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT:
            return GdiObject{ObjectKind::Font, 0, false, true};
        default:
            return std::nullopt;
    }
}

// An empty slot marks a deleted brush. The function-local static is built on first use, so no
// start-up order matters.
std::vector<std::optional<GdiObject>>& Created() {
    static std::vector<std::optional<GdiObject>> table;
    return table;
}

} // namespace

std::optional<GdiObject> FindObject(HGDIOBJ handle) {
    if (handle >= kStockBase && handle < kStockBase + kStockCount)
        return Stock(handle - kStockBase);
    auto& table = Created();
    // Handles are compared as numbers: with three slots, 0x2000 to 0x2002 are in range. A deleted
    // slot yields nullopt here as well.
    if (handle >= kCreatedBase && handle < kCreatedBase + table.size())
        return table[handle - kCreatedBase];
    return std::nullopt;
}

HGDIOBJ StockObject(int index) {
    // The range check does not cover the gaps inside it, such as 9 and 15, so Stock is asked too.
    if (index < 0 || index >= kStockCount || !Stock(index))
        return 0;
    return static_cast<HGDIOBJ>(kStockBase + index);
}

} // namespace platform::gdi

using platform::gdi::FindObject;
using platform::gdi::GdiObject;
using platform::gdi::ObjectKind;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int fnObject) {
    HGDIOBJ object = platform::gdi::StockObject(fnObject);
    if (!object)
        platform::trace::Fixme("GetStockObject", "object %d is not provided; answers 0", fnObject);
    return object;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
    auto& table = platform::gdi::Created();
    // The mask drops the top byte and keeps the three colour bytes.
    GdiObject brush{ObjectKind::Brush, crColor & 0x00FFFFFF, false, false};
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i]) {
            // Reusing a freed slot keeps the table small, but an old copy of the deleted handle
            // now names this new brush.
            table[i] = brush;
            return static_cast<HBRUSH>(platform::gdi::kCreatedBase + i);
        }
    // The cap applies only when no slot is free; it keeps handles at or below 0x2FFF, well under
    // kStockBase.
    if (static_cast<int>(table.size()) >= platform::gdi::kMaxCreated)
        return 0;
    table.push_back(brush);
    return static_cast<HBRUSH>(platform::gdi::kCreatedBase + table.size() - 1);
}

BOOL WINAPI DeleteObject(HGDIOBJ hObject) {
    auto object = FindObject(hObject);
    if (!object)
        return FALSE;
    // Deleting a stock object succeeds and changes nothing; a stock handle must not reach the
    // subtraction, as it is no slot of the table.
    if (!object->stock)
        platform::gdi::Created()[hObject - platform::gdi::kCreatedBase].reset();
    return TRUE;
}

} // extern "C"
