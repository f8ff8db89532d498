#pragma once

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

} // namespace platform::display
