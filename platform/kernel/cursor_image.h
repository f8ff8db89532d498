#pragma once

// A cursor's picture, as a monochrome cursor resource holds it: two bits a
// pixel, what the mouse pointer shows. AND 0 XOR 0 is black, AND 0 XOR 1 white, AND 1 XOR 0 the
// screen as it is, AND 1 XOR 1 the screen inverted.

#include <cstddef>
#include <vector>

namespace platform::resources {

struct CursorImage {
    enum class Pixel { Black, White, Transparent, Inverted };

    int width = 0;
    int height = 0;
    int hotX = 0; // the pixel that points, from the top left
    int hotY = 0;
    std::vector<bool> andMask; // width x height, top row first
    std::vector<bool> xorMask; // the same layout

    // What the pointer shows at (x, y); Transparent outside the picture.
    Pixel at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return Pixel::Transparent;
        auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x);
        if (i >= andMask.size() || i >= xorMask.size())
            return Pixel::Transparent;
        if (andMask[i])
            return xorMask[i] ? Pixel::Inverted : Pixel::Transparent;
        return xorMask[i] ? Pixel::White : Pixel::Black;
    }
};

} // namespace platform::resources
