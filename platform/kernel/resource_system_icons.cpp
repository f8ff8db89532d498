/*
 * Draws the pictures of five system icons in code, pixel by pixel. DrawSystemIcon starts from a
 * Canvas that is transparent throughout, picks the shapes by id and returns the finished image.
 * The shapes are painted through put, which drops points outside the square and makes the others
 * opaque. Later shapes cover earlier ones, so a disc has to be drawn before its glyph.
 */
#include "kernel/resource_system_icons.h"

#include "display/color.h"

#include <array>
#include <string_view>

namespace platform::resources {

namespace {

using display::Color;
constexpr int kSide = 32;

struct Canvas {
    IconImage icon;

    Canvas() {
        icon.width = kSide;
        icon.height = kSide;
        icon.pixels.assign(kSide * kSide, 0);
        icon.transparent.assign(kSide * kSide, true);
    }
    void put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide)
            return;
        icon.pixels[y * kSide + x] = static_cast<std::uint8_t>(c);
        icon.transparent[y * kSide + x] = false;
    }
    void disc(Color fill, Color edge) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Doubled coordinates put the centre between pixels 15 and 16 without fractions.
                // The radius of 30 is thus 15 pixels, with a rim from 27 outwards. In row 15 (dy =
                // -1), x = 0 gives d = 962 and stays transparent, x = 2 gives 730, just over 729,
                // and is edge, and x = 3 gives 626 and is fill.
                int dx = 2 * x - 31, dy = 2 * y - 31;
                int d = dx * dx + dy * dy;
                if (d <= 30 * 30)
                    put(x, y, d > 27 * 27 ? edge : fill);
            }
    }
    // A 5 x 7 glyph, doubled, centred.
    void glyph(const std::array<std::string_view, 7>& rows, Color c) {
        // Each '#' becomes a 2 x 2 block, with k % 2 as its column and k / 2 as its row. The 10 x
        // 14 result is centred by its margins: 11 + 10 + 11 = 32 and 9 + 14 + 9 = 32.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (rows[y][x] == '#')
                    for (int k = 0; k < 4; ++k)
                        put(11 + 2 * x + k % 2, 9 + 2 * y + k / 2, c);
    }
};

// Only '#' paints; other characters let the disc show through. Each row needs five characters,
// since glyph indexes them without a length test.
constexpr std::array<std::string_view, 7> kQuestion{".###.", "#...#", "....#", "...#.",
                                                    "..#..", ".....", "..#.."};
constexpr std::array<std::string_view, 7> kExclamation{"..#..", "..#..", "..#..", "..#..",
                                                       "..#..", ".....", "..#.."};
constexpr std::array<std::string_view, 7> kInformation{"..#..", ".....", ".##..", "..#..",
                                                       "..#..", "..#..", ".###."};
constexpr std::array<std::string_view, 7> kStop{".....", ".....", "#####", "#####",
                                                "#####", ".....", "....."};

} // namespace

std::optional<IconImage> DrawSystemIcon(WORD id) {
    Canvas c;
    switch (id) {
        case 32512: // IDI_APPLICATION: a window with a caption
            for (int y = 4; y < 28; ++y)
                for (int x = 2; x < 30; ++x) {
                    // The frame takes the outermost rows and columns, which leaves rows 5 to 8 for
                    // the caption.
                    bool edge = y == 4 || y == 27 || x == 2 || x == 29;
                    c.put(x, y, edge ? Color::Black : (y < 9 ? Color::DarkBlue : Color::White));
                }
            break;
        case 32513: // IDI_HAND
            c.disc(Color::Red, Color::DarkRed);
            c.glyph(kStop, Color::White);
            break;
        case 32514: // IDI_QUESTION
            c.disc(Color::White, Color::Black);
            c.glyph(kQuestion, Color::Blue);
            break;
        case 32515: // IDI_EXCLAMATION
            c.disc(Color::Yellow, Color::Black);
            c.glyph(kExclamation, Color::Black);
            break;
        case 32516: // IDI_ASTERISK
            c.disc(Color::White, Color::Blue);
            c.glyph(kInformation, Color::Blue);
            break;
        default:
            return std::nullopt;
    }
    return c.icon;
}

} // namespace platform::resources
