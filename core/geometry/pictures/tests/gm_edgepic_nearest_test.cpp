// Nearest-point searches of edge pictures: the tie rule, end points, centres, quadrant points,
// points on elements and crossings in the view plane.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kDown{0, 0, -1};

} // namespace

TEST(GmEdgepicNearest, EndPointTieGoesToThePointFartherAlongTheRay)
{
    TestModel m;
    const gm_point a{1, 0, 10}, b{1, 0, 0}, c{5, 5, 5};
    gm_line(&m.m, 3, &a, &b); // both ends lie at distance 1 from the vertical ray through the origin
    gm_line(&m.m, 3, &c, &a);
    const gm_point P{0, 0, 20};
    gm_point out, dir;
    ASSERT_EQ(0, gm_edgepic_nearest_endpoint(&m.m, &P, &kDown, &out, &dir));
    EXPECT_TRUE(pointExact(out, b)); // the lower end lies farther along D = (0, 0, -1)
    EXPECT_TRUE(pointNear(dir, {0, 0, 1}));  // an end node looks back to the node before it
    const gm_point up{0, 0, 1};
    ASSERT_EQ(0, gm_edgepic_nearest_endpoint(&m.m, &P, &up, &out, nullptr));
    EXPECT_TRUE(pointExact(out, a));
    TestModel empty;
    out = {9, 9, 9};
    EXPECT_EQ(-1, gm_edgepic_nearest_endpoint(&empty.m, &P, &kDown, &out, nullptr));
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
}

TEST(GmEdgepicNearest, CentreOfArcsAndCircles)
{
    TestModel m;
    const gm_point c1{3, 0, 0}, c2{0, 1, 0}, n{0, 0, 1}, s{1, 1, 0}, e{0, 2, 0};
    gm_circle(&m.m, 1, &c1, &n, 1.0);
    gm_arc(&m.m, 1, &c2, &n, &s, &e);
    const gm_point P{0.2, 0.4, 5};
    gm_point out;
    ASSERT_EQ(0, gm_edgepic_nearest_centerpoint(&m.m, &P, &kDown, &out));
    EXPECT_TRUE(pointExact(out, c2));
    TestModel lines;
    gm_line(&lines.m, 1, &c1, &c2);
    EXPECT_EQ(-1, gm_edgepic_nearest_centerpoint(&lines.m, &P, &kDown, &out));
}

TEST(GmEdgepicNearest, QuadrantPoints)
{
    TestModel m;
    const gm_point c{0, 0, 0}, n{0, 0, 1};
    gm_circle(&m.m, 1, &c, &n, 2.0);
    const gm_point x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const gm_point P{1.9, 0.3, 5};
    gm_point out;
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&m.m, &P, &kDown, &x, &y, &out));
    EXPECT_TRUE(pointNear(out, {2, 0, 0}));
    // an axis along the circle's normal gives no quadrant points: only those of the other axis remain
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&m.m, &P, &kDown, &z, &y, &out));
    EXPECT_TRUE(pointNear(out, {0, 2, 0}));
    gm_point dirs[4];
    EXPECT_EQ(2, gm_circle_quadrant_dirs(&n, &z, &y, dirs));
    EXPECT_EQ(-1, gm_edgepic_nearest_quadrantpoint(&m.m, &P, &kDown, &z, &z, &out));

    TestModel arc; // a quarter arc holds only the quadrant points on it
    const gm_point s{2, 0, 0}, e{0, 2, 0};
    gm_arc(&arc.m, 1, &c, &n, &s, &e);
    const gm_point Q{-1.9, 0.1, 5};
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&arc.m, &Q, &kDown, &x, &y, &out));
    EXPECT_TRUE(pointNear(out, {0, 2, 0}));

    TestModel turn; // an arc from 300 to 420 degrees holds the quadrant point at 0 (360) degrees
    gm_ellipse(&turn.m, 1, &c, &n, &s, 300 * 3.14159265358979 / 180, 420 * 3.14159265358979 / 180, 1.0);
    const gm_point R{2.1, 0.1, 5};
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&turn.m, &R, &kDown, &x, &y, &out));
    EXPECT_TRUE(pointNear(out, {2, 0, 0}, 1e-9));

    TestModel ell; // an ellipse: its parameter is found from the angle
    const gm_point axis{4, 0, 0};
    gm_ellipse(&ell.m, 1, &c, &n, &axis, 0, 6.28318530717958, 0.5);
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&ell.m, &Q, &kDown, &x, &y, &out));
    EXPECT_TRUE(pointNear(out, {-4, 0, 0}, 1e-9));
    const gm_point up{0, 3, 5};
    ASSERT_EQ(0, gm_edgepic_nearest_quadrantpoint(&ell.m, &up, &kDown, &x, &y, &out));
    EXPECT_TRUE(pointNear(out, {0, 2, 0}, 1e-9));
}

TEST(GmEdgepicNearest, EllipseParameterOfAngle)
{
    const double q = 0.5;
    for (double a : {0.3, 1.2, 2.0, 3.5, 5.0, 6.0}) {
        const double t = gm_ellipse_param_of_angle(a, q);
        EXPECT_NEAR(std::atan2(q * std::sin(t), std::cos(t)), std::remainder(a, 6.28318530717958), 1e-12) << a;
    }
    EXPECT_EQ(1.570796326794895, gm_ellipse_param_of_angle(1.570796326794895, q));
    EXPECT_EQ(2.5, gm_ellipse_param_of_angle(2.5, 0));
}

TEST(GmEdgepicNearest, PointOnElements)
{
    TestModel m;
    const gm_point a{0, 0, 0}, b{10, 0, 0}, c{20, 0, 0}, n{0, 0, 1};
    gm_line(&m.m, 1, &a, &b);
    gm_circle(&m.m, 1, &c, &n, 2.0);
    gm_point out, dir;
    const gm_point P{4, 1, 3};
    ASSERT_EQ(0, gm_edgepic_nearest_point(&m.m, &P, &kDown, &out, &dir));
    EXPECT_TRUE(pointNear(out, {4, 0, 0}));
    EXPECT_TRUE(pointNear(dir, {1, 0, 0}));
    const gm_point Q{23, 0.1, 0}; // without a ray: nearest to the point itself, on the circle
    ASSERT_EQ(0, gm_edgepic_nearest_point(&m.m, &Q, nullptr, &out, &dir));
    EXPECT_NEAR(2.0, std::hypot(out.x - 20, out.y), 1e-12);
    EXPECT_NEAR(0.0, dir.x * (out.x - 20) + dir.y * out.y, 1e-12); // the tangent
    TestModel empty;
    EXPECT_EQ(-1, gm_edgepic_nearest_point(&empty.m, &P, &kDown, &out, &dir));
}

TEST(GmEdgepicNearest, SegmentNearestToRay)
{
    const gm_point A{0, 0, 0}, B{10, 0, 0};
    gm_point out, dir;
    const gm_point P{-3, 2, 5}; // beyond the start: A is taken
    EXPECT_NEAR(std::hypot(3, 2), gm_lineseg_nearest_to_ray(&A, &B, &P, &kDown, &out, &dir, 1e-5), 1e-12);
    EXPECT_TRUE(pointExact(out, A));
    const gm_point along{1, 0, 0}, Q{0, 1, 0}; // parallel to the ray, both ends equally far: the one ahead
    EXPECT_NEAR(1.0, gm_lineseg_nearest_to_ray(&A, &B, &Q, &along, &out, &dir, 1e-5), 1e-12);
    EXPECT_TRUE(pointExact(out, B));
    EXPECT_NEAR(std::sqrt(38.0), gm_lineseg_nearest_to_ray(&A, &A, &P, &kDown, &out, &dir, 1e-5), 1e-12); // from P itself
    EXPECT_TRUE(pointExact(dir, {1, 0, 0}));
}

TEST(GmEdgepicNearest, CrossingWithASearchLine)
{
    TestModel m;
    const gm_point a{5, -5, 0}, b{5, 5, 0}, c{0, 0, 0}, n{0, 0, 1};
    gm_line(&m.m, 1, &a, &b);
    gm_circle(&m.m, 1, &c, &n, 2.0);
    const gm_point P{-10, 0, 0}, Q{10, 0, 0};
    gm_point out;
    ASSERT_EQ(0, gm_edgepic_nearest_intersection_xy(&m.m, &P, &Q, &kDown, &out));
    EXPECT_NEAR(-2.0, out.x, 0.05); // the circle's 16-gon is crossed first
    const gm_point onLine{5, 1, 0}, far{20, 1, 0};
    ASSERT_EQ(0, gm_edgepic_nearest_intersection_xy(&m.m, &onLine, &far, &kDown, &out));
    EXPECT_TRUE(pointExact(out, onLine)); // P on an element
    EXPECT_EQ(-1, gm_edgepic_nearest_intersection_xy(&m.m, &P, &P, &kDown, &out));
    const gm_point R{8, 0, 0}, S{9, 0, 0};
    EXPECT_EQ(-1, gm_edgepic_nearest_intersection_xy(&m.m, &R, &S, &kDown, &out));
    // a horizontal view along +y: the circle is seen edge-on as the stretch -2..2 of x at z 0
    const gm_point view{0, 1, 0}, P2{1.5, -50, -1}, Q2{1.5, -50, 1};
    ASSERT_EQ(0, gm_edgepic_nearest_intersection_xy(&m.m, &P2, &Q2, &view, &out));
    EXPECT_TRUE(pointNear(out, {1.5, -50, 0}, 1e-9));
}
