#pragma once

#include "display/color.h"

namespace platform::display {

// How many colours a terminal shows.
enum class ColorDepth { None, Eight, Sixteen, TwoFiftySix };

ColorDepth DepthForColors(int colors);

// A cell's colours as a terminal shows them: palette indices (-1 for the
// terminal's own default), bold for a bright foreground on eight colours,
// reverse video where there are no colours at all.
struct TerminalColors {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const TerminalColors&) const = default;
};

TerminalColors MapColors(Color fg, Color bg, ColorDepth depth);

} // namespace platform::display
