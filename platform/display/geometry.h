#pragma once

#include "display/rect_list.h"

#include <windows.h>

#include <algorithm>
#include <span>

namespace platform::display {

// A set of disjoint rectangles in screen pixels.
class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }

    void add(const RECT& r);       // union with r
    void subtract(const RECT& r);  // remove r
    void intersect(const RECT& r); // keep only what lies inside r
    void intersect(const Region& other);
    void offset(int dx, int dy);
    bool empty() const { return rects_.empty(); }
    bool contains(int x, int y) const;
    RECT bounds() const;
    std::span<const RECT> rects() const { return {rects_.begin(), rects_.end()}; }

private:
    RectList rects_;
};

// a / unit rounded up, for any sign (unit > 0): the first cell at or after a pixel.
inline constexpr int CeilUnits(int a, int unit) {
    return a >= 0 ? (a + unit - 1) / unit : -((-a) / unit);
}

inline bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

} // namespace platform::display
