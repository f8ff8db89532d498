/*
 * Keeps the device contexts behind HDC handles in one static table, where a handle is kFirstDc
 * plus the slot index. AllocDc fills a slot with theme colours and stock objects, FromHandle looks
 * it up, and FreeDc empties it for reuse.
 */
#include "gdi/dc.h"

#include "display/display.h"
#include "display/theme.h"
#include "gdi/objects.h"

#include <vector>

namespace platform::gdi {

namespace {

constexpr HDC kFirstDc = 0x5000;
constexpr int kMaxDcs = 0x1000;

std::vector<std::optional<DeviceContext>>& Table() {
    static std::vector<std::optional<DeviceContext>> table;
    return table;
}

} // namespace

HDC AllocDc(HWND hwnd, display::Canvas canvas) {
    const display::Theme& theme = display::ActiveDisplay().theme();
    DeviceContext dc;
    dc.hwnd = hwnd;
    dc.canvas = std::move(canvas);
    dc.textColor = ToColorRef(theme.sysColor(COLOR_WINDOWTEXT));
    dc.bkColor = ToColorRef(theme.sysColor(COLOR_WINDOW));
    dc.brush = StockObject(WHITE_BRUSH);
    dc.pen = StockObject(BLACK_PEN);
    dc.font = StockObject(SYSTEM_FONT);
    auto& table = Table();
    // Freed slots go first, so the vector grows only when none is empty; slot 2 gives 0x5002.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i]) {
            table[i] = std::move(dc);
            return static_cast<HDC>(kFirstDc + i);
        }
    if (static_cast<int>(table.size()) >= kMaxDcs)
        return 0;
    table.push_back(std::move(dc));
    return static_cast<HDC>(kFirstDc + table.size() - 1);
}

// The pointer refers into the vector: an AllocDc that grows the table can invalidate it, so look
// the handle up again afterwards.
DeviceContext* FromHandle(HDC hdc) {
    auto& table = Table();
    if (hdc < kFirstDc || hdc >= kFirstDc + table.size())
        return nullptr;
    auto& slot = table[hdc - kFirstDc];
    return slot ? &*slot : nullptr;
}

void FreeDc(HDC hdc) {
    auto& table = Table();
    if (hdc >= kFirstDc && hdc < kFirstDc + table.size())
        table[hdc - kFirstDc].reset();
}

} // namespace platform::gdi
