#include "display/palette_map.h"

#include <cstddef>

namespace platform::display {

namespace {

std::size_t Index(Color c) {
    return static_cast<std::size_t>(c) & 15;
}

// The nearest xterm 256-colour entries (the 6x6x6 cube and the grey ramp), so
// that a terminal's own scheme for its first sixteen does not change the look.
constexpr int k256[16] = {16, 88, 28, 100, 18, 90, 30, 250, 244, 196, 46, 226, 21, 201, 51, 231};

// Perceived brightness, 0 .. 255.
constexpr int kBrightness[16] = {0,   38, 75,  113, 14, 52,  89,  192,
                                 128, 76, 150, 226, 29, 105, 179, 255};

// Below this a ground is dark: black, the dark blues, reds, greens and magenta.
constexpr int kDarkGround = 80;

bool Bright(Color c) {
    return Index(c) >= 8;
}

// The eight-colour base of a colour: bright ones lose their intensity, dark grey
// is black and light grey is white.
int Base8(Color c) {
    if (c == Color::DarkGray)
        return 0;
    return static_cast<int>(Index(c) & 7);
}

} // namespace

ColorDepth DepthForColors(int colors) {
    if (colors >= 256)
        return ColorDepth::TwoFiftySix;
    if (colors >= 16)
        return ColorDepth::Sixteen;
    if (colors >= 8)
        return ColorDepth::Eight;
    return ColorDepth::None;
}

TerminalColors MapColors(Color fg, Color bg, ColorDepth depth) {
    TerminalColors t;
    switch (depth) {
        case ColorDepth::TwoFiftySix:
            t.fg = k256[Index(fg)];
            t.bg = k256[Index(bg)];
            return t;
        case ColorDepth::Sixteen:
            t.fg = static_cast<int>(Index(fg));
            t.bg = static_cast<int>(Index(bg));
            return t;
        case ColorDepth::Eight: {
            t.fg = Base8(fg);
            t.bg = Base8(bg);
            t.bold = Bright(fg) && fg != Color::DarkGray;
            if (t.fg == t.bg && fg != bg) {
                // Both fell on one base colour: keep the text legible.
                t.fg = t.bg == 7 ? 0 : 7;
                t.bold = t.fg == 7 && Bright(fg) && fg != Color::DarkGray;
            }
            return t;
        }
        case ColorDepth::None:
            // The terminal's own look is the paper (window, menu, face, workspace); a dark
            // ground (the selection, the active caption) is its reverse, whatever the text
            // on it, so that a part shows as one even span.
            t.reverse = kBrightness[Index(bg)] < kDarkGround;
            return t;
    }
    return t;
}

} // namespace platform::display
