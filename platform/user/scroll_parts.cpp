/*
 * Splits a scroll bar into arrows, paging areas and thumb, and turns points back into parts and
 * positions. ScrollBarParts computes the layout, ScrollPartAt and ScrollPosAt read that same
 * layout, and ScrollCodeOf translates the part into a scroll code. ScrollPosAt also works out the
 * thumb length again, so it needs the metrics with which the layout was made.
 */
#include "user/scroll_parts.h"

#include <algorithm>

namespace platform::user {
namespace {

// Along the bar: the start and the end of a rectangle.
int Start(const RECT& r, bool vertical) {
    return vertical ? r.top : r.left;
}
int End(const RECT& r, bool vertical) {
    return vertical ? r.bottom : r.right;
}

// [from, to) along the bar, across its whole thickness.
RECT Span(const RECT& bar, bool vertical, int from, int to) {
    if (to <= from)
        return RECT{0, 0, 0, 0};
    return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}

int Unit(bool vertical, const display::Metrics& m) {
    // At least 1, because the callers divide by it.
    return std::max(1, vertical ? m.gridY : m.gridX);
}

// Arrows and thumb are as long as the other direction's bar is thick, in whole units.
int ButtonLength(bool vertical, const display::Metrics& m) {
    int unit = Unit(vertical, m);
    int length = vertical ? m.cyHScroll : m.cxVScroll;
    // Rounded down to whole units, but never below one: with a unit of 8, a thickness of 17 gives
    // 16 and one of 5 gives 8.
    return std::max(unit, length / unit * unit);
}

} // namespace

display::ScrollLook ScrollBarParts(const RECT& bar, POINT origin, bool vertical,
                                   const ScrollState& s, bool enabled, const display::Metrics& m) {
    display::ScrollLook look;
    look.rect = bar;
    look.vertical = vertical;
    look.enabled = enabled;
    if (display::RectEmpty(bar))
        return look;
    const int unit = Unit(vertical, m);
    const int offset = vertical ? origin.y : origin.x;
    // Every grid step whose start lies in the bar, counted on the screen.
    const int first = display::CeilUnits(Start(bar, vertical) + offset, unit) * unit - offset;
    // The last step counts when it merely starts in the bar, so the end can lie beyond the bar.
    // With unit 8, offset 10 and a bar of 3..40, the screen range 13..50 becomes 16..56, which is
    // 6..46 locally.
    const int end = display::CeilUnits(End(bar, vertical) + offset, unit) * unit - offset;
    const int length = end - first;
    if (length <= 0)
        return look;
    // A bar of one step shows its first arrow only.
    const int arrow =
        length < 2 * unit ? length : std::min(ButtonLength(vertical, m), length / 2 / unit * unit);
    // Each arrow takes at most half the length, rounded down to units, so the two cannot overlap:
    // 24 pixels with unit 8 leave arrows of 8 and a track of 8, even if the button length is 16.
    look.lineUp = Span(bar, vertical, first, first + arrow);
    if (length < 2 * unit)
        return look;
    look.lineDown = Span(bar, vertical, end - arrow, end);
    const int trackStart = first + arrow, trackEnd = end - arrow;
    const int track = trackEnd - trackStart;
    const int thumb = ButtonLength(vertical, m);
    // Without a thumb the whole track is stored as pageUp, so that it still has a rectangle;
    // ScrollPartAt reports None there because the thumb is empty.
    if (!enabled || s.max <= s.min || track < thumb) {
        look.pageUp = Span(bar, vertical, trackStart, trackEnd);
        return look;
    }
    // The difference is taken in 64 bits, since a range across most of int would overflow.
    long long p = std::clamp(s.pos, s.min, s.max) - static_cast<long long>(s.min);
    long long span = static_cast<long long>(s.max) - s.min;
    // Rounded down to the grid: position 55 of 0..100 with trackStart 16, track 80, thumb 16 and
    // unit 8 gives 55 * 64 / 100 = 35, then 32, so the thumb starts at 48. At s.max it ends
    // exactly at trackEnd, as all these lengths are whole units.
    int at = trackStart + static_cast<int>(p * (track - thumb) / span / unit * unit);
    look.pageUp = Span(bar, vertical, trackStart, at);
    look.thumb = Span(bar, vertical, at, at + thumb);
    look.pageDown = Span(bar, vertical, at + thumb, trackEnd);
    return look;
}

ScrollPart ScrollPartAt(const display::ScrollLook& parts, POINT local) {
    const bool v = parts.vertical;
    const RECT& r = parts.rect;
    if (local.x < r.left || local.x >= r.right || local.y < r.top || local.y >= r.bottom)
        return ScrollPart::None;
    const int p = v ? local.y : local.x;
    if (!display::RectEmpty(parts.lineUp) && p < End(parts.lineUp, v))
        return ScrollPart::LineUp;
    if (!display::RectEmpty(parts.lineDown) && p >= Start(parts.lineDown, v))
        return ScrollPart::LineDown;
    if (display::RectEmpty(parts.thumb))
        return ScrollPart::None;
    if (p < Start(parts.thumb, v))
        return ScrollPart::PageUp;
    if (p >= End(parts.thumb, v))
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int ScrollCodeOf(ScrollPart part) {
    switch (part) {
        case ScrollPart::LineUp:
            return SB_LINEUP;
        case ScrollPart::PageUp:
            return SB_PAGEUP;
        case ScrollPart::PageDown:
            return SB_PAGEDOWN;
        case ScrollPart::LineDown:
            return SB_LINEDOWN;
        case ScrollPart::Thumb:
            return SB_THUMBTRACK;
        case ScrollPart::None:
            break;
    }
    return -1;
}

int ScrollPosAt(const display::ScrollLook& parts, const ScrollState& s, int along,
                const display::Metrics& m) {
    const bool v = parts.vertical;
    if (display::RectEmpty(parts.thumb) || s.max <= s.min)
        return s.pos;
    const int trackStart = End(parts.lineUp, v);
    const int trackEnd = Start(parts.lineDown, v);
    // The distance the thumb's start can travel. It is 0 when the thumb fills the track, and the
    // division below must not be reached then.
    const int room = trackEnd - trackStart - ButtonLength(v, m);
    if (room <= 0)
        return s.min;
    long long at = std::clamp(along - trackStart, 0, room);
    long long span = static_cast<long long>(s.max) - s.min;
    // Adding half of room rounds to the nearest position: 35 of 64 pixels in 0..100 gives (3500 +
    // 32) / 64 = 55.
    return s.min + static_cast<int>((at * span + room / 2) / room);
}

} // namespace platform::user
