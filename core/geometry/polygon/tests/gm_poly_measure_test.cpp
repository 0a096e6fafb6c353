// Outlines, offsets, sampling, measures, the plane and the cleaning of point arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/polygon/gm_poly.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

using Poly = std::vector<gm_point>;
// An open L of two legs of 10 that turns left by 90 degrees at (10, 0). The tests below count on
// its length of 20 and on that corner.
const Poly kEll{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

} // namespace

TEST(GmPolyMeasure, OffsetsAndWidenedOutline)
{
    Poly out(3);
    // The left of +X is +Y and the left of +Y is -X, so the legs move to the lines y = 1 and x =
    // 9. The corner goes to where these meet, (9, 1), not one unit from the old corner.
    ASSERT_EQ(gm_poly_left_offset_xy(kEll.data(), 3, 1, out.data()), 3);
    EXPECT_TRUE(pointNear(out[0], {0, 1, 0}));
    EXPECT_TRUE(pointNear(out[1], {9, 1, 0}));
    EXPECT_TRUE(pointNear(out[2], {9, 10, 0}));
    // On the right the lines are y = -1 and x = 11, so the outer corner moves out to (11, -1).
    ASSERT_EQ(gm_poly_right_offset_xy(kEll.data(), 3, 1, out.data()), 3);
    EXPECT_TRUE(pointNear(out[1], {11, -1, 0}));
    ASSERT_EQ(gm_poly_left_offset_xy(kEll.data(), 3, -1, out.data()), 3);
    EXPECT_TRUE(pointExact(out[1], kEll[1])) << "a negative distance copies";
    EXPECT_EQ(gm_poly_left_offset_xy(kEll.data(), 1, 1, out.data()), 0);

    Poly edges(6);
    // The width of 2 is split into 1 on each side. The outline runs forward along the right side
    // and back along the left, two points per input point, so edges[3] lies beside the last point
    // and edges[5] beside the first.
    ASSERT_EQ(gm_poly_edgepoints_xy(kEll.data(), 3, 2, edges.data()), 6);
    EXPECT_TRUE(pointNear(edges[0], {0, -1, 0}));
    EXPECT_TRUE(pointNear(edges[1], {11, -1, 0}));
    EXPECT_TRUE(pointNear(edges[2], {11, 10, 0}));
    EXPECT_TRUE(pointNear(edges[3], {9, 10, 0}));
    EXPECT_TRUE(pointNear(edges[5], {0, 1, 0}));
    EXPECT_GT(gm_poly_signed_area_xy(edges.data(), 6), 0) << "counter-clockwise";

    // A straight run and a full reversal are offset square to the incoming segment.
    gm_point l, r, prev{0, 0, 0}, cur{1, 0, 0}, next{2, 0, 0};
    gm_poly_corner_points_xy(&prev, &cur, &next, 2, &l, &r);
    EXPECT_TRUE(pointNear(l, {1, 1, 0}));
    EXPECT_TRUE(pointNear(r, {1, -1, 0}));
    gm_poly_corner_points_xy(&prev, &cur, &prev, 2, &l, &r);
    EXPECT_TRUE(pointNear(l, {1, 1, 0}));
    // With neither neighbour there is no direction to offset along, so the point itself comes
    // back.
    gm_poly_corner_points_xy(nullptr, &cur, nullptr, 2, &l, &r);
    EXPECT_TRUE(pointExact(l, cur));
}

TEST(GmPolyMeasure, BuildOffsetInAPlane)
{
    Poly out(4);
    int n = -1;
    // The hint picks the side: a vector towards +Y gives the left of the first leg, one towards -Y
    // the right.
    gm_point z{0, 0, 1}, leftHint{0, 1, 0}, rightHint{0, -1, 0};
    ASSERT_EQ(gm_poly_build_offset(out.data(), &n, kEll.data(), 3, &z, &leftHint, 1), 0);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(pointNear(out[0], {0, 1, 0}));
    EXPECT_TRUE(pointNear(out[1], {9, 1, 0}));
    EXPECT_TRUE(pointNear(out[2], {9, 10, 0}));
    ASSERT_EQ(gm_poly_build_offset(out.data(), &n, kEll.data(), 3, &z, &rightHint, 1), 0);
    EXPECT_TRUE(pointNear(out[1], {11, -1, 0}));
    // A repeated point is skipped.
    Poly rep{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    ASSERT_EQ(gm_poly_build_offset(out.data(), &n, rep.data(), 4, &z, &leftHint, 1), 0);
    EXPECT_EQ(n, 3);
    // A single point fails, and the count is set back to 0 instead of keeping the 3 of the call
    // before.
    EXPECT_EQ(gm_poly_build_offset(out.data(), &n, kEll.data(), 1, &z, &leftHint, 1), -1);
    EXPECT_EQ(n, 0);
}

TEST(GmPolyMeasure, SamplingAlongAPolyline)
{
    // The want column is a status, not a segment index: 15 lies on the second leg and still gives
    // 0. The two ends differ: a distance below 0 is clamped to the start and succeeds, one beyond
    // the end is clamped too but returns -1.
    struct Case {
        double s;
        int want;
        gm_point p, dir;
    } cases[] = {
        {-5, 0, {0, 0, 0}, {1, 0, 0}},
        {4, 0, {4, 0, 0}, {1, 0, 0}},
        {10, 0, {10, 0, 0}, {0.70710678118654757, 0.70710678118654757, 0}}, // the bisector at the corner
        {15, 0, {10, 5, 0}, {0, 1, 0}},
        {20.000001, 0, {10, 10, 0}, {0, 1, 0}}, // within the tolerance of the end
        {20.1, -1, {10, 10, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        gm_point p, d;
        EXPECT_EQ(gm_poly_point_and_dir_at_dist(kEll.data(), 3, c.s, &p, &d), c.want) << c.s;
        EXPECT_TRUE(pointNear(p, c.p)) << c.s;
        EXPECT_TRUE(pointNear(d, c.dir, 1e-12)) << c.s;
        EXPECT_EQ(gm_poly_point_at_dist(kEll.data(), 3, c.s, &p), c.want);
    }
    gm_point p, d;
    // One point has no direction: the call fails but still fills both outputs, the point and +X.
    EXPECT_EQ(gm_poly_point_and_dir_at_dist(kEll.data(), 1, 0, &p, &d), -1);
    EXPECT_TRUE(pointExact(p, {0, 0, 0}));
    EXPECT_TRUE(pointExact(d, {1, 0, 0}));
    EXPECT_DOUBLE_EQ(gm_poly_distance(kEll.data(), 3), 20.0);
    EXPECT_EQ(gm_poly_distance(kEll.data(), 1), 0.0);
}

TEST(GmPolyMeasure, NearestPointAndBoundingBox)
{
    gm_point out, dir, p{12, 4, 1};
    ASSERT_EQ(gm_poly_p_nearest_to_p(kEll.data(), 3, &p, &out, &dir), 0);
    EXPECT_TRUE(pointNear(out, {10, 4, 0}));
    EXPECT_TRUE(pointExact(dir, {0, 1, 0}));
    // Equally near both segments: the first wins.
    gm_point diag{11, -1, 0};
    // Both legs have the corner (10, 0) as their nearest point, so only the direction tells which
    // one was taken.
    ASSERT_EQ(gm_poly_p_nearest_to_p(kEll.data(), 3, &diag, &out, &dir), 0);
    EXPECT_TRUE(pointExact(dir, {1, 0, 0}));
    // Unlike the sampling above, a single point is valid input here; only an empty array fails.
    EXPECT_EQ(gm_poly_p_nearest_to_p(kEll.data(), 1, &p, &out, &dir), 0);
    EXPECT_TRUE(pointExact(out, kEll[0]));
    EXPECT_EQ(gm_poly_p_nearest_to_p(kEll.data(), 0, &p, &out, &dir), -1);

    gm_point lo, hi;
    Poly box{{1, 5, -2}, {-3, 2, 4}, {0, 7, 1}};
    // Each axis is taken on its own: the low corner has x and y from the second point and z from
    // the first.
    gm_poly_bounding_box(box.data(), 3, &lo, &hi);
    EXPECT_TRUE(pointExact(lo, {-3, 2, -2}));
    EXPECT_TRUE(pointExact(hi, {1, 7, 4}));
    // No points give a box at the origin, which replaces the result of the call before.
    gm_poly_bounding_box(box.data(), 0, &lo, &hi);
    EXPECT_TRUE(pointExact(hi, {0, 0, 0}));
}

TEST(GmPolyMeasure, AreasMeanAndDirection)
{
    Poly sq{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EXPECT_EQ(gm_poly_signed_area_xy(sq.data(), 4), 4.0);
    Poly rev(sq.rbegin(), sq.rend());
    EXPECT_EQ(gm_poly_signed_area_xy(rev.data(), 4), -4.0);
    EXPECT_EQ(gm_poly_area_xy(rev.data(), 4), 4.0);
    EXPECT_EQ(gm_poly_area_xy(rev.data(), 0), 0.0);

    gm_point m;
    Poly two{{0.1, 0, 0}, {0.2, 0, 7}};
    ASSERT_EQ(gm_poly_mean_xy(&m, two.data(), 2), 0);
    // The expected value is 0.15 rounded to single precision. The comparison is exact, so a mean
    // kept in double precision throughout would fail it.
    EXPECT_EQ(m.x, 0.15000000596046448);
    EXPECT_EQ(m.z, 0.0);
    EXPECT_EQ(gm_poly_mean_xy(&m, two.data(), 0), -1);

    // Straight down is -pi/2, but the other directions below the X axis count on past pi: (1, -1)
    // gives 7/4 pi, not -pi/4.
    struct Case {
        gm_point a, b;
        double want;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{0, 0, 0}, {0, 1, 0}, 3.14159265358979 / 2},
        {{0, 0, 0}, {0, -1, 0}, -3.14159265358979 / 2},
        {{0, 0, 0}, {-1, 0, 0}, 3.14159265358979},
        {{0, 0, 0}, {1, -1, 0}, 2 * 3.14159265358979 - 3.14159265358979 / 4},
        {{0, 0, 0}, {-1, -1, 0}, 3.14159265358979 * 1.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gm_direction_angle_xy(&c.a, &c.b), c.want, 1e-12);
    }
}

TEST(GmPolyMeasure, PlaneOfAPolygon)
{
    gm_point p, n;
    Poly tri{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The point returned is the second corner, and a counter-clockwise triangle gives -Z, the
    // opposite sign to gm_poly_orientation_xy.
    ASSERT_EQ(gm_poly_plane(tri.data(), 3, &p, &n), 0);
    EXPECT_TRUE(pointExact(p, {1, 0, 0}));
    EXPECT_TRUE(pointExact(n, {0, 0, -1}));
    Poly line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Collinear points fail, with the normal set to +Z.
    EXPECT_EQ(gm_poly_plane(line.data(), 3, &p, &n), -1);
    EXPECT_TRUE(pointExact(n, {0, 0, 1}));
    // The first pass skips a nearly collinear point in favour of a well-placed one.
    Poly wall{{0, 0, 0}, {1, 0, 0}, {2, 0, 0.01}, {1, 0, 1}};
    ASSERT_EQ(gm_poly_plane(wall.data(), 4, &p, &n), 0);
    EXPECT_TRUE(pointNear(n, {0, 1, 0}, 1e-12));
}

TEST(GmPolyMeasure, EditingAndCleaning)
{
    Poly pts{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    int n = 3;
    // Valid indices run from 0 to n - 1. A refused call leaves n alone, which the count of 2 after
    // one removal confirms.
    EXPECT_EQ(gm_poly_remove_point_at(3, pts.data(), &n), -1);
    EXPECT_EQ(gm_poly_remove_point_at(-1, pts.data(), &n), -1);
    ASSERT_EQ(gm_poly_remove_point_at(0, pts.data(), &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(pointExact(pts[0], {1, 0, 0}));

    // A repeated corner, a midpoint on an edge and a closing repeat of the first point.
    Poly sq{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    n = static_cast<int>(sq.size());
    // The array is edited in place and n is both input and output: 7 points go in and the 4
    // corners remain.
    ASSERT_EQ(gm_poly_area_remove_dummy_points_xy(sq.data(), &n), 0);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(pointExact(sq[1], {1, 0, 0}));
    EXPECT_TRUE(pointExact(sq[2], {1, 1, 0}));
    // A spike that runs out and back is cut off.
    Poly spike{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}, {0.5, 3, 0}, {0.5, 1, 0}, {0, 1, 0}};
    n = static_cast<int>(spike.size());
    // Cutting the tip at (0.5, 3) leaves (0.5, 1) twice in the middle of the top edge. Those go as
    // well, so 7 points become the 4 corners of the unit square.
    ASSERT_EQ(gm_poly_area_remove_dummy_points_xy(spike.data(), &n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_DOUBLE_EQ(gm_poly_area_xy(spike.data(), n), 1.0);
    Poly line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    n = 3;
    EXPECT_EQ(gm_poly_area_remove_dummy_points_xy(line.data(), &n), -1);
}
