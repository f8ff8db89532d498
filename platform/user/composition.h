#pragma once

// The one composition of the system: the text an input method is composing for the window
// that had the focus, shown by that window until it is typed or dropped.

#include <windows.h>

#include <string>

namespace platform::user {

struct Composition {
    HWND owner = 0;
    std::string text; // CP932
    int caret = 0;    // the input method's cursor in text, in bytes
};

// Sent (posted with the input) to the owner when its composition changed.
inline constexpr UINT kCompositionChanged = WM_USER + 0x7F01;

// The composition shown by hwnd: empty when hwnd composes nothing.
const Composition& CompositionOf(HWND hwnd);
// The window whose composition is shown, 0 for none.
HWND CompositionOwner();
// The input method composes text for owner (an empty text ends the composition).
void SetComposition(HWND owner, std::string text, int caret);

} // namespace platform::user
