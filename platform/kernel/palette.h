#pragma once

// The sixteen colours of the Windows 3.0 VGA palette, 0xRRGGBB by index: what the pictures
// of icon resources are read into, and the one table every part uses (surfaces, GDI colours,
// the icon tool); display/color.h names the entries.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::palette {

inline constexpr std::array<std::uint32_t, 16> kRgb{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The index of the entry nearest to an RGB colour.
inline constexpr std::uint8_t Nearest(int r, int g, int b) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < kRgb.size(); ++i) {
        long dr = r - static_cast<int>(kRgb[i] >> 16 & 0xFF);
        long dg = g - static_cast<int>(kRgb[i] >> 8 & 0xFF);
        long db = b - static_cast<int>(kRgb[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace platform::palette
