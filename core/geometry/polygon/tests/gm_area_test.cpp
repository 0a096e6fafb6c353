// The polygon-area engine case by case: contours and their cleaning, the point test, crossings,
// the named cases of the booleans and of the list union, make-simple, refused input, and what a
// failed allocation leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/classes/gm_area_convert.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/tests/gm_area_test_util.h"

using namespace areatest;

namespace {

// A contour owned by a test.
struct TestContour {
    gm_area_contour c{};
    TestContour() = default;
    explicit TestContour(const Ring& r, uint32_t firstId = 1, bool clean = false)
    {
        uint32_t ids = firstId;
        const CGmPointArray p = pointsOf(r);
        gm_area_contour_from_points(&c, &p, &ids, clean);
    }
    TestContour(const TestContour&) = delete;
    TestContour& operator=(const TestContour&) = delete;
    ~TestContour() { gm_area_contour_reset(&c); }
    Ring ring() const
    {
        Ring r;
        for (int i = 0; i < c.count; ++i) {
            r.push_back({c.vertices[i].x, c.vertices[i].y, c.vertices[i].z});
        }
        return r;
    }
};

struct TestRegions {
    gm_area_region_list l{};
    TestRegions() = default;
    TestRegions(const TestRegions&) = delete;
    TestRegions& operator=(const TestRegions&) = delete;
    ~TestRegions() { gm_area_region_list_reset(&l); }
};

double ringArea(const gm_area_contour& c)
{
    Ring r;
    for (int i = 0; i < c.count; ++i) {
        r.push_back({c.vertices[i].x, c.vertices[i].y, 0});
    }
    return signedArea(r);
}

// The area of a region list: outlines less holes (signed, so orientations count).
double regionsArea(const gm_area_region_list& l)
{
    double sum = 0;
    for (int i = 0; i < l.count; ++i) {
        sum += std::fabs(ringArea(l.items[i]->outline));
        for (int h = 0; h < l.items[i]->holes.count; ++h) {
            sum -= std::fabs(ringArea(*l.items[i]->holes.items[h]));
        }
    }
    return sum;
}

// Whether the ring runs through the same corners as want, starting anywhere, in the same direction.
bool sameCorners(const Ring& got, const Ring& want)
{
    if (got.size() != want.size()) {
        return false;
    }
    for (size_t start = 0; start < got.size(); ++start) {
        bool all = true;
        for (size_t i = 0; i < want.size() && all; ++i) {
            const gm_point &g = got[(start + i) % got.size()], &w = want[i];
            all = std::fabs(g.x - w.x) < 1e-9 && std::fabs(g.y - w.y) < 1e-9;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

Ring reversed(Ring r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(GmArea, CleaningDropsRepeatsClosingPointsAndStraightCorners)
{
    // A square given closed, with a repeated corner, a corner on the bottom edge and a point
    // within the tolerance of the first.
    const Ring r{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}, {4e-6, 0, 0}};
    TestContour c(r, 1, true);
    EXPECT_TRUE(sameCorners(c.ring(), square(0, 0, 2)));
    EXPECT_EQ(c.c.vertices[0].id, 1u) << "the ids of the points taken stay";

    uint32_t ids = 1;
    gm_area_contour two{};
    const CGmPointArray twoPoints = pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(gm_area_contour_from_points(&two, &twoPoints, &ids, true), GM_AREA_DEGENERATE);
    EXPECT_LT(two.count, 3);
    gm_area_contour_reset(&two);
}

namespace {

// The ids a contour keeps when its straight corners are found by the on-segment test alone, vertex by
// vertex in the order of the contour: what removing them must leave.
std::vector<uint32_t> idsLeftByTheSegmentTest(Ring r, std::vector<uint32_t> ids, bool doublingBack)
{
    for (size_t i = 0; i < r.size() && r.size() >= 3;) {
        const size_t j = (i + 1) % r.size(), k = (j + 1) % r.size();
        if (gm_lineseg_p_position_xy(&r[i], &r[k], &r[j]) != 0) {
            r.erase(r.begin() + static_cast<long>(j));
            ids.erase(ids.begin() + static_cast<long>(j));
            continue;
        }
        if (doublingBack && gm_lineseg_p_position_xy(&r[i], &r[j], &r[k]) != 0) {
            r.erase(r.begin() + static_cast<long>(k));
            ids.erase(ids.begin() + static_cast<long>(k));
            if (k < i) {
                --i;
            }
            continue;
        }
        ++i;
    }
    return ids;
}

// The module's tolerances for one test, given back after it.
struct TolerancesFor {
    gm_tolerances saved{};
    explicit TolerancesFor(double point)
    {
        gm_tolerances_get(&saved);
        gm_tolerances t = saved;
        t.point = point;
        gm_tolerances_set(&t);
    }
    TolerancesFor(const TolerancesFor&) = delete;
    TolerancesFor& operator=(const TolerancesFor&) = delete;
    ~TolerancesFor() { gm_tolerances_set(&saved); }
};

} // namespace

TEST(GmArea, StraightCornersGoWhereTheSegmentTestFindsThemAtAnyToleranceAndScale)
{
    // Contours of six corners at scales from 1e-3 to 1e6, some corners moved next to the line through
    // their neighbours or next to one of them, at distances around the tolerance, around 1e-5 (the
    // plan distance that counts as none), and along directions near an axis.
    std::mt19937_64 random(115);
    std::uniform_real_distribution<double> unit(-1, 1);
    int removedNearTheLine = 0, keptNearTheLine = 0, removedAtAnEndBelowTheCutOff = 0;
    for (const double tolerance : {1e-9, 1e-5, 1e-3}) {
        const TolerancesFor tolerances(tolerance);
        const double near = std::max(tolerance, 1e-5);
        for (int round = 0; round < 4000; ++round) {
            const double scale = std::pow(10.0, static_cast<int>(random() % 10) - 3);
            Ring r;
            for (int k = 0; k < 6; ++k) {
                const double angle = (k + 0.3 * unit(random)) * 3.14159265358979 / 3;
                r.push_back({scale * std::cos(angle), scale * std::sin(angle), 0});
            }
            for (int k = 1; k < 6; k += 2) {
                const gm_point& a = r[static_cast<size_t>(k - 1)];
                gm_point& b = r[static_cast<size_t>((k + 1) % 6)];
                const double along = random() % 4 == 0 ? unit(random) * 1.4 : 0.5 + 0.5 * unit(random);
                const double off = near * (random() % 2 == 0 ? 3 * unit(random) : unit(random));
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                gm_point p{a.x + along * (b.x - a.x) - off * (b.y - a.y) / len,
                           a.y + along * (b.y - a.y) + off * (b.x - a.x) / len, 0};
                if (k < 5 && random() % 3 == 0) {
                    // The neighbours within 1.4e-6 rad of an axis, where the test measures off the axis
                    // instead of the line, and the corner next to the axis.
                    const double slope = 1.4e-6 * unit(random), side = 0.5 * near * unit(random);
                    if (random() % 2 == 0) {
                        b = {a.x + len, a.y + len * slope, 0};
                        p = {a.x + along * len, a.y + side, 0};
                    } else {
                        b = {a.x + len * slope, a.y - len, 0};
                        p = {a.x + side, a.y - along * len, 0};
                    }
                }
                if (random() % 5 == 0) {
                    p = {a.x + 1.2 * near * unit(random), a.y + 1.2 * near * unit(random), 0};
                }
                r[static_cast<size_t>(k)] = p;
                const int on = gm_lineseg_p_position_xy(&a, &b, &p);
                removedNearTheLine += on != 0;
                keptNearTheLine += on == 0;
                removedAtAnEndBelowTheCutOff +=
                    on == 2 && tolerance < 1e-5 && std::hypot(p.x - a.x, p.y - a.y) > tolerance;
            }
            std::vector<uint32_t> ids;
            for (uint32_t id = 1; id <= 6; ++id) {
                ids.push_back(id);
            }
            for (const bool doublingBack : {false, true}) {
                TestContour c(r);
                gm_area_contour_remove_dummies(&c.c, doublingBack);
                std::vector<uint32_t> left;
                for (int k = 0; k < c.c.count; ++k) {
                    left.push_back(c.c.vertices[k].id);
                }
                ASSERT_EQ(left, idsLeftByTheSegmentTest(r, ids, doublingBack))
                    << "tolerance " << tolerance << ", scale " << scale << ", round " << round;
            }
        }
    }
    // The cases reach both sides of the test, and the ends below the cut-off.
    EXPECT_GT(removedNearTheLine, 2000);
    EXPECT_GT(keptNearTheLine, 2000);
    EXPECT_GT(removedAtAnEndBelowTheCutOff, 100);
}

TEST(GmArea, AnEdgeIsCountedEachTimeAContourRunsAlongItEitherWay)
{
    // Contours of 0 to 7 vertices whose ids repeat (from four), every pair of ids asked for, the two
    // of a pair alike too: the count is that of the edges from each vertex to the next, taken both ways.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        gm_area_contour c{};
        const int n = static_cast<int>(random() % 8);
        for (int k = 0; k < n; ++k) {
            const gm_point p{static_cast<double>(k), 0, 0};
            ASSERT_TRUE(gm_area_contour_append_vertex(&c, &p, 1 + random() % 4, GM_AREA_OUTSIDE));
        }
        for (uint32_t a = 1; a <= 4; ++a) {
            for (uint32_t b = 1; b <= 4; ++b) {
                int want = 0;
                for (int k = 0; k < n; ++k) {
                    const uint32_t u = c.vertices[k].id, w = c.vertices[(k + 1) % n].id;
                    want += (u == a && w == b) || (u == b && w == a);
                }
                EXPECT_EQ(gm_area_contour_count_edge(&c, a, b), want)
                    << "round " << round << ", ids " << a << ", " << b;
            }
        }
        gm_area_contour_reset(&c);
    }
}

TEST(GmArea, CoincidingCornersShareAnIdentity)
{
    // The outline runs through (1, 1) twice: the first visit takes the second's id.
    const Ring r{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}};
    TestContour c(r, 10, true);
    ASSERT_EQ(c.c.count, 6);
    EXPECT_EQ(c.c.vertices[2].id, c.c.vertices[5].id);
    EXPECT_EQ(c.c.vertices[5].id, 15u);
    EXPECT_TRUE(c.c.selfTouching);
}

TEST(GmArea, PointInContour)
{
    TestContour sq(square(0, 0, 2));
    struct Case {
        gm_point p;
        bool fine;
        int want;
        const char* what;
    } cases[] = {
        {{1, 1, 0}, false, GM_AREA_INSIDE, "the centre"},
        {{1, 0, 0}, false, GM_AREA_ON, "on an edge"},
        {{1, 5e-6, 0}, false, GM_AREA_ON, "within the tolerance of an edge"},
        {{1, -1e-3, 0}, false, GM_AREA_OUTSIDE, "just outside"},
        {{3, 1, 0}, false, GM_AREA_OUTSIDE, "beside it"},
        {{2, 2, 0}, false, GM_AREA_ON, "at a corner"},
        {{2 + 5e-10, 2, 0}, true, GM_AREA_ON, "fine: within 1e-9 of a corner"},
        {{2 + 1e-8, 2, 0}, true, GM_AREA_OUTSIDE, "fine: 1e-8 beside a corner"},
        {{1, 1, 0}, true, GM_AREA_INSIDE, "fine: the centre"},
        {{3, 1, 0}, true, GM_AREA_OUTSIDE, "fine: beside it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_area_contour_point_inside(&sq.c, &c.p, c.fine), c.want) << c.what;
    }
    TestContour line(Ring{{0, 0, 0}, {1, 0, 0}});
    const gm_point p{0.5, 0, 0};
    EXPECT_EQ(gm_area_contour_point_inside(&line.c, &p, false), GM_AREA_OUTSIDE) << "no contour below 3 vertices";
}

// The winding number of the ring about p from the angles its edges are seen under.
static int windingNumber(const Ring& r, const gm_point& p)
{
    long double sum = 0;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        const long double ux = r[j].x - p.x, uy = r[j].y - p.y, vx = r[i].x - p.x, vy = r[i].y - p.y;
        sum += std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    }
    return static_cast<int>(std::lround(sum / (2 * 3.14159265358979323846L)));
}

TEST(GmArea, FinePointTestFollowsTheWindingNumberAndTheSlitRule)
{
    // A pentagram (its centre wound twice) and a square with a slit running out of its top edge
    // and back, the slit's ends sharing ids as cleaning makes them.
    Ring star;
    for (int k = 0; k < 5; ++k) {
        const double a = 3.14159265358979323846 * (0.5 + 0.8 * k);
        star.push_back({5 * std::cos(a), 5 * std::sin(a), 0});
    }
    TestContour pentagram(star);
    const Ring slitRing{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 6, 0}, {2, 4, 0}, {0, 4, 0}};
    TestContour slit;
    const uint32_t slitIds[] = {1, 2, 3, 4, 5, 4, 6};
    for (size_t k = 0; k < slitRing.size(); ++k) {
        ASSERT_TRUE(gm_area_contour_append_vertex(&slit.c, &slitRing[k], slitIds[k], GM_AREA_OUTSIDE));
    }
    slit.c.selfTouching = 1;
    // Away from the corners, and not on an edge, the fine test tells whether the contour winds
    // round the point at all: on a grid and beside the middles of the edges at several distances.
    const Ring* rings[] = {&star, &slitRing};
    for (const Ring* r : rings) {
        const TestContour c(*r);
        std::vector<gm_point> points;
        for (double x = -6; x <= 6; x += 0.37) {
            for (double y = -6; y <= 7; y += 0.41) {
                points.push_back({x, y, 0});
            }
        }
        for (size_t i = 0, j = r->size() - 1; i < r->size(); j = i++) {
            const gm_point &a = (*r)[j], &b = (*r)[i];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            for (double off : {-0.3, -1e-3, -1e-5, -1e-7, 1e-7, 1e-5, 1e-3, 0.3}) {
                points.push_back({(a.x + b.x) / 2 - off * (b.y - a.y) / len, (a.y + b.y) / 2 + off * (b.x - a.x) / len, 0});
            }
        }
        for (const gm_point& p : points) {
            if (gm_area_contour_point_inside(&c.c, &p, false) == GM_AREA_ON && std::fabs(p.x - 2) > 1e-3) {
                continue; // on the border away from the slit: what the coarse test answers is not asked here
            }
            // On the slit, or so near it that the slit is seen under more than 179.9 degrees.
            const bool onSlit = r == &slitRing && std::fabs(p.x - 2) < 1e-4 && p.y > 4 && p.y < 6;
            const int want = onSlit || windingNumber(*r, p) != 0 ? GM_AREA_INSIDE : GM_AREA_OUTSIDE;
            EXPECT_EQ(gm_area_contour_point_inside(r == &star ? &pentagram.c : &slit.c, &p, true), want)
                << "at " << p.x << ", " << p.y;
        }
    }
    // On the slit the fine test counts the point inside, though the contour does not wind round
    // it; beside the slit, outside the square, it is outside.
    const gm_point onSlit{2, 5, 0}, besideSlit{2.5, 5, 0};
    EXPECT_EQ(windingNumber(slitRing, onSlit), 0);
    EXPECT_EQ(gm_area_contour_point_inside(&slit.c, &onSlit, true), GM_AREA_INSIDE);
    EXPECT_EQ(gm_area_contour_point_inside(&slit.c, &besideSlit, true), GM_AREA_OUTSIDE);
    const gm_point centre{0, 0, 0};
    EXPECT_EQ(windingNumber(star, centre), 2);
    EXPECT_EQ(gm_area_contour_point_inside(&pentagram.c, &centre, true), GM_AREA_INSIDE);
}

TEST(GmArea, OrientationIsCachedAndFollowsReversal)
{
    TestContour sq(square(0, 0, 1));
    EXPECT_EQ(gm_area_contour_orientation(&sq.c), -1) << "counter-clockwise";
    gm_area_contour_reverse(&sq.c);
    EXPECT_EQ(sq.c.orientation, 1);
    EXPECT_EQ(gm_area_contour_orientation(&sq.c), 1);
    gm_area_contour_orient(&sq.c, -1);
    EXPECT_TRUE(sameCorners(sq.ring(), square(0, 0, 1)));
}

TEST(GmArea, CrossingsGoIntoBothContoursAndReuseCornerIdentities)
{
    // B's corner (2, 1) lies within the tolerance of A's edge x = 2: the crossing there takes that
    // corner's id; the crossing on A's top edge is new.
    TestContour a(square(0, 0, 2), 1), b(Ring{{1, 1, 0}, {2 + 4e-6, 1, 0}, {2 + 4e-6, 3, 0}, {1, 3, 0}}, 100);
    uint32_t ids = 1000;
    ASSERT_TRUE(gm_area_insert_crossings(&a.c, &b.c, &ids));
    bool reused = false, fresh = false;
    for (int i = 0; i < a.c.count; ++i) {
        reused = reused || a.c.vertices[i].id == 101;
        fresh = fresh || a.c.vertices[i].id >= 1000;
    }
    EXPECT_TRUE(reused) << "the crossing at B's corner carries B's id into A";
    EXPECT_TRUE(fresh) << "the crossing on A's top edge got a new id";
    EXPECT_EQ(ids, 1001u) << "one new id";
    EXPECT_TRUE(gm_area_contour_has_vertex(&b.c, 1000));
}

TEST(GmArea, ListsReadTheSharedEmptyEntryOutOfRange)
{
    gm_area_contour_list l{};
    TestContour sq(square(0, 0, 1));
    ASSERT_TRUE(gm_area_contour_list_append(&l, &sq.c));
    EXPECT_EQ(gm_area_contour_list_at(&l, 0)->count, 4);
    EXPECT_EQ(gm_area_contour_list_at(&l, 1), gm_area_empty_contour());
    EXPECT_EQ(gm_area_contour_list_at(&l, -1)->count, 0);
    EXPECT_FALSE(gm_area_contour_list_remove_at(&l, 3));
    EXPECT_TRUE(gm_area_contour_list_remove_at(&l, 0));
    EXPECT_EQ(l.count, 0);
    gm_area_contour_list_reset(&l);
    gm_area_region_list rl{};
    EXPECT_EQ(gm_area_region_list_at(&rl, 0), gm_area_empty_region());
}

TEST(GmArea, BooleansOfNamedCases)
{
    const Ring unit = square(0, 0, 1), right = square(1, 0, 1), corner = square(1, 1, 1);
    const Ring big = square(0, 0, 4), small = square(1, 1, 1), overlap = square(0.5, 0.5, 1);
    struct Case {
        const char* what;
        Ring a, b;
        int op, flags;
        int regions;
        double area;
    } cases[] = {
        {"side by side: union", unit, right, GM_AREA_UNION, 0, 1, 2},
        {"side by side: intersection", unit, right, GM_AREA_INTERSECTION, 0, 0, 0},
        {"touching at a corner: union", unit, corner, GM_AREA_UNION, 0, 2, 2},
        {"touching at a corner: intersection", unit, corner, GM_AREA_INTERSECTION, 0, 0, 0},
        {"one inside the other: union", big, small, GM_AREA_UNION, 0, 1, 16},
        {"one inside the other: larger minus smaller", big, small, GM_AREA_DIFFERENCE, 0, 1, 15},
        {"one inside the other: smaller minus larger", small, big, GM_AREA_DIFFERENCE, 0, 0, 0},
        {"overlapping corners: intersection", unit, overlap, GM_AREA_INTERSECTION, 0, 1, 0.25},
        {"overlapping corners: union", unit, overlap, GM_AREA_UNION, 0, 1, 1.75},
        {"overlapping corners: difference", unit, overlap, GM_AREA_DIFFERENCE, 0, 1, 0.75},
        {"identical: union", unit, unit, GM_AREA_UNION, 0, 1, 1},
        {"identical: intersection", unit, unit, GM_AREA_INTERSECTION, 0, 1, 1},
        {"identical: difference", unit, unit, GM_AREA_DIFFERENCE, 0, 0, 0},
        {"identical, one clockwise: union", unit, reversed(unit), GM_AREA_UNION, 0, 1, 1},
        {"apart: union", unit, square(5, 5, 1), GM_AREA_UNION, 0, 2, 2},
        {"apart: difference", unit, square(5, 5, 1), GM_AREA_DIFFERENCE, 0, 1, 1},
        {"apart, only interacting: union", unit, square(5, 5, 1), GM_AREA_UNION, GM_AREA_INTERACTING, 0, 0},
        {"apart, only interacting: difference", unit, square(5, 5, 1), GM_AREA_DIFFERENCE, GM_AREA_INTERACTING, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestContour a(c.a, 1), b(c.b, 100);
        TestRegions r;
        uint32_t ids = 1000;
        ASSERT_EQ(gm_area_boolean(&r.l, &a.c, &b.c, c.op, c.flags, &ids, GM_AREA_CCW_OUTLINES), GM_AREA_DONE);
        EXPECT_EQ(r.l.count, c.regions);
        EXPECT_NEAR(regionsArea(r.l), c.area, 1e-9);
        for (int i = 0; i < r.l.count; ++i) {
            EXPECT_GT(ringArea(r.l.items[i]->outline), 0) << "outlines run counter-clockwise";
            for (int h = 0; h < r.l.items[i]->holes.count; ++h) {
                EXPECT_LT(ringArea(*r.l.items[i]->holes.items[h]), 0) << "holes run clockwise";
            }
        }
    }
}

TEST(GmArea, SharedEdgeLeavesOneRectangleOfFourCorners)
{
    TestContour a(square(0, 0, 1), 1), b(square(1, 0, 1), 100);
    TestRegions r;
    uint32_t ids = 1000;
    ASSERT_EQ(gm_area_boolean(&r.l, &a.c, &b.c, GM_AREA_UNION, 0, &ids, GM_AREA_CCW_OUTLINES), GM_AREA_DONE);
    ASSERT_EQ(r.l.count, 1);
    Ring got;
    for (int i = 0; i < r.l.items[0]->outline.count; ++i) {
        got.push_back({r.l.items[0]->outline.vertices[i].x, r.l.items[0]->outline.vertices[i].y, 0});
    }
    EXPECT_TRUE(sameCorners(got, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}));
}

TEST(GmArea, DifferenceOfNestedSquaresHasTheSmallerAsClockwiseHole)
{
    TestContour big(square(0, 0, 4), 1), small(square(1, 1, 1), 100);
    TestRegions r;
    uint32_t ids = 1000;
    ASSERT_EQ(gm_area_boolean(&r.l, &big.c, &small.c, GM_AREA_DIFFERENCE, 0, &ids, GM_AREA_CCW_OUTLINES), GM_AREA_DONE);
    ASSERT_EQ(r.l.count, 1);
    ASSERT_EQ(r.l.items[0]->holes.count, 1);
    const gm_area_contour& hole = *r.l.items[0]->holes.items[0];
    Ring got;
    for (int i = 0; i < hole.count; ++i) {
        got.push_back({hole.vertices[i].x, hole.vertices[i].y, 0});
    }
    EXPECT_TRUE(sameCorners(got, reversed(square(1, 1, 1))));
}

TEST(GmArea, IntersectionOfOverlappingCornersRunsCounterClockwiseWithNewCrossingIds)
{
    TestContour a(square(0, 0, 1), 1), b(square(0.5, 0.5, 1), 100);
    TestRegions r;
    uint32_t ids = 1000;
    ASSERT_EQ(gm_area_boolean(&r.l, &a.c, &b.c, GM_AREA_INTERSECTION, 0, &ids, GM_AREA_CCW_OUTLINES), GM_AREA_DONE);
    ASSERT_EQ(r.l.count, 1);
    const gm_area_contour& o = r.l.items[0]->outline;
    Ring got;
    int fresh = 0;
    for (int i = 0; i < o.count; ++i) {
        got.push_back({o.vertices[i].x, o.vertices[i].y, 0});
        fresh += o.vertices[i].id >= 1000;
    }
    EXPECT_TRUE(sameCorners(got, square(0.5, 0.5, 0.5)));
    EXPECT_EQ(fresh, 2) << "the two crossings";
    EXPECT_EQ(ids, 1002u);
}

TEST(GmArea, ListUnionMergesAChainOfSquares)
{
    // The first and the third square do not overlap; the passes go on until nothing merges.
    CGmPolyAreaArray list, r;
    list.addBorderArea(pointsOf(square(0, 0, 2)));
    list.addBorderArea(pointsOf(square(3, 0, 2)));
    list.addBorderArea(pointsOf(square(1.5, 0.5, 2)));
    ASSERT_EQ(r.unionOf(list, 0), CGmPolyAreaArray::ok);
    ASSERT_EQ(r.length(), 1);
    EXPECT_NEAR(r.areaXy(), 4 + 4 + 4 - 0.75 - 0.75, 1e-9);
    EXPECT_TRUE(validAreas(r));
}

TEST(GmArea, ListUnionKeepsAnIslandInAHoleApartAndFirst)
{
    CGmPolyAreaArray list, r;
    list.append(areaOf(square(0, 0, 10), {reversed(square(2, 2, 6))}));
    list.addBorderArea(pointsOf(square(4, 4, 2)));
    ASSERT_EQ(r.unionOf(list, 0), CGmPolyAreaArray::ok);
    ASSERT_EQ(r.length(), 2);
    EXPECT_NEAR(r[0].areaXy(), 4, 1e-9) << "the island comes first";
    EXPECT_EQ(r[1].holes().length(), 1) << "the larger area keeps its hole";
    EXPECT_NEAR(r[1].areaXy(), 64, 1e-9);
    EXPECT_TRUE(validAreas(r));
}

TEST(GmArea, ListUnionOfAWedgeIntoAnAreaWithAHole)
{
    // A wedge from inside a square with a hole out across its right side. With its tip on a corner of
    // the hole, the wedge's outline shares that corner with the hole, which stays, touched at one
    // point; with its tip on the hole's top side, the wedge takes a sliver of 1/8 off the hole.
    // Areas by hand: the square less its hole 96, and what the wedge adds.
    struct Case {
        double tipX;
        double outside;
    };
    const Case cases[] = {{4, 44 - 0.5 * 6 * 8 * 6 / 11}, {5, 40 - 0.5 * 5 * 8 * 5 / 10}, {3, 48 - 0.5 * 7 * 8 * 7 / 12 + 0.125}};
    for (const Case& c : cases) {
        CGmPolyAreaArray list, r;
        list.append(areaOf(square(0, 0, 10), {reversed(square(2, 2, 2))}));
        list.addBorderArea(pointsOf(Ring{{c.tipX, 4, 0}, {15, 1, 0}, {15, 9, 0}}));
        ASSERT_EQ(r.unionOf(list, 0), CGmPolyAreaArray::ok) << c.tipX;
        ASSERT_EQ(r.length(), 1) << c.tipX;
        EXPECT_EQ(r[0].holes().length(), 1) << c.tipX;
        EXPECT_NEAR(r.areaXy(), 96 + c.outside, 1e-9) << c.tipX;
        EXPECT_TRUE(validAreas(r)) << c.tipX;
    }
}

// A comb of `teeth` triangular teeth of width w and height t on a w * teeth by h body, running
// counter-clockwise from the origin.
Ring comb(int teeth, double w, double h, double t)
{
    Ring r{{0, 0, 0}, {w * teeth, 0, 0}};
    for (int k = 0; k < teeth; ++k) {
        r.push_back({w * (teeth - k), h, 0});
        r.push_back({w * (teeth - k - 0.5), h + t, 0});
    }
    r.push_back({0, h, 0});
    return r;
}

TEST(GmArea, ListUnionsOnSeveralThreadsAtOnce)
{
    // Four threads unite areas at once, each on working memory of its own: combs of 30 teeth (their
    // working arrays within what an operation keeps at hand) and, every twentieth round, of 2,000 teeth
    // (4,000 corners, beyond it). Each comb: a body of w * teeth x 4 with teeth of w x 0.5 and a
    // 2 x 2 hole, and a bar of 10 x 0.4 half over its body.
    struct Case {
        int teeth;
        double w;
        CGmPolyAreaArray list;
        double area;
    };
    std::vector<Case> cases;
    for (const auto& [teeth, w] : {std::pair<int, double>{30, 1.0}, {2000, 0.01}}) {
        Case c{teeth, w, {}, w * teeth * 4 + teeth * w * 0.5 / 2 - 4 + 10 * 0.4 - 5 * 0.4};
        c.list.append(areaOf(comb(teeth, w, 4, 0.5), {reversed(square(10, 1, 2))}));
        c.list.addBorderArea(pointsOf(Ring{{-5, 0.5, 0}, {5, 0.5, 0}, {5, 0.9, 0}, {-5, 0.9, 0}}));
        cases.push_back(std::move(c));
    }
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int& bad : wrong) {
        threads.emplace_back([&cases, &bad] {
            for (int round = 0; round < 40; ++round) {
                const Case& c = cases[round % 20 == 19 ? 1 : 0];
                CGmPolyAreaArray r;
                // The comb's corners, the bar's two outside it, and where the bar's edges cross x = 0.
                const bool right = r.unionOf(c.list, 0) == CGmPolyAreaArray::ok && r.length() == 1 &&
                                   r[0].holes().length() == 1 && r[0].border().length() == 2 * c.teeth + 3 + 4 &&
                                   std::fabs(r.areaXy() - c.area) < 1e-9;
                bad += right ? 0 : 1;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int bad : wrong) {
        EXPECT_EQ(bad, 0);
    }
}

TEST(GmArea, ChainingAWholeListGivesWhatChainingOneContourAtATimeGives)
{
    // Random lists of edges: closed loops of 3 to 8 corners (convex, counter-clockwise, so each
    // chained loop is an outline as it is) and dead-end runs, in a random order; in some lists two
    // loops share a corner, so that chaining has a choice there. Chaining the whole list must give
    // the outlines, corner for corner, that chaining a copy one contour at a time gives, and leave
    // the list as that leaves its copy.
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<gm_area_vertex> corners;
        corners.reserve(200);
        std::vector<std::pair<int, int>> edges;
        uint32_t id = 1;
        auto corner = [&](double x, double y) {
            corners.push_back({id++, x, y, 0, GM_AREA_OUTSIDE});
            return static_cast<int>(corners.size()) - 1;
        };
        const int loops = 1 + next(4), runs = next(4);
        int shared = -1;
        for (int k = 0; k < loops; ++k) {
            // The first loop starts at (-10, 0); in every third list the second touches it there and
            // runs through that corner too.
            const int n = 3 + next(6);
            const bool touching = k == 1 && round % 3 == 0;
            const double cx = touching ? -20 : 30.0 * k, start = k == 0 ? 3.141592653589793 : 0;
            std::vector<int> at;
            for (int i = 0; i < n; ++i) {
                const double a = start + 2 * 3.141592653589793 * i / n;
                at.push_back(touching && i == 0 ? shared : corner(cx + 10 * std::cos(a), 10 * std::sin(a)));
            }
            shared = k == 0 ? at[0] : shared;
            for (int i = 0; i < n; ++i) {
                edges.push_back({at[static_cast<size_t>(i)], at[static_cast<size_t>((i + 1) % n)]});
            }
        }
        for (int k = 0; k < runs; ++k) {
            int from = corner(5.0 * k, -50);
            for (int i = 0, n = 1 + next(3); i < n; ++i) {
                const int to = corner(5.0 * k + i + 1, -50 - i);
                edges.push_back({from, to});
                from = to;
            }
        }
        for (size_t i = edges.size(); i > 1; --i) {
            std::swap(edges[i - 1], edges[static_cast<size_t>(next(static_cast<int>(i)))]);
        }
        gm_area_edge_list whole{}, oneByOne{};
        for (const auto& [a, b] : edges) {
            ASSERT_TRUE(gm_area_edge_list_append(&whole, &corners[static_cast<size_t>(a)],
                                                 &corners[static_cast<size_t>(b)], 1, GM_AREA_OUTSIDE));
            ASSERT_TRUE(gm_area_edge_list_append(&oneByOne, &corners[static_cast<size_t>(a)],
                                                 &corners[static_cast<size_t>(b)], 1, GM_AREA_OUTSIDE));
        }
        std::vector<std::vector<uint32_t>> want;
        while (oneByOne.count > 1) {
            gm_area_contour c{};
            ASSERT_TRUE(gm_area_edges_to_contour(&oneByOne, &c));
            if (c.count > 2) {
                want.emplace_back();
                for (int i = 0; i < c.count; ++i) {
                    want.back().push_back(c.vertices[i].id);
                }
            }
            gm_area_contour_reset(&c);
        }
        gm_area_region_list regions{};
        ASSERT_EQ(gm_area_edges_to_contours(&whole, GM_AREA_CCW_OUTLINES, &regions), GM_AREA_DONE);
        std::vector<std::vector<uint32_t>> got;
        for (int r = 0; r < regions.count; ++r) {
            const gm_area_contour& o = regions.items[r]->outline;
            got.emplace_back();
            for (int i = 0; i < o.count; ++i) {
                got.back().push_back(o.vertices[i].id);
            }
            EXPECT_EQ(regions.items[r]->holes.count, 0) << "round " << round;
        }
        EXPECT_EQ(got, want) << "round " << round;
        const int left = whole.count, leftOneByOne = oneByOne.count;
        EXPECT_EQ(left, leftOneByOne) << "round " << round;
        EXPECT_EQ(whole.items == nullptr, oneByOne.items == nullptr) << "round " << round;
        if (left == 1 && leftOneByOne == 1) {
            EXPECT_EQ(whole.items[0].start->id, oneByOne.items[0].start->id) << "round " << round;
        }
        gm_area_region_list_reset(&regions);
        gm_area_edge_list_free(&whole);
        gm_area_edge_list_free(&oneByOne);
    }
}

TEST(GmArea, MakeSimpleTurnsSlitsIntoHolesAndLoopsIntoAreas)
{
    struct Case {
        const char* what;
        Ring outline;
        int areas, holes;
        double area;
    } cases[] = {
        // A square whose outline runs in along a slit, round a hole and back out.
        {"slit to a hole",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0},
          {2, 3, 0}, {2, 4, 0}, {0, 4, 0}},
         1, 1, 12},
        {"two triangles pinched at a corner", {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}}, 2, 0, 2},
        // The right loop runs clockwise: it lies outside the other loop, so it is no hole of it but
        // an area of its own.
        {"a figure eight through a corner",
         {{0, 0, 0}, {1, 1, 0}, {2, 2.5, 0}, {2.5, 0, 0}, {1, 1, 0}, {0, 2, 0}},
         2,
         0,
         1 + 0.5 * 3.25},
        {"a plain square", square(0, 0, 3), 1, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGmPolyAreaArray r;
        ASSERT_EQ(r.createFrom(pointsOf(c.outline), 0), CGmPolyAreaArray::ok);
        EXPECT_EQ(r.length(), c.areas);
        int holes = 0;
        for (int i = 0; i < r.length(); ++i) {
            holes += r[i].holes().length();
        }
        EXPECT_EQ(holes, c.holes);
        EXPECT_NEAR(r.areaXy(), c.area, 1e-9);
        EXPECT_TRUE(validAreas(r));
    }
}

TEST(GmArea, DegenerateInputIsRefused)
{
    const Ring good = square(0, 0, 1);
    struct Case {
        const char* what;
        Ring ring;
    } cases[] = {
        {"no points", {}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}},
        {"three points in a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {"a point that is not a number", {{0, 0, 0}, {1, 0, 0}, {kNan, 1, 0}, {0, 1, 0}}},
        {"an infinite coordinate", {{0, 0, 0}, {1, 0, 0}, {1, kInf, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGmPolyAreaArray r;
        r.addBorderArea(pointsOf(good));
        EXPECT_EQ(r.createFrom(pointsOf(c.ring), 0), CGmPolyAreaArray::degenerate);
        EXPECT_EQ(r.length(), 0) << "the list is emptied";
        EXPECT_EQ(r.unionOf(pointsOf(c.ring), pointsOf(good), 0), CGmPolyAreaArray::degenerate);
        EXPECT_EQ(r.intersectionOf(pointsOf(good), pointsOf(c.ring), 0), CGmPolyAreaArray::degenerate);
        EXPECT_EQ(r.differenceOf(areaOf(good, {square(0.2, 0.2, 0.1)}), areaOf(c.ring), 0),
                  CGmPolyAreaArray::degenerate);
        EXPECT_EQ(r.differenceOf(areaOf(square(0, 0, 3), {c.ring}), areaOf(good), 0), CGmPolyAreaArray::degenerate)
            << "a degenerate hole";
        EXPECT_EQ(r.length(), 0);
    }
}

TEST(GmArea, AnOutlineThatCrossesItselfHasNoSimplePieces)
{
    // Make-simple parts an outline where it touches itself, not where it crosses: a bow tie whose
    // crossing is no corner is refused rather than returned as an area of no size.
    CGmPolyAreaArray r;
    r.addBorderArea(pointsOf(square(0, 0, 1)));
    EXPECT_EQ(r.createFrom(pointsOf({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), 0), CGmPolyAreaArray::degenerate);
    EXPECT_EQ(r.length(), 0);
}

TEST(GmArea, RunningOutOfMemoryLeavesNoPartialResult)
{
    // Every allocation of the engine fails in turn; each run reports the failure and hands back
    // nothing, and once no allocation fails the result is whole.
    const CGmPolyArea a = areaOf(square(0, 0, 4), {square(1, 1, 1)}), b = areaOf(square(2, 2, 4), {square(3.5, 3.5, 1)});
    const double want = 15 - (4 - 0.25); // A less the part of B over it, where B's hole gives some back
    int failures = 0;
    for (int n = 1; n < 10000; ++n) {
        CGmPolyAreaArray r;
        r.addBorderArea(pointsOf(square(9, 9, 1)));
        gm_area_fail_allocation_after(n);
        const CGmPolyAreaArray::retValue code = r.differenceOf(a, b, 0);
        gm_area_fail_allocation_after(0);
        if (code == CGmPolyAreaArray::ok) {
            EXPECT_NEAR(r.areaXy(), want, 1e-9);
            break;
        }
        ++failures;
        ASSERT_EQ(code, CGmPolyAreaArray::failed) << "allocation " << n;
        ASSERT_EQ(r.length(), 0) << "allocation " << n;
    }
    EXPECT_GT(failures, 20);
}
