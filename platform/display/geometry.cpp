#include "display/geometry.h"

#include <algorithm>

namespace platform::display {

bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

namespace {

// Appends the parts of r that lie outside cut.
void SubtractOne(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT i = RectIntersect(r, cut);
    if (RectEmpty(i)) {
        out.push_back(r);
        return;
    }
    if (r.top < i.top)
        out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left)
        out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

} // namespace

void Region::add(const RECT& r) {
    if (RectEmpty(r))
        return;
    if (rects_.empty()) {
        rects_.push_back(r);
        return;
    }
    // Already covered by one piece: the common case of repeated invalidation.
    for (const RECT& have : rects_)
        if (r.left >= have.left && r.right <= have.right && r.top >= have.top &&
            r.bottom <= have.bottom)
            return;
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            SubtractOne(p, have, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::subtract(const RECT& r) {
    if (RectEmpty(r))
        return;
    std::vector<RECT> next;
    for (const RECT& have : rects_)
        SubtractOne(have, r, next);
    rects_.swap(next);
}

void Region::intersect(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects_) {
        RECT i = RectIntersect(have, r);
        if (!RectEmpty(i))
            next.push_back(i);
    }
    rects_.swap(next);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

RECT Region::bounds() const {
    if (rects_.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

} // namespace platform::display
