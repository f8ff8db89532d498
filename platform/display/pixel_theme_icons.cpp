// Icons pixel for pixel, from their pictures.
#include "display/pixel_theme.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform::display {

// Invalid sizes or too few pixels return false before anything is drawn. A picture that is wholly
// transparent still returns true.
bool PixelTheme::drawPicture(const Canvas& c, int x, int y, const PictureLook& p) {
    if (p.width <= 0 || p.height <= 0 ||
        p.pixels.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        return false;
    // A mask shorter than the pixel array is ignored and the picture is drawn opaque.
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
            // Only the low four bits select the colour, so runs are compared on those bits too.
            std::uint8_t colour = p.pixels[at] & 0x0F;
            int end = col + 1;
            while (end < p.width) {
                auto next = static_cast<std::size_t>(row * p.width + end);
                if ((masked && (*p.transparent)[next]) || (p.pixels[next] & 0x0F) != colour)
                    break;
                ++end;
            }
            // A row of colours 7 7 7 0 takes two fills, over columns [0, 3) and [3, 4).
            c.fill(RECT{x + col, y + row, x + end, y + row + 1}, static_cast<Color>(colour));
            col = end;
        }
    }
    return true;
}

} // namespace platform::display
