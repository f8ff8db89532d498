#pragma once

#include "kernel/palette.h"

#include <cstddef>
#include <cstdint>

namespace platform::display {

// The sixteen colours of the Windows 3.0 VGA palette (kernel/palette.h), by name.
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

// The colour a caret shows over `c`: the palette index inverted, so it stays one of the
// sixteen (black and white, light and dark gray change places).
inline constexpr Color InvertedColor(Color c) {
    return static_cast<Color>(static_cast<std::uint8_t>(c) ^ 0x0F);
}

inline constexpr std::uint32_t PaletteRgb(Color c) {
    return palette::kRgb[static_cast<std::size_t>(c) & 0x0F];
}

// The palette entry nearest to an RGB colour.
inline constexpr Color NearestPaletteColor(int r, int g, int b) {
    return static_cast<Color>(palette::Nearest(r, g, b));
}

} // namespace platform::display
