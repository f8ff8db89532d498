#pragma once

#include <optional>

namespace platform::display {

// How a terminal draws the characters whose width Unicode leaves open (East Asian
// "ambiguous": box drawing, arrows, blocks, Greek, ♪ ★ ※ ...): in one cell, or in two as
// terminals under a Japanese locale do.
enum class AmbiguousWidth { Narrow, Wide };

// Unicode's East Asian Width "A" (the basic plane, private use left out).
bool IsAmbiguousWidth(char32_t ch);

// What stands for a one-cell glyph of the cell themes where the terminal cannot show the
// glyph in one cell: the first of these that the terminal has. Terminals that draw the
// ambiguous characters wide also draw some of these glyphs wide that Unicode calls narrow
// (◄ ► ░): under them every glyph that has a stand-in takes it.
struct OneCellStandIn {
    char lineDrawing = 0; // a letter of the terminal's line-drawing set (terminfo acsc)
    char32_t glyph = 0;   // a glyph that is one cell in every terminal
    char ascii = '?';
    bool solid = false; // a full block: a blank in the swapped colours
};

// Nothing for a character the themes do not draw.
std::optional<OneCellStandIn> StandInFor(char32_t ch);

} // namespace platform::display
