#include "gdi/dc.h"

#include "display/display.h"
#include "display/theme.h"
#include "kernel/resources.h"

#include <algorithm>
#include <array>

namespace platform::gdi {

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;

// Each cell shows the colour most of its opaque pixels have; a cell of which less
// than an eighth is opaque is left as it was, so that a picture on a transparent
// ground (a note's head, stem and flag) keeps more than one cell of it.
void DrawPicture(const display::Canvas& canvas, int x, int y, const resources::IconImage& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() < static_cast<std::size_t>(icon.width * icon.height))
        return;
    bool masked = icon.transparent.size() >= icon.pixels.size();
    for (int top = 0; top < icon.height; top += kCellH) {
        for (int left = 0; left < icon.width; left += kCellW) {
            std::array<int, 16> votes{};
            int opaque = 0;
            int total = 0;
            for (int py = top; py < std::min(top + kCellH, icon.height); ++py)
                for (int px = left; px < std::min(left + kCellW, icon.width); ++px) {
                    auto i = static_cast<std::size_t>(py * icon.width + px);
                    ++total;
                    if (masked && icon.transparent[i])
                        continue;
                    ++opaque;
                    ++votes[icon.pixels[i] & 0x0F];
                }
            if (opaque * 8 < total)
                continue;
            std::size_t best = 0;
            for (std::size_t k = 1; k < votes.size(); ++k)
                if (votes[k] > votes[best])
                    best = k;
            canvas.fill(RECT{x + left, y + top, x + left + kCellW, y + top + kCellH},
                        static_cast<display::Color>(best));
        }
    }
}

// A system icon as a sign on a coloured block.
bool DrawSign(const display::Canvas& canvas, int x, int y, WORD id) {
    using display::Color;
    char32_t sign = U'■';
    Color fg = Color::Black;
    Color bg = Color::White;
    switch (id) {
        case 32513:
            sign = U'X', fg = Color::White, bg = Color::Red;
            break; // IDI_HAND
        case 32514:
            sign = U'?', fg = Color::White, bg = Color::DarkBlue;
            break; // IDI_QUESTION
        case 32515:
            sign = U'!', fg = Color::Black, bg = Color::Yellow;
            break; // IDI_EXCLAMATION
        case 32516:
            sign = U'i', fg = Color::White, bg = Color::DarkBlue;
            break; // IDI_ASTERISK
        default:
            break; // IDI_APPLICATION
    }
    const display::Metrics& m = display::ActiveDisplay().metrics();
    canvas.fill(RECT{x, y, x + m.cxIcon, y + m.cyIcon}, bg);
    // Centres the sign, rounding up and left: an icon of 32 by 32 has 4 columns and 2 rows, giving
    // column 1 and row 0.
    int col = (m.cxIcon / kCellW - 1) / 2;
    int row = (m.cyIcon / kCellH - 1) / 2;
    canvas.glyphs(x + std::max(col, 0) * kCellW, y + std::max(row, 0) * kCellH,
                  std::u32string_view(&sign, 1), fg, bg);
    return true;
}

} // namespace

} // namespace platform::gdi

extern "C" {

BOOL WINAPI DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    auto* dc = platform::gdi::FromHandle(hDC);
    if (!dc || !hIcon)
        return FALSE;
    // A theme that draws pixels draws the icon as it is.
    auto& theme = platform::display::ActiveDisplay().theme();
    if (const auto* icon = platform::resources::FindIcon(hIcon)) {
        platform::display::PictureLook look;
        look.width = icon->width;
        look.height = icon->height;
        look.pixels = icon->pixels;
        look.transparent = &icon->transparent;
        if (theme.drawPicture(dc->canvas, x, y, look))
            return TRUE;
    }
    // A system icon reads better as its sign than as a few coloured cells.
    if (auto id = platform::resources::SystemIconId(hIcon))
        return platform::gdi::DrawSign(dc->canvas, x, y, *id);
    if (const auto* icon = platform::resources::FindIcon(hIcon)) {
        platform::gdi::DrawPicture(dc->canvas, x, y, *icon);
        return TRUE;
    }
    return FALSE;
}

} // extern "C"
