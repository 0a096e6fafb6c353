// Discretising arcs, circles and ellipses: point counts, the 22.5 degree tables and degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/polygon/gm_poly.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kO{0, 0, 0}, kZ{0, 0, 1};
constexpr double kDeg = 3.14159265358979 / 180;

gm_point onUnitCircle(double deg)
{
    return {std::cos(deg * kDeg), std::sin(deg * kDeg), 0};
}

} // namespace

TEST(GmPolyCurve, ArcPointCounts)
{
    struct Case {
        double endDeg, step;
        int wantCount;
        double spacingDeg; // 0: not checked
    } cases[] = {
        {0, 0, 17, 22.5},              // full turn at the default step
        {0, 22.5 * kDeg, 17, 22.5},
        {180, 22.5 * kDeg, 9, 22.5},   // fast path
        {90, 22.5 * kDeg, 5, 22.5},    // fast path
        {100, 22.5 * kDeg, 6, 20},     // ceil(4.444 - 0.01) = 5 segments
        {10, 22.5 * kDeg, 2, 10},      // one segment
        {270, 10 * kDeg, 28, 10},
        {0, 60 * kDeg, 7, 60},
    };
    for (const Case& c : cases) {
        std::vector<gm_point> out(64);
        gm_point start{1, 0, 0}, end = onUnitCircle(c.endDeg);
        int n = gm_poly_arc(&kO, &kZ, &start, &end, c.step, out.data());
        ASSERT_EQ(n, c.wantCount) << "end " << c.endDeg;
        EXPECT_TRUE(pointExact(out[0], start));
        EXPECT_TRUE(pointExact(out[static_cast<size_t>(n - 1)], end));
        for (int k = 1; k < n - 1; ++k) {
            EXPECT_TRUE(pointNear(out[static_cast<size_t>(k)], onUnitCircle(k * c.spacingDeg), 1e-12))
                << "end " << c.endDeg << " point " << k;
        }
    }
}

TEST(GmPolyCurve, HalfTurnUsesTheTablesEvenWhenSlightlyOff)
{
    // A sweep 0.3 degrees short of a half turn still lands on exact multiples of 22.5 degrees.
    std::vector<gm_point> out(20);
    gm_point start{2, 0, 0}, end{2 * std::cos(179.7 * kDeg), 2 * std::sin(179.7 * kDeg), 0};
    ASSERT_EQ(gm_poly_arc(&kO, &kZ, &start, &end, 22.5 * kDeg, out.data()), 9);
    EXPECT_TRUE(pointExact(out[2], {2 * 0.7071067811865, 2 * 0.7071067811865, 0}));
    EXPECT_TRUE(pointExact(out[4], {0, 2, 0}));
    EXPECT_TRUE(pointExact(out[8], end));
}

TEST(GmPolyCurve, ArcClockwiseNormalAndDegenerateStart)
{
    std::vector<gm_point> out(20);
    gm_point start{1, 0, 0}, end{0, 1, 0}, down{0, 0, -1};
    // About -Z the way from +X to +Y is three quarters of a turn.
    EXPECT_EQ(gm_poly_arc(&kO, &down, &start, &end, 22.5 * kDeg, out.data()), 13);
    EXPECT_TRUE(pointNear(out[1], {std::cos(22.5 * kDeg), -std::sin(22.5 * kDeg), 0}, 1e-12));

    gm_point atCentre{0, 0, 0};
    EXPECT_EQ(gm_poly_arc(&kO, &kZ, &atCentre, &end, 0, out.data()), 2);
    EXPECT_TRUE(pointExact(out[0], atCentre));
    EXPECT_TRUE(pointExact(out[1], end));
    gm_poly_arc_n(&kO, &kZ, &atCentre, &end, 4, out.data());
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(pointExact(out[static_cast<size_t>(k)], kO));
    }
}

// A step that is not a number is drawn at the default step like one of 0; a centre or end that is
// not a number gives the chord. The points stay within the room the count promises.
TEST(GmPolyCurve, ArcWithValuesThatAreNotNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const gm_point nanPoint{nan, 0, 0};
    const gm_point start{1, 0, 0}, end = onUnitCircle(100);
    struct Case {
        const char* what;
        gm_point centre, normal, end;
        double step;
        int wantCount;
    } cases[] = {
        {"step", kO, kZ, end, nan, 6},
        {"centre", nanPoint, kZ, end, 22.5 * kDeg, 2},
        {"end", kO, kZ, nanPoint, 22.5 * kDeg, 2},
    };
    for (const Case& c : cases) {
        std::vector<gm_point> out(20);
        ASSERT_EQ(gm_poly_arc(&c.centre, &c.normal, &start, &c.end, c.step, out.data()), c.wantCount) << c.what;
        EXPECT_TRUE(pointExact(out[0], start)) << c.what;
        if (c.wantCount == 6) {
            EXPECT_TRUE(pointNear(out[1], onUnitCircle(20), 1e-12)) << c.what;
        }
    }
    // The elliptic arc takes such a step as the default too: a quarter turn on the tables.
    std::vector<gm_point> out(70);
    gm_point major{4, 0, 0};
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 3.14159265358979 / 2, 0.5, nan, out.data(), 64), 5);
}

// Fewer than one point asked for writes nothing, not even before the array.
TEST(GmPolyCurve, ArcOfNoPointsWritesNothing)
{
    const gm_point sentinel{7, 7, 7};
    gm_point start{1, 0, 0}, end{0, 1, 0};
    for (int n : {0, -3}) {
        std::vector<gm_point> out(4, sentinel);
        gm_poly_arc_n(&kO, &kZ, &start, &end, n, out.data() + 2);
        for (const gm_point& p : out) {
            EXPECT_TRUE(pointExact(p, sentinel)) << "n " << n;
        }
    }
}

TEST(GmPolyCurve, ArcOfNPointsAndThroughThreePoints)
{
    std::vector<gm_point> out(20);
    gm_point start{1, 0, 0}, end{-1, 0, 0}, top{0, 1, 0}, bottom{0, -1, 0};
    gm_poly_arc_n(&kO, &kZ, &start, &end, 5, out.data());
    EXPECT_TRUE(pointNear(out[1], onUnitCircle(45), 1e-12));
    EXPECT_TRUE(pointNear(out[2], top, 1e-12));
    EXPECT_TRUE(pointExact(out[4], end));
    // Through the bottom: the arc runs clockwise seen from +Z.
    ASSERT_EQ(gm_poly_arc_3p(nullptr, &start, &bottom, &end, 22.5 * kDeg, out.data()), 9);
    EXPECT_TRUE(pointNear(out[4], bottom, 1e-12));
    // Collinear points give no circle: the chord.
    gm_point mid{0, 0, 0};
    EXPECT_EQ(gm_poly_arc_3p(nullptr, &start, &mid, &end, 0, out.data()), 2);
    EXPECT_TRUE(pointExact(out[1], end));
    // About a centre, the short way.
    gm_point q{0, 1, 0};
    EXPECT_EQ(gm_poly_arc_3p(&kO, &start, nullptr, &q, 22.5 * kDeg, out.data()), 5);
}

TEST(GmPolyCurve, Circles)
{
    std::vector<gm_point> out(32);
    gm_point c{1, 2, 3};
    gm_poly_circle(&c, 2, &kZ, nullptr, out.data(), 16);
    EXPECT_TRUE(pointExact(out[0], {-1, 2, 3})) << "start axis (-1, 0, 0)";
    EXPECT_TRUE(pointExact(out[4], {1, 0, 3}));
    EXPECT_TRUE(pointExact(out[8], {3, 2, 3}));
    EXPECT_TRUE(pointExact(out[12], {1, 4, 3}));
    gm_point axis{0, 5, 0};
    gm_poly_circle(&c, 1, &kZ, &axis, out.data(), 6);
    EXPECT_TRUE(pointNear(out[0], {1, 3, 3}));
    EXPECT_TRUE(pointNear(out[3], {1, 1, 3}));
    EXPECT_TRUE(pointNear(out[1], {1 - std::sin(60 * kDeg), 2 + 0.5, 3}));

    gm_point c5{0, 0, 5};
    gm_poly_circle_xy(&c5, 1, out.data(), 4);
    EXPECT_TRUE(pointExact(out[0], {1, 0, 0}));
    EXPECT_TRUE(pointNear(out[1], {0, 1, 0}, 1e-12));
    EXPECT_EQ(out[2].z, 0.0);
}

TEST(GmPolyCurve, Ellipses)
{
    std::vector<gm_point> out(70);
    gm_point major{4, 0, 0};
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 3.14159265358979, 0.5, 0, out.data(), 2), 0);
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 3.14159265358979, 0.5, 0, out.data(), 8), 0)
        << "the half-turn fast path needs 9 points";
    ASSERT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 3.14159265358979, 0.5, 0, out.data(), 9), 9);
    EXPECT_TRUE(pointExact(out[4], {0, 2, 0}));
    EXPECT_TRUE(pointExact(out[8], {-4, 0, 0}));
    // A full ellipse (a2 = a1) at the default step: 17 points, closed.
    ASSERT_EQ(gm_poly_ellipse(&kO, &kZ, &major, 0, 0, 0.5, 0, out.data()), 17);
    EXPECT_TRUE(pointNear(out[16], {4, 0, 0}, 1e-9));
    // nmax limits the count and widens the step.
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0.2, 6.0, 0.5, 1 * kDeg, out.data(), 10), 10);
    gm_poly_ellipse_n(&kO, &kZ, &major, 0, 3.14159265358979 / 2, 0.5, 3, out.data());
    EXPECT_TRUE(pointNear(out[1], {4 * std::cos(45 * kDeg), 2 * std::sin(45 * kDeg), 0}));
    EXPECT_TRUE(pointNear(out[2], {0, 2, 0}, 1e-12));
}

// An end angle many turns below the start is taken whole turns on, without walking turn by turn;
// angles that are not finite numbers give nothing.
TEST(GmPolyCurve, EllipseEndFarBelowTheStart)
{
    std::vector<gm_point> out(70);
    gm_point major{4, 0, 0};
    const double turns = 1e6 * 2 * 3.14159265358979;
    ASSERT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 3.14159265358979 - turns, 0.5, 0, out.data(), 64), 9)
        << "the same half turn as an end of pi";
    EXPECT_TRUE(pointNear(out[8], {-4, 0, 0}, 1e-6));
    const int n = gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, 1.0 - 1e300, 0.5, 0, out.data(), 64);
    ASSERT_GT(n, 1) << "an arc of less than a full turn";
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(out[k].x * out[k].x / 16 + out[k].y * out[k].y / 4, 1.0, 1e-12) << k;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, 0, -inf, 0.5, 0, out.data(), 64), 0);
    EXPECT_EQ(gm_poly_ellipse_nmax(&kO, &kZ, &major, inf, 0, 0.5, 0, out.data(), 64), 0);
    gm_poly_ellipse_n(&kO, &kZ, &major, 0, -turns, 0.5, 3, out.data());
    EXPECT_TRUE(pointNear(out[2], {4, 0, 0}, 1e-6)) << "a full turn back to the start";
    gm_poly_ellipse_n(&kO, &kZ, &major, 0, -inf, 0.5, 3, out.data());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out[k].x * out[k].x / 16 + out[k].y * out[k].y / 4, 1.0, 1e-12) << "on the ellipse, " << k;
    }
}

TEST(GmPolyCurve, DensifyWorksInwardsFromBothEnds)
{
    std::vector<gm_point> pts(9);
    pts[0] = {0, 0, 0};
    pts[1] = {8, 0, 0};
    pts[2] = {8, 8, 0};
    EXPECT_EQ(gm_poly_densify(pts.data(), 3, 2), 3);
    ASSERT_EQ(gm_poly_densify(pts.data(), 3, 5), 5);
    // First the first segment, then the last one.
    EXPECT_TRUE(pointExact(pts[1], {4, 0, 0}));
    EXPECT_TRUE(pointExact(pts[3], {8, 4, 0}));
    ASSERT_EQ(gm_poly_densify(pts.data(), 5, 9), 9);
    double len = gm_poly_distance(pts.data(), 9);
    EXPECT_DOUBLE_EQ(len, 16.0);
}
