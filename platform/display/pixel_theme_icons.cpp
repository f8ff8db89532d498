// Icons pixel for pixel: program icons from their pictures, the system icons
// drawn here in the sixteen colours.
#include "display/pixel_theme.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform::display {

namespace {

constexpr int kIcon = 32;

// A disc of radius 15 centred in the 32 x 32 icon at (x, y), with an outline.
void Disc(const Canvas& c, int x, int y, Color fill, Color outline) {
    for (int row = 0; row < kIcon; ++row) {
        int dy = 2 * row + 1 - kIcon; // twice the distance from the centre
        int half = 0;
        while (4 * (half + 1) * (half + 1) + dy * dy <= 30 * 30 + 2)
            ++half;
        if (half == 0)
            continue;
        c.fill(RECT{x + 16 - half, y + row, x + 16 + half, y + row + 1}, outline);
        if (half > 2)
            c.fill(RECT{x + 18 - half, y + row, x + 14 + half, y + row + 1}, fill);
    }
}

// A sign of 8 x 12 bits (bit 7 on the left), drawn two pixels a bit in the
// middle of the icon.
using Sign = std::array<std::uint8_t, 12>;
constexpr Sign kQuestion = {0x3C, 0x66, 0x66, 0x06, 0x0C, 0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x00};
constexpr Sign kExclaim = {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x18, 0x18, 0x00};
constexpr Sign kInfo = {0x18, 0x18, 0x00, 0x38, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0x00, 0x00};

void DrawSign(const Canvas& c, int x, int y, const Sign& sign, Color ink) {
    int left = x + 8, top = y + 4;
    for (int row = 0; row < 12; ++row)
        for (int bit = 0; bit < 8; ++bit)
            if (sign[static_cast<std::size_t>(row)] & (0x80 >> bit))
                c.fill(RECT{left + 2 * bit, top + 2 * row, left + 2 * bit + 2, top + 2 * row + 2},
                       ink);
}

// A cross of two thick diagonals.
void Cross(const Canvas& c, int x, int y, Color ink) {
    for (int i = 0; i < 14; ++i) {
        c.fill(RECT{x + 9 + i, y + 9 + i, x + 12 + i, y + 10 + i}, ink);
        c.fill(RECT{x + 20 - i, y + 9 + i, x + 23 - i, y + 10 + i}, ink);
    }
}

// The application icon: a window with a caption.
void Application(const Canvas& c, int x, int y) {
    RECT w{x + 2, y + 4, x + 30, y + 28};
    c.fill(w, Color::White);
    c.fill(RECT{w.left, w.top, w.right, w.top + 5}, Color::DarkBlue);
    pixel::Frame(c, w, Color::Black);
}

} // namespace

bool PixelTheme::drawPicture(const Canvas& c, int x, int y, const PictureLook& p) {
    if (p.width <= 0 || p.height <= 0 ||
        p.pixels.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        return false;
    bool masked = p.transparent && p.transparent->size() >= p.pixels.size();
    for (int row = 0; row < p.height; ++row) {
        // Runs of one colour make one fill each.
        int col = 0;
        while (col < p.width) {
            auto at = static_cast<std::size_t>(row * p.width + col);
            if (masked && (*p.transparent)[at]) {
                ++col;
                continue;
            }
            std::uint8_t colour = p.pixels[at] & 0x0F;
            int end = col + 1;
            while (end < p.width) {
                auto next = static_cast<std::size_t>(row * p.width + end);
                if ((masked && (*p.transparent)[next]) || (p.pixels[next] & 0x0F) != colour)
                    break;
                ++end;
            }
            c.fill(RECT{x + col, y + row, x + end, y + row + 1}, static_cast<Color>(colour));
            col = end;
        }
    }
    return true;
}

bool PixelTheme::drawSystemIcon(const Canvas& c, int x, int y, int id) {
    switch (id) {
        case 32513: // IDI_HAND
            Disc(c, x, y, Color::Red, Color::Black);
            Cross(c, x, y, Color::White);
            return true;
        case 32514: // IDI_QUESTION
            Disc(c, x, y, Color::White, Color::Black);
            DrawSign(c, x, y, kQuestion, Color::DarkBlue);
            return true;
        case 32515: // IDI_EXCLAMATION
            Disc(c, x, y, Color::Yellow, Color::Black);
            DrawSign(c, x, y, kExclaim, Color::Black);
            return true;
        case 32516: // IDI_ASTERISK
            Disc(c, x, y, Color::DarkBlue, Color::Black);
            DrawSign(c, x, y, kInfo, Color::White);
            return true;
        case 32512: // IDI_APPLICATION
            Application(c, x, y);
            return true;
        default:
            return false;
    }
}

} // namespace platform::display
