// The ear search's own parts: the bit set of waiting candidates, held against an ordered set, and
// the corner look-ups of a clear ring, held against a scan of every corner. The look-ups read the
// grid's runs a few entries at a time past their ends, so the rings include crowded cells and
// runs of every length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "geometry/polygon/gm_ear_cut.h"
#include "geometry/polygon/tests/gm_polygon_test_random.h"

namespace {

using gm_polygon_test::Lcg;

constexpr double kPi = 3.14159265358979323846;

TEST(GmEarNumberSet, AgreesWithAnOrderedSet)
{
    // Sizes on both sides of the word (64) and of the second level (64 * 64).
    for (int n : {1, 2, 63, 64, 65, 4095, 4096, 4097, 70000}) {
        gm_ears::NumberSet set(n);
        std::set<int> oracle;
        Lcg rng(static_cast<uint32_t>(n));
        const int steps = std::min(4 * n + 200, 40000);
        for (int step = 0; step < steps; ++step) {
            const int i = rng.below(n);
            // Mostly inserting at first, mostly erasing later, so the set fills and empties.
            const bool grow = rng.uniform() < (step < steps / 2 ? 0.7 : 0.3);
            if (grow && !oracle.count(i)) {
                set.insert(i);
                oracle.insert(i);
            } else if (!grow && !oracle.empty()) {
                const int member = oracle.count(i) ? i : *oracle.begin();
                set.erase(member);
                oracle.erase(member);
            }
            ASSERT_EQ(set.empty(), oracle.empty()) << "n " << n << " step " << step;
            if (!oracle.empty()) {
                ASSERT_EQ(set.first(), *oracle.begin()) << "n " << n << " step " << step;
            }
        }
        // Emptied one by one from the top, the set tells each new smallest member.
        while (!oracle.empty()) {
            const int last = *oracle.rbegin();
            set.erase(last);
            oracle.erase(last);
            ASSERT_EQ(set.empty(), oracle.empty());
            if (!oracle.empty()) {
                ASSERT_EQ(set.first(), *oracle.begin());
            }
        }
        // A reset set is empty and takes members again.
        set.insert(n - 1);
        set.reset(n);
        EXPECT_TRUE(set.empty()) << "n " << n;
        set.insert(n / 2);
        EXPECT_EQ(set.first(), n / 2);
    }
}

using Ring = std::vector<gm_point>;

// Corners at sorted angles with radii from `radius`, rounded to `step` when it is positive: a
// coarse step puts many corners into one cell of the look-up grid and in long runs along a row.
template <class Radius>
Ring starRing(Lcg& rng, int n, double step, Radius radius)
{
    std::vector<double> angles(static_cast<size_t>(n));
    for (double& a : angles) {
        a = rng.between(0, 2 * kPi);
    }
    std::sort(angles.begin(), angles.end());
    Ring ring;
    for (double a : angles) {
        const double r = radius(a);
        double x = r * std::cos(a), y = r * std::sin(a);
        if (step > 0) {
            x = std::round(x / step) * step;
            y = std::round(y / step) * step;
        }
        if (ring.empty() || x != ring.back().x || y != ring.back().y) {
            ring.push_back({x, y, 0});
        }
    }
    return ring;
}

// The edges a look-up of a clear ring names: the two of each corner in the box (an edge between
// two such corners comes twice), in order.
std::vector<int> edgesByScan(const Ring& ring, const gm_ears::Region& box)
{
    std::vector<int> edges;
    const gm_point &lo = box.corner[0], &hi = box.corner[2];
    const int n = static_cast<int>(ring.size());
    for (int k = 0; k < n; ++k) {
        const gm_point& p = ring[static_cast<size_t>(k)];
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) {
            edges.push_back(k);
            edges.push_back((k + 1) % n);
        }
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

TEST(GmEarWork, CornerLookUpsFindWhatAScanOfEveryCornerFinds)
{
    Lcg rng(20261213);
    int rings = 0, boxes = 0, crowded = 0;
    for (int round = 0; round < 120; ++round) {
        const int n = 4 + rng.below(round < 40 ? 60 : round < 80 ? 400 : 1500);
        // Plain stars, and stars on a coarse lattice whose corners crowd a few cells.
        const double step = round % 3 == 0 ? 0.0 : round % 3 == 1 ? 5.0 : 17.0;
        const Ring ring = starRing(rng, n, step, [&](double) { return rng.between(30, 100); });
        if (ring.size() < 4) {
            continue;
        }
        gm_ears::EarWork work(ring, 1e-4, false);
        if (!work.makeClear(1e-5)) {
            // A lattice star may touch itself; only clear rings are looked up by their corners.
            continue;
        }
        ++rings;
        for (int q = 0; q < 40; ++q) {
            // Boxes from a point to a whole quadrant: small ones, long ones along either axis and
            // large ones, whose rows hold long runs of corners.
            const double cx = rng.between(-110, 110), cy = rng.between(-110, 110);
            const double w = q % 4 == 0 || q % 4 == 3 ? rng.between(0, 120) : rng.between(0, 25);
            const double h = q % 4 == 1 || q % 4 == 3 ? rng.between(0, 120) : rng.between(0, 25);
            const gm_ears::Region box{{{cx, cy, 0}, {cx + w, cy, 0}, {cx + w, cy + h, 0}, {cx, cy + h, 0}}, 4, true};
            work.lookUp(box, true);
            const std::vector<int> expected = edgesByScan(ring, box);
            const gm_ears::Numbers found = work.nearEdges();
            std::vector<int> got(found.begin(), found.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << "ring " << round << " of " << ring.size() << " corners, box " << q;
            EXPECT_EQ(work.nearRemoved().begin(), work.nearRemoved().end()) << "no corner is cut off yet";
            ++boxes;
            crowded += expected.size() > 16;
        }
    }
    // The rounds must have tried what they are for (about half of what these seeds give).
    EXPECT_GT(rings, 40);
    EXPECT_GT(boxes, 1500);
    EXPECT_GT(crowded, 120) << rings << " rings, " << boxes << " boxes";
}

double distanceToSegment(const gm_point& v, const gm_point& a, const gm_point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((v.x - a.x) * dx + (v.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - v.x, a.y + t * dy - v.y);
}

double turn(const gm_point& a, const gm_point& b, const gm_point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// How near the ring comes to itself, by every pair: the least distance of a corner from an edge it
// does not end, or 0 when two edges that do not follow each other cross.
double selfDistance(const Ring& ring)
{
    const size_t n = ring.size();
    double least = HUGE_VAL;
    for (size_t i = 0; i < n; ++i) {
        const size_t i1 = (i + 1) % n;
        const gm_point &a = ring[i], &b = ring[i1];
        for (size_t j = 0; j < n; ++j) {
            const size_t j1 = (j + 1) % n;
            if (j == i || j == i1) {
                continue;
            }
            least = std::min(least, distanceToSegment(ring[j], a, b));
            const gm_point &c = ring[j], &d = ring[j1];
            if (j1 != i && turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0) {
                return 0;
            }
        }
    }
    return least;
}

TEST(GmEarWork, ClearRingsAreTheOnesThatKeepTheirDistanceFromThemselves)
{
    Lcg rng(20261215);
    constexpr double kClearance = 1e-3;
    int clear = 0, near = 0, wound = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 4 + rng.below(round % 4 == 3 ? 600 : 60);
        const double cx = rng.between(-50, 50), cy = rng.between(-50, 50);
        // Stars seen whole from their centre but not from the mean of their corners, convex rings,
        // stars with two corners next to each other, and stars that wind twice.
        const int kind = round % 4;
        Ring ring = starRing(rng, n, 0.0, [&](double) { return kind == 1 ? 80.0 : rng.between(30, 100); });
        for (gm_point& p : ring) {
            p.x += cx;
            p.y += cy;
        }
        if (ring.size() < 5) {
            continue;
        }
        if (kind == 2) {
            // A corner next to corner 3, a little inside or outside the clearance of it and so of
            // the edge that starts there, and still in the order of the angles.
            const gm_point& a = ring[3];
            const double r = std::hypot(a.x - cx, a.y - cy), angle = std::atan2(a.y - cy, a.x - cx);
            const double turnBy = kClearance * (round % 8 < 4 ? 0.5 : 1.5) / r;
            ring.insert(ring.begin() + 4, {cx + r * std::cos(angle + turnBy), cy + r * std::sin(angle + turnBy), 0});
        }
        if (kind == 3) {
            const Ring once = ring;
            ring.insert(ring.end(), once.begin(), once.end());
            for (size_t i = once.size(); i < ring.size(); ++i) {
                ring[i].x = cx + (ring[i].x - cx) * 0.9;
                ring[i].y = cy + (ring[i].y - cy) * 0.9;
            }
        }
        if (round % 2 == 1) {
            std::reverse(ring.begin(), ring.end());
        }
        const double least = selfDistance(ring);
        if (least > 0.9 * kClearance && least < 1.1 * kClearance) {
            continue;
        }
        gm_ears::EarWork work(ring, 2 * kClearance, false);
        EXPECT_EQ(work.makeClear(kClearance), least > kClearance)
            << "round " << round << ", " << ring.size() << " corners, least distance " << least;
        clear += least > kClearance;
        near += kind == 2 && least > 0 && least <= kClearance;
        wound += kind == 3 && least == 0;
    }
    EXPECT_GT(clear, 150);
    EXPECT_GT(near, 20);
    EXPECT_GT(wound, 60);
}


// Whether q lies strictly inside the triangle t, by the signs of its turns.
bool strictlyInside(const gm_point& q, const gm_point* t)
{
    const double s0 = turn(t[0], t[1], q), s1 = turn(t[1], t[2], q), s2 = turn(t[2], t[0], q);
    return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
}

bool segmentsCross(const gm_point& a, const gm_point& b, const gm_point& c, const gm_point& d)
{
    const double t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    return ((t1 <= 0 && t2 >= 0) || (t1 >= 0 && t2 <= 0)) && ((t3 <= 0 && t4 >= 0) || (t3 >= 0 && t4 <= 0));
}

// The distance of segment p-q from the closed triangle t: 0 where they meet, else the least distance
// between the segment and a side, which two segments that do not meet take at an end of one.
double distanceToTriangle(const gm_point& p, const gm_point& q, const gm_point* t)
{
    if (strictlyInside(p, t) || strictlyInside(q, t)) {
        return 0;
    }
    double least = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        const gm_point &a = t[i], &b = t[(i + 1) % 3];
        if (segmentsCross(p, q, a, b)) {
            return 0;
        }
        least = std::min({least, distanceToSegment(p, a, b), distanceToSegment(q, a, b), distanceToSegment(a, p, q),
                          distanceToSegment(b, p, q)});
    }
    return least;
}

// An ear test that takes every convex corner whose cut keeps the ring seen whole from its inner
// point, and holds what EarWork::seenAfterCut promises against a scan of every corner and edge: no
// corner but the ear's own and no edge away from them within the clearance of the triangle, no
// corner cut off strictly inside it, and neither edge from the corners next to the ear near the
// ear's far corner (what lets the triangulation skip its tests of those corners).
struct SeenOracle {
    gm_ears::EarWork& work;
    double clearance, way;
    int checked = 0, faults = 0;
    std::vector<bool> gone;
    std::string first;

    int levels() const { return 1; }
    int level(int t) const
    {
        const double cr = turn(work.at(work.prev(t)), work.at(t), work.at(work.next(t)));
        return cr * way > 0 ? 0 : gm_ears::kNoLevel;
    }
    gm_ears::Region region(int t) const { return work.nearTriangleOf(t); }
    gm_ears::Outcome rest(int t)
    {
        if (!work.seenAfterCut(t)) {
            return gm_ears::Outcome::No;
        }
        ++checked;
        const int a = work.prev(t), c = work.next(t);
        const gm_point tri[3] = {work.at(a), work.at(t), work.at(c)};
        const double least = clearance * (1 - 1e-9);
        auto fault = [&](const std::string& what, int k) {
            if (faults++ == 0) {
                first = what + " " + std::to_string(k) + " at the ear of " + std::to_string(t);
            }
        };
        // The edges from the corners next to the ear keep clear of the ear's far corner.
        if (distanceToSegment(tri[2], work.at(work.prev(a)), tri[0]) <= least) {
            fault("c near the edge to a from", work.prev(a));
        }
        if (distanceToSegment(tri[0], tri[2], work.at(work.next(c))) <= least) {
            fault("a near the edge from c to", work.next(c));
        }
        for (int k = 0; k < work.size(); ++k) {
            const bool ear = k == a || k == t || k == c;
            if (gone[static_cast<size_t>(k)]) {
                if (strictlyInside(work.at(k), tri)) {
                    fault("a corner cut off inside", k);
                }
                continue;
            }
            if (!ear && distanceToTriangle(work.at(k), work.at(k), tri) <= least) {
                fault("a corner near", k);
            }
            const int j = work.prev(k);
            if (!ear && j != a && j != t && j != c && distanceToTriangle(work.at(j), work.at(k), tri) <= least) {
                fault("an edge near, ending at", k);
            }
        }
        return gm_ears::Outcome::Ear;
    }
};

TEST(GmEarWork, ACutThatKeepsTheRingSeenWholeLeavesNothingNearTheEar)
{
    Lcg rng(20261216);
    constexpr double kClearance = 1e-3;
    int seen = 0, checked = 0, ears = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 4 + rng.below(round % 5 == 4 ? 300 : 100);
        // Stars of random radii, convex rings (nearly straight corners), spiky stars, and stars with
        // corners put within a few clearances of an edge or of another corner.
        const int kind = round % 5;
        Ring ring = starRing(rng, n, 0.0, [&](double a) {
            if (kind == 1) {
                return 80.0;
            }
            if (kind == 2) {
                // Spikes out of a small core, whose diagonals pass within a few clearances of it.
                return std::fmod(a * 40, 2.0) < 1 ? kClearance * rng.between(1, 8) : 100.0;
            }
            return rng.between(30, 100);
        });
        if (ring.size() < 5) {
            continue;
        }
        if (kind >= 3) {
            for (int i = 0; i < 6; ++i) {
                const size_t at = 1 + static_cast<size_t>(rng.below(static_cast<int>(ring.size()) - 2));
                const gm_point &p = ring[at - 1], &q = ring[at];
                const double f = kind == 3 ? 0.5 : 0.999, off = kClearance * rng.between(-3, 3);
                const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
                ring.insert(ring.begin() + static_cast<long>(at),
                            {p.x + f * dx - off * dy / len, p.y + f * dy + off * dx / len, 0});
            }
        }
        if (round % 2 == 1) {
            std::reverse(ring.begin(), ring.end());
        }
        double twiceArea = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const gm_point &p = ring[i], &q = ring[(i + 1) % ring.size()];
            twiceArea += p.x * q.y - p.y * q.x;
        }
        gm_ears::EarWork work(ring, 2 * kClearance, false);
        if (!work.makeClear(kClearance)) {
            continue;
        }
        SeenOracle oracle{work, kClearance, twiceArea > 0 ? 1.0 : -1.0};
        oracle.gone.assign(ring.size(), false);
        ++seen;
        work.cutEars(oracle, [&](int, int b, int) {
            oracle.gone[static_cast<size_t>(b)] = true;
            ++ears;
            return true;
        });
        EXPECT_EQ(oracle.faults, 0) << "round " << round << ", " << ring.size() << " corners: " << oracle.first;
        checked += oracle.checked;
    }
    // The rounds must have tried what they are for (about half of what these seeds give).
    EXPECT_GT(seen, 100);
    EXPECT_GT(checked, 5000) << seen << " rings, " << ears << " ears";
}

} // namespace
