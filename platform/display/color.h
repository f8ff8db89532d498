#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::display {

// The sixteen colours of the Windows 3.0 VGA palette.
enum class Color : std::uint8_t {
    Black,
    DarkRed,
    DarkGreen,
    DarkYellow,
    DarkBlue,
    DarkMagenta,
    DarkCyan,
    LightGray,
    DarkGray,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

// The palette itself, 0xRRGGBB in the order of Color: the one table every part uses
// (surfaces, GDI colours, icon decoding, the icon tool).
inline constexpr std::array<std::uint32_t, 16> kPaletteRgb{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The colour a caret shows over `c`: the palette index inverted, so it stays one of the
// sixteen (black and white, light and dark gray change places).
inline constexpr Color InvertedColor(Color c) {
    return static_cast<Color>(static_cast<std::uint8_t>(c) ^ 0x0F);
}

inline constexpr std::uint32_t PaletteRgb(Color c) {
    return kPaletteRgb[static_cast<std::size_t>(c) & 0x0F];
}

// The palette entry nearest to an RGB colour.
inline constexpr Color NearestPaletteColor(int r, int g, int b) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < kPaletteRgb.size(); ++i) {
        long dr = r - static_cast<int>(kPaletteRgb[i] >> 16 & 0xFF);
        long dg = g - static_cast<int>(kPaletteRgb[i] >> 8 & 0xFF);
        long db = b - static_cast<int>(kPaletteRgb[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<Color>(best);
}

} // namespace platform::display
