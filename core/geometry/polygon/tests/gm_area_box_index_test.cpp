// The box index of the polygon-area engine held against a look at every box. Corners lie on a
// coarse lattice, so that boxes touch at their borders and points sit on cell borders; lists of
// 64 boxes and around it cross a group's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/polygon/gm_area_box_index.h"
#include "geometry/polygon/tests/gm_polygon_test_random.h"

namespace {

using gm_area_detail::Box;
using gm_area_detail::BoxIndex;
using gm_polygon_test::Lcg;

// An unbounded side for a reach: with all four sides at infinity, every overlap between finite
// boxes counts as inside the reach.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A box on a lattice of quarter units within [0, 20] x [0, 20]: points, flat boxes and large ones.
Box randomBox(Lcg& rnd)
{
    // Quarters are exact in a double, so sides that touch compare equal with no rounding: 3.13
    // becomes 12.52, then 13, then 3.25. Only the low corner stays within 20; a large box can
    // extend to 32.
    auto lattice = [&](double lo, double hi) { return std::round(rnd.between(lo, hi) * 4) / 4; };
    const double x = lattice(0, 20), y = lattice(0, 20);
    switch (rnd.below(4)) {
    case 0:
        return {x, y, x, y};
    case 1:
        return {x, y, x + lattice(0, 3), y};
    case 2:
        return {x, y, x + lattice(0, 2), y + lattice(0, 2)};
    default:
        return {x, y, x + lattice(0, 12), y + lattice(0, 12)};
    }
}

bool overlap(const Box& u, const Box& w)
{
    // The comparisons are closed, so boxes sharing just a border or a corner overlap, and a point
    // box can be found.
    return u.x0 <= w.x1 && u.x1 >= w.x0 && u.y0 <= w.y1 && u.y1 >= w.y0;
}

// Whether the common part of u and w reaches into r.
bool overlapWithin(const Box& u, const Box& w, const Box& r)
{
    // With a reach starting at x = 5, boxes spanning 0 to 4 and 3 to 6 overlap in 3 to 4, but the
    // largest low side is 5 and the smallest high side 4, so the index need not report the pair.
    return std::max({u.x0, w.x0, r.x0}) <= std::min({u.x1, w.x1, r.x1}) &&
           std::max({u.y0, w.y0, r.y0}) <= std::min({u.y1, w.y1, r.y1});
}

// Gathers the hits in the order the index reports them, unsorted, so that the caller can check
// that order. The callback returns true to keep the search going.
std::vector<int> found(const BoxIndex& index, const Box& u)
{
    std::vector<int> out;
    index.forOverlapping(u, [&](int k) {
        out.push_back(k);
        return true;
    });
    return out;
}

struct Case {
    int boxes;
    int cells;
    Box reach;
};

TEST(GmAreaBoxIndex, FindsInOrderEveryBoxWhoseOverlapLiesInTheReachAndNoBoxItMisses)
{
    // The last three rows bound the reach: a window, a strip of no height at y = 4, and a square
    // starting at 25. Low corners end at 20, so only boxes of the largest kind can get into that
    // square.
    const Case cases[] = {
        {0, 4, {-kInf, -kInf, kInf, kInf}},     {1, 1, {-kInf, -kInf, kInf, kInf}},
        {7, 3, {-kInf, -kInf, kInf, kInf}},     {63, 32, {-kInf, -kInf, kInf, kInf}},
        {64, 32, {-kInf, -kInf, kInf, kInf}},   {65, 16, {-kInf, -kInf, kInf, kInf}},
        {200, 32, {-kInf, -kInf, kInf, kInf}},  {200, 1, {-kInf, -kInf, kInf, kInf}},
        {130, 32, {5, 5, 12.5, 9}},             {130, 8, {-3, 4, 30, 4}},
        {70, 32, {25, 25, 30, 30}},
    };
    // A fixed seed repeats the same boxes and queries on every run, so a failing query number can
    // be looked up again.
    Lcg rnd(20261215);
    int compared = 0, nonEmpty = 0;
    for (const Case& c : cases) {
        std::vector<Box> boxes;
        for (int k = 0; k < c.boxes; ++k) {
            boxes.push_back(randomBox(rnd));
        }
        const BoxIndex index(boxes.data(), c.boxes, c.reach, c.cells);
        for (int q = 0; q < 300; ++q) {
            const Box u = randomBox(rnd);
            const std::vector<int> got = found(index, u);
            // Strictly ascending means no box is reported twice; the binary search below also
            // relies on the order.
            EXPECT_TRUE(std::is_sorted(got.begin(), got.end()) &&
                        std::adjacent_find(got.begin(), got.end()) == got.end())
                << c.boxes << " boxes, query " << q;
            // The two loops are deliberately not mirror images: a hit must overlap the query, but
            // a box is required only if the overlap touches the reach. An overlap wholly outside
            // the reach may be reported or left out.
            for (int k : got) {
                EXPECT_TRUE(overlap(u, boxes[static_cast<size_t>(k)])) << c.boxes << " boxes, box " << k;
            }
            for (int k = 0; k < c.boxes; ++k) {
                if (overlapWithin(u, boxes[static_cast<size_t>(k)], c.reach)) {
                    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), k))
                        << c.boxes << " boxes, query " << q << " misses box " << k;
                }
            }
            ++compared;
            nonEmpty += got.empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(compared, 11 * 300);
    // More than 1100 of the 3300 queries must find something, or the checks on hits would pass
    // with little to look at.
    EXPECT_GT(nonEmpty, compared / 3);
}

TEST(GmAreaBoxIndex, StopsWhereTheCallerSays)
{
    std::vector<Box> boxes;
    for (int k = 0; k < 100; ++k) {
        boxes.push_back({0, 0, 1, 1});
    }
    const BoxIndex index(boxes.data(), 100, {-kInf, -kInf, kInf, kInf}, 8);
    std::vector<int> seen;
    const bool whole = index.forOverlapping({0.5, 0.5, 0.5, 0.5}, [&](int k) {
        seen.push_back(k);
        // The box is recorded before the answer is given, so the refusal at 70 still leaves 71
        // entries, 0 to 70. The stop falls past the first 64 boxes.
        return k < 70;
    });
    EXPECT_FALSE(whole);
    ASSERT_EQ(seen.size(), 71u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 70);
    // No box reaches (2, 2), so the callback is not called and the search counts as complete.
    EXPECT_TRUE(index.forOverlapping({2, 2, 3, 3}, [](int) { return false; }));
}

TEST(GmAreaBoxIndex, BoxesWithoutAPlaceAreNeverFoundNorFind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Box> boxes = {{0, 0, 2, 2}, {nan, 0, 1, 1}, {1, 1, 3, 3}, {0, nan, nan, 1}};
    const BoxIndex index(boxes.data(), 4, {-kInf, -kInf, kInf, kInf}, 2);
    // The query point lies inside box 0 and on the corner of box 2. A comparison with NaN is
    // false, so boxes 1 and 3 overlap nothing.
    EXPECT_EQ(found(index, {1, 1, 1, 1}), (std::vector<int>{0, 2}));
    EXPECT_TRUE(found(index, {nan, nan, nan, nan}).empty());
    EXPECT_TRUE(found(index, {0, 0, nan, 3}).empty());
    // Sides at infinity: one cell takes everything, and the tests still answer.
    const std::vector<Box> wide = {{-kInf, 0, kInf, 0}, {5, -1, 6, 1}, {7, 2, 8, 3}};
    const BoxIndex all(wide.data(), 3, {-kInf, -kInf, kInf, kInf}, 4);
    // Box 0 is a line along y = 0 without ends, so it holds this point but not the next one, at y
    // = 2.5.
    EXPECT_EQ(found(all, {5.5, 0, 5.5, 0}), (std::vector<int>{0, 1}));
    EXPECT_EQ(found(all, {7.5, 2.5, 7.5, 2.5}), (std::vector<int>{2}));
}

} // namespace
