// The sweep line that tells whether two edges of a closed outline meet, held against a check of
// every pair of edges. Corners are multiples of a power of two small enough that every turn sign
// is exact in doubles, both here and in the sweep, so the two must agree on every ring: a coarse
// grid makes touching corners, collinear runs and repeated corners, a fine one rings in general
// position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/polygon/gm_ring_sweep.h"
#include "geometry/polygon/tests/gm_polygon_test_random.h"

namespace {

using gm_polygon_test::Lcg;

using Ring = std::vector<gm_point>;

// The turn a -> b -> c, exact for the corners these tests make.
double turn(const gm_point& a, const gm_point& b, const gm_point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool onSegment(const gm_point& p, const gm_point& a, const gm_point& b)
{
    return turn(a, b, p) == 0 && std::fmin(a.x, b.x) <= p.x && p.x <= std::fmax(a.x, b.x) &&
           std::fmin(a.y, b.y) <= p.y && p.y <= std::fmax(a.y, b.y);
}

// Whether the closed segments a-b and c-d have a point in common.
bool segmentsMeet(const gm_point& a, const gm_point& b, const gm_point& c, const gm_point& d)
{
    const double t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    if (((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) && ((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0))) {
        return true;
    }
    return onSegment(c, a, b) || onSegment(d, a, b) || onSegment(a, c, d) || onSegment(b, c, d);
}

// Every pair of edges that do not follow each other; edge i runs from corner i to corner i + 1.
bool meetsByBruteForce(const Ring& r)
{
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            if (segmentsMeet(r[i], r[i + 1], r[j], r[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

// What the sweep asks of its input: corners that follow each other differ, and no corner turns
// straight back along the edge it arrived on.
bool sweepable(const Ring& r)
{
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        const gm_point &a = r[(i + n - 1) % n], &b = r[i], &c = r[(i + 1) % n];
        if (a.x == b.x && a.y == b.y) {
            return false;
        }
        if (turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) {
            return false;
        }
    }
    return true;
}

bool sweepSaysMeet(const Ring& r)
{
    gm_ears::RingSweep sweep;
    return sweep.mayMeetItself(r.data(), static_cast<int>(r.size()));
}

// Corners anywhere on a grid of `cells` x `cells` steps of 2^-6.
Ring randomRing(Lcg& rng, int n, int cells)
{
    Ring r;
    for (int i = 0; i < n; ++i) {
        r.push_back({rng.below(cells) / 64.0, rng.below(cells) / 64.0, 0});
    }
    return r;
}

// Corners at increasing angles around a centre, snapped to the grid: simple unless the snapping
// folds it.
Ring starRing(Lcg& rng, int n, int cells)
{
    Ring r;
    const double half = cells / 2.0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * (i + 0.8 * rng.uniform()) / n;
        const double radius = half * (0.2 + 0.8 * rng.uniform());
        r.push_back({std::round(half + radius * std::cos(a)) / 64.0, std::round(half + radius * std::sin(a)) / 64.0, 0});
    }
    return r;
}

} // namespace

TEST(GmRingSweep, AgreesWithEveryPairOnHandPickedRings)
{
    struct Case {
        const char* name;
        Ring ring;
        bool meets;
    };
    const Case cases[] = {
        {"square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, false},
        {"bow tie", {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}}, true},
        {"corner on an edge", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}}, true},
        {"corner repeated", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}, true},
        {"edges along each other", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 2, 0}, {3, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}},
         true},
        {"a spiral of one turn",
         {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 2, 0}, {3, 1, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 3, 0}, {0, 3, 0}},
         false},
        {"keyhole",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {2, 3, 0},
          {2, 4, 0}, {0, 4, 0}},
         true},
        {"collinear run", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}}, false},
        {"corners one above the other", {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 3, 0}, {-1, 3, 0}, {-1, 0, 0}},
         false},
        {"comb touching its base", {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 0, 0}, {1, 2, 0}, {0, 2, 0}}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sweepable(c.ring)) << c.name;
        EXPECT_EQ(meetsByBruteForce(c.ring), c.meets) << c.name;
        EXPECT_EQ(sweepSaysMeet(c.ring), c.meets) << c.name;
    }
}

TEST(GmRingSweep, AgreesWithEveryPairOnRandomRings)
{
    struct Kind {
        const char* name;
        int cells;    // grid steps across
        int minN, maxN;
        bool star;
    };
    const Kind kinds[] = {
        {"coarse random", 4, 4, 9, false}, {"fine random", 1 << 20, 4, 12, false}, {"coarse star", 8, 5, 24, true},
        {"medium star", 64, 8, 80, true},  {"fine star", 1 << 20, 8, 300, true},
    };
    Lcg rng(7041);
    for (const Kind& k : kinds) {
        int meeting = 0, apart = 0;
        for (int i = 0; i < 1500; ++i) {
            const int n = k.minN + rng.below(k.maxN - k.minN + 1);
            Ring r = k.star ? starRing(rng, n, k.cells) : randomRing(rng, n, k.cells);
            if (k.star && i % 2) {
                // Two corners a few places apart exchanged: often a crossing, sometimes none.
                const size_t a = static_cast<size_t>(rng.below(n));
                std::swap(r[a], r[(a + 2 + static_cast<size_t>(rng.below(3))) % r.size()]);
            }
            if (!sweepable(r)) {
                continue;
            }
            const bool meets = meetsByBruteForce(r);
            ++(meets ? meeting : apart);
            ASSERT_EQ(sweepSaysMeet(r), meets) << k.name << " ring " << i << " of " << n << " corners";
        }
        // Both answers must be exercised, or the kind shows nothing.
        EXPECT_GT(meeting, 50) << k.name;
        EXPECT_GT(apart, 50) << k.name;
    }
}

TEST(GmRingSweep, FindsOneCrossingAmongManyEdges)
{
    Lcg rng(99);
    Ring r = starRing(rng, 1000, 1 << 20);
    ASSERT_TRUE(sweepable(r));
    ASSERT_FALSE(meetsByBruteForce(r));
    EXPECT_FALSE(sweepSaysMeet(r));
    for (int trial = 0; trial < 10; ++trial) {
        Ring crossed = r;
        const size_t a = static_cast<size_t>(rng.below(1000));
        std::swap(crossed[a], crossed[(a + 2 + static_cast<size_t>(rng.below(30))) % crossed.size()]);
        if (!sweepable(crossed)) {
            continue;
        }
        EXPECT_EQ(sweepSaysMeet(crossed), meetsByBruteForce(crossed)) << "trial " << trial;
    }
}
