/*
 * Turns a system colour index into one of the sixteen colours by a table lookup, with no state
 * that changes. The position in the table is the index, so the entries must stay in the order of
 * the COLOR_* values.
 */
#include "display/color_scheme.h"

#include <windows.h>

#include <array>
#include <cstddef>

namespace platform::display {

Color DefaultSchemeColor(int index) {
    static constexpr std::array<Color, COLOR_ENDCOLORS + 1> kColors{
        Color::LightGray, // COLOR_SCROLLBAR
        Color::DarkCyan,  // COLOR_BACKGROUND
        Color::DarkBlue,  // COLOR_ACTIVECAPTION
        Color::White,     // COLOR_INACTIVECAPTION
        Color::White,     // COLOR_MENU
        Color::White,     // COLOR_WINDOW
        Color::Black,     // COLOR_WINDOWFRAME
        Color::Black,     // COLOR_MENUTEXT
        Color::Black,     // COLOR_WINDOWTEXT
        Color::White,     // COLOR_CAPTIONTEXT
        Color::LightGray, // COLOR_ACTIVEBORDER
        Color::LightGray, // COLOR_INACTIVEBORDER
        Color::White,     // COLOR_APPWORKSPACE
        Color::DarkBlue,  // COLOR_HIGHLIGHT
        Color::White,     // COLOR_HIGHLIGHTTEXT
        Color::LightGray, // COLOR_BTNFACE
        Color::DarkGray,  // COLOR_BTNSHADOW
        Color::DarkGray,  // COLOR_GRAYTEXT
        Color::Black,     // COLOR_BTNTEXT
    };
    // COLOR_ENDCOLORS is itself a valid index, hence the + 1 in the table size and the > here. The
    // check comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || index > COLOR_ENDCOLORS)
        return Color::Black;
    return kColors[static_cast<std::size_t>(index)];
}

} // namespace platform::display
