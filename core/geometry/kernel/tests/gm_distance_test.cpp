// Distances with the kernel's fixed cut-offs.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_distance.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// The axes serve as unit directions for lines and planes, and X also as the direction of a
// parallel line. They are named constants because the functions take addresses.
const gm_point O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

} // namespace

TEST(GmDistance, PointToPoint)
{
    // The first two rows lie on either side of the cut-off: 1e-6 counts as 0, while 2e-5 is
    // returned as measured. The last row differs only in z, so its distance in plan is 0.
    struct Case {
        gm_point a, b;
        double want, wantXy;
    } cases[] = {
        {{0, 0, 0}, {1e-6, 0, 0}, 0.0, 0.0},
        {{0, 0, 0}, {2e-5, 0, 0}, 2e-5, 2e-5},
        {{1, 2, 3}, {4, 6, 3}, 5.0, 5.0},
        {{0, 0, 0}, {0, 0, 7}, 7.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(gm_distance(&c.a, &c.b), c.want);
        EXPECT_DOUBLE_EQ(gm_distance_xy(&c.a, &c.b), c.wantXy);
    }
}

// The point-to-line cut-off is relative to the distance from q: callers rely on it.
TEST(GmDistance, PointToLineHasARelativeCutOff)
{
    // The first point is really 0.005 off the line, but that is only 5e-6 of its distance of about
    // 1000 from q, so it counts as on the line. In the second row the ratio is about 0.7 and the
    // true distance 1 comes back. In the third, p is q itself and the distance to compare with is
    // 0.
    struct Case {
        gm_point p, q, u;
        double want;
    } cases[] = {
        {{1000, 0.005, 0}, O, X, 0.0},
        {{1, 1, 0}, O, X, 1.0},
        {{0, 0, 0}, O, X, 0.0},
        {{-3, 0, 4}, O, X, 4.0},
        {{5, 5, 5}, {5, 5, 0}, Z, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gm_distance_p_line(&c.p, &c.q, &c.u), c.want, 1e-12);
    }
}

TEST(GmDistance, PointToLineInPlan)
{
    // In plan the vertical line shrinks to the point (0, 0), leaving the distance from (3, 4),
    // which is 5. The sloping line below flattens onto the X axis, leaving only y = 4.
    gm_point p{3, 4, 10}, q{0, 0, -5};
    EXPECT_DOUBLE_EQ(gm_distance_p_line_xy(&p, &q, &Z), 5.0) << "a vertical line is seen end-on";
    gm_point u{1, 0, 1};
    EXPECT_NEAR(gm_distance_p_line_xy(&p, &q, &u), 4.0, 1e-12) << "the slope of the line plays no part";
}

TEST(GmDistance, PointToSegment)
{
    // For (13, 4, 0) the foot on the line lies 3 beyond b, so the distance goes to b itself: 3 and
    // 4 give 5. The case (a, a) has no direction to project on and must not divide by its zero
    // length.
    gm_point a{0, 0, 0}, b{10, 0, 0};
    EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(gm_point_t(13, 4, 0), &a, &b), 5.0) << "beyond b: to b";
    EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(gm_point_t(-3, 0, 4), &a, &b), 5.0);
    EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(gm_point_t(5, 2, 0), &a, &b), 2.0);
    EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(gm_point_t(3, 4, 0), &a, &a), 5.0) << "a point segment: to a";
    EXPECT_DOUBLE_EQ(gm_distance_p_lineseg_xy(gm_point_t(5, 2, 99), &a, gm_point_t(10, 0, -7)), 2.0);
}

TEST(GmDistance, PointToPlane)
{
    // The point lies on the side the normal points away from, so only the signed distance is
    // negative.
    gm_point p{0, 0, -3};
    EXPECT_DOUBLE_EQ(gm_distance_p_plane(&p, &O, &Z), 3.0);
    EXPECT_DOUBLE_EQ(gm_signed_distance_p_plane(&p, &O, &Z), -3.0);
}

TEST(GmDistance, LinesAndSegments)
{
    EXPECT_NEAR(gm_distance_line_line(&O, &X, gm_point_t(0, 5, 3), &Y), 3.0, 1e-12);
    EXPECT_NEAR(gm_distance_line_line(&O, &X, gm_point_t(0, 2, 0), &X), 2.0, 1e-12) << "parallel lines";
    // The line runs along Y at x = 0, z = 3, and the nearest point of the segment is its end (2,
    // 0, 0): 2 and 3 give the root of 13. The full line through the segment would pass at 3.
    EXPECT_NEAR(gm_distance_lineseg_line(gm_point_t(2, 0, 0), gm_point_t(5, 0, 0), gm_point_t(0, 0, 3), &Y), std::sqrt(13.0), 1e-12);
    EXPECT_EQ(gm_distance_lineseg_lineseg(gm_point_t(-1, 0, 0), gm_point_t(1, 0, 0), gm_point_t(0, -1, 0),
                                          gm_point_t(0, 1, 0)),
              0.0);
    // The first segment stops at x = 1, 2 short of the other one, which also lies 2 higher: the
    // root of 4 + 4.
    EXPECT_NEAR(gm_distance_lineseg_lineseg(gm_point_t(-1, 0, 0), gm_point_t(1, 0, 0), gm_point_t(3, -1, 2),
                                            gm_point_t(3, 1, 2)),
                std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(gm_distance_lineseg_lineseg(&O, gm_point_t(4, 0, 0), gm_point_t(1, 1, 0), gm_point_t(3, 1, 0)), 1.0,
                1e-12)
        << "parallel segments side by side are as far apart as their lines";
    // Parallel segments have no single nearest pair, so the overlap along their direction decides.
    // Here there is none, and the ends (4, 0, 0) and (7, 4, 0) are 3 and 4 apart, hence 5; the
    // lines themselves are only 4 apart.
    EXPECT_NEAR(gm_distance_lineseg_lineseg(&O, gm_point_t(4, 0, 0), gm_point_t(7, 4, 0), gm_point_t(9, 4, 0)), 5.0,
                1e-12)
        << "parallel segments apart along their lines: nearest ends";
    EXPECT_EQ(gm_distance_lineseg_lineseg(&O, gm_point_t(4, 0, 0), gm_point_t(2, 0, 0), gm_point_t(6, 0, 0)), 0.0)
        << "overlapping collinear segments";
}

TEST(GmDistance, PointToOpenPolyline)
{
    // No segment joins the last corner to the first. The point (1, 5, 0) would be 1 from such an
    // edge, but it is 5 from the bottom and top edges and 9 from the right one. No points at all
    // give -1, which cannot be mistaken for a distance, and a single point is measured to
    // directly.
    const gm_point square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    EXPECT_EQ(gm_distance_poly_p(square, 0, &O), -1.0);
    EXPECT_DOUBLE_EQ(gm_distance_poly_p(square + 1, 1, gm_point_t(13, 4, 0)), 5.0);
    EXPECT_DOUBLE_EQ(gm_distance_poly_p(square, 4, gm_point_t(5, 9, 0)), 1.0);
    // Near the missing closing edge (x = 0): measured to the open ends' segments.
    EXPECT_DOUBLE_EQ(gm_distance_poly_p(square, 4, gm_point_t(1, 5, 0)), 5.0);
}
