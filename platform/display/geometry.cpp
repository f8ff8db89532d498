/*
 * Keeps a screen region as a list of disjoint, non-empty rectangles and does set arithmetic on it.
 * Adding cuts away from the new rectangle what the list already covers and appends the rest;
 * subtracting cuts the given rectangle out of the pieces it touches. Both cut through
 * SubtractOne(), while intersecting and shifting keep the pieces disjoint by themselves. Right and
 * bottom edges are exclusive throughout.
 */
#include "display/geometry.h"

#include <algorithm>

namespace platform::display {

namespace {

// Strict comparisons: rectangles that only share an edge, such as {0,0,10,10} and {10,0,20,10}, do
// not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Covers(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Appends the parts of r that lie outside cut.
void SubtractOne(const RECT& r, const RECT& cut, RectList& out) {
    // Full-width strips above and below the cut come first, then the sides between i.top and
    // i.bottom, so no two parts overlap. {0,0,10,10} less {3,3,6,6} gives {0,0,10,3}, {0,6,10,10},
    // {0,3,3,6} and {6,3,10,6}.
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
    bool overlaps = false;
    for (const RECT& have : rects_) {
        // Already covered by one piece: the common case of repeated invalidation.
        if (Covers(have, r))
            return;
        overlaps = overlaps || Overlap(have, r);
    }
    if (!overlaps) {
        rects_.push_back(r);
        return;
    }
    // Each stored rectangle is cut out of what remains of r, so the survivors are disjoint from
    // the whole list. With {0,0,10,10} stored, adding {5,0,15,10} appends only {10,0,15,10}.
    RectList pieces;
    pieces.push_back(r);
    RectList next;
    for (const RECT& have : rects_) {
        next.clear();
        for (const RECT& p : pieces)
            SubtractOne(p, have, next);
        std::swap(pieces, next);
        // Several stored pieces together may cover r although no single one does.
        if (pieces.empty())
            return;
    }
    for (const RECT& p : pieces)
        rects_.push_back(p);
}

void Region::subtract(const RECT& r) {
    if (RectEmpty(r))
        return;
    auto first = std::find_if(rects_.begin(), rects_.end(),
                              [&](const RECT& have) { return Overlap(have, r); });
    if (first == rects_.end())
        return;
    // Pieces before the first overlap are copied unchanged; SubtractOne() also passes on later
    // ones that r misses.
    RectList next;
    for (const RECT* have = rects_.begin(); have != first; ++have)
        next.push_back(*have);
    for (const RECT* have = first; have != rects_.end(); ++have)
        SubtractOne(*have, r, next);
    rects_ = std::move(next);
}

void Region::intersect(const RECT& r) {
    // Compacts in place: kept never runs ahead of the element being read, so no unread piece is
    // overwritten.
    std::size_t kept = 0;
    for (const RECT& have : rects_) {
        RECT i = RectIntersect(have, r);
        if (!RectEmpty(i))
            rects_[kept++] = i;
    }
    rects_.truncate(kept);
}

void Region::intersect(const Region& other) {
    // The pieces of both are disjoint, so their pairwise overlaps are as well.
    RectList next;
    for (const RECT& o : other.rects_)
        for (const RECT& have : rects_) {
            RECT i = RectIntersect(have, o);
            if (!RectEmpty(i))
                next.push_back(i);
        }
    rects_ = std::move(next);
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
    // Starts from a real piece, because starting from {0,0,0,0} would pull the origin into the
    // bounds.
    RECT b = rects_[0];
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

} // namespace platform::display
