#include "display/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <random>
#include <utility>

using platform::display::RectEmpty;
using platform::display::RectIntersect;
using platform::display::Region;

namespace {

constexpr int kSide = 24;
using Pixels = std::bitset<kSide * kSide>;

Pixels PixelsOf(const RECT& r) {
    Pixels p;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(kSide, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(kSide, r.right); ++x)
            p.set(static_cast<std::size_t>(y * kSide + x));
    return p;
}

// The pieces never overlap, are never empty, and cover exactly `want`.
void ExpectHolds(const Region& region, const Pixels& want) {
    Pixels got;
    for (const RECT& r : region.rects()) {
        ASSERT_FALSE(RectEmpty(r));
        Pixels piece = PixelsOf(r);
        ASSERT_TRUE((got & piece).none()) << "pieces overlap";
        got |= piece;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(region.empty(), want.none());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(region.contains(x, y), want.test(static_cast<std::size_t>(y * kSide + x)));
}

RECT RandomRect(std::mt19937& rng) {
    std::uniform_int_distribution<int> at(0, kSide);
    int x0 = at(rng), x1 = at(rng), y0 = at(rng), y1 = at(rng);
    // Now and then an empty one.
    return RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Pixels Shifted(const Pixels& p, int dx, int dy) {
    Pixels out;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (p.test(static_cast<std::size_t>(y * kSide + x)) && x + dx >= 0 && x + dx < kSide &&
                y + dy >= 0 && y + dy < kSide)
                out.set(static_cast<std::size_t>((y + dy) * kSide + x + dx));
    return out;
}

// Random sequences of every operation, checked against a set of pixels; they take regions
// from one piece to dozens and back, across the point where the pieces leave inline storage.
TEST(Region, EveryOperationMatchesASetOfPixels) {
    std::mt19937 rng(20240611);
    for (int run = 0; run < 60; ++run) {
        Region region;
        Pixels want;
        for (int step = 0; step < 40; ++step) {
            RECT r = RandomRect(rng);
            switch (rng() % 8) {
                case 0:
                case 1:
                case 2:
                    region.add(r);
                    want |= PixelsOf(r);
                    break;
                case 3:
                case 4:
                    region.subtract(r);
                    want &= ~PixelsOf(r);
                    break;
                case 5:
                    region.intersect(r);
                    want &= PixelsOf(r);
                    break;
                case 6: {
                    Region other(r);
                    other.add(RandomRect(rng));
                    other.subtract(RandomRect(rng));
                    Pixels mask;
                    for (const RECT& o : other.rects())
                        mask |= PixelsOf(o);
                    region.intersect(other);
                    want &= mask;
                    break;
                }
                case 7: {
                    // Out and back: nothing is lost while off the grid.
                    region.offset(3, -2);
                    region.offset(-3, 2);
                    break;
                }
            }
            ASSERT_NO_FATAL_FAILURE(ExpectHolds(region, want)) << "run " << run << " step " << step;
        }
    }
}

TEST(Region, OffsetBoundsAndCopiesOfAManyPieceRegion) {
    // A comb: twelve separate teeth, more than a region keeps in place.
    Region comb;
    Pixels want;
    for (int i = 0; i < 12; ++i) {
        RECT tooth{2 * i, 0, 2 * i + 1, 10};
        comb.add(tooth);
        want |= PixelsOf(tooth);
    }
    ASSERT_EQ(comb.rects().size(), 12u);
    RECT b = comb.bounds();
    EXPECT_EQ((std::array<LONG, 4>{b.left, b.top, b.right, b.bottom}),
              (std::array<LONG, 4>{0, 0, 23, 10}));

    Region copy = comb;
    Region moved = std::move(comb);
    comb = Region(RECT{0, 0, 1, 1}); // a moved-from region can be used again
    ExpectHolds(copy, want);
    ExpectHolds(moved, want);
    ExpectHolds(comb, PixelsOf(RECT{0, 0, 1, 1}));

    moved.offset(0, 5);
    ExpectHolds(moved, Shifted(want, 0, 5));
    // Cutting all but two teeth brings it back to a few pieces.
    moved.intersect(RECT{0, 0, 3, 24});
    ExpectHolds(moved, PixelsOf(RECT{0, 5, 1, 15}) | PixelsOf(RECT{2, 5, 3, 15}));
    EXPECT_TRUE(RectEmpty(RectIntersect(moved.bounds(), RECT{3, 0, 24, 24})));
}

} // namespace
