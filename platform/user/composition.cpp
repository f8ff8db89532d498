/*
 * Holds the single composition of the system; setting a new one replaces the last, whoever owned
 * it.
 */
#include "user/composition.h"

#include <algorithm>

namespace platform::user {

namespace {

Composition& Current() {
    static Composition c;
    return c;
}

} // namespace

const Composition& CompositionOf(HWND hwnd) {
    static const Composition none;
    const Composition& c = Current();
    return hwnd && c.owner == hwnd && !c.text.empty() ? c : none;
}

HWND CompositionOwner() {
    return Current().owner;
}

void SetComposition(HWND owner, std::string text, int caret) {
    Composition& c = Current();
    c.owner = text.empty() ? 0 : owner;
    // The owner and the caret are worked out before the move below, which leaves text without its
    // contents.
    c.caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    c.text = std::move(text);
}

} // namespace platform::user
