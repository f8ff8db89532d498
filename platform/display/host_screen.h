#pragma once

namespace platform::display {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The least screen the program lays out: its frame's caption buttons all show.
inline constexpr ScreenSize kLeastScreen{320, 192};

// The screen a host window of this size shows at this scale: all of its whole
// pixels, never smaller than the least screen.
ScreenSize HostScreenSize(int windowWidth, int windowHeight, int scale);

} // namespace platform::display
