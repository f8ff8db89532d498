#pragma once

#include "display/rect_list.h"

#include <windows.h>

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

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);

} // namespace platform::display
