// The duct-route and curve methods of the model class against the kernel's route functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/classes/gm_double_array.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/primitives/gm_polyarc_build.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns the used nodes as raw bytes, so one comparison covers the count and the full content of
// two routes.
std::string bytesOf(const gm_model* m)
{
    return std::string(reinterpret_cast<const char*>(m->nodes), static_cast<size_t>(m->count) * sizeof(gm_node));
}

// An L-shaped path in the XY plane with two legs of length 10 and a right angle at (10, 0, 0). The
// lengths expected in the tests below are worked out from it.
CGmPointArray corner()
{
    CGmPointArray pts;
    pts.append(CGmPoint(0, 0, 0));
    pts.append(CGmPoint(10, 0, 0));
    pts.append(CGmPoint(10, 10, 0));
    return pts;
}

// Hands the points to the kernel without copying. This relies on CGmPoint having the layout of
// gm_point, and the pointer is good only while the array lives and is not changed.
const gm_point* pointsOf(const CGmPointArray& a)
{
    return reinterpret_cast<const gm_point*>(a.arrayPtr());
}

} // namespace

TEST(GmModelRoutes, BuildersAsTheKernelBuildsThem)
{
    const CGmPointArray pts = corner();
    const CGmVector axis(0, 0, 1);
    // There is one entry for each point of the path. Only the middle point is a corner, so only
    // its entry is set.
    const double radii[3] = {0, 2, 0}, sizes[3] = {0, 1, 0};
    CGmModel m;
    TestModel k;
    // Each pair of calls gets the same arguments and is compared straight away, because m and k
    // are used again for the next pair.
    ASSERT_TRUE(m.cupBuild(pts, 2.0, 3.0, axis, 0.01, 0.5, 1, 2));
    ASSERT_EQ(gm_polyarc_build_hv(&k.m, pointsOf(pts), 3, 2.0, 3.0, &axis, 0.01, 0.5, 1, 2), 0);
    EXPECT_EQ(bytesOf(m), bytesOf(&k.m));
    ASSERT_TRUE(m.cupBuild(pts, radii, 2.0, 0.0, 1, 2));
    ASSERT_EQ(gm_polyarc_build(&k.m, pointsOf(pts), radii, 3, 2.0, 0.0, 1, 2), 0);
    EXPECT_EQ(bytesOf(m), bytesOf(&k.m));
    ASSERT_TRUE(m.cupBuildBevelled(pts, 1.0, 2.0, axis, 0.01, 4));
    ASSERT_EQ(gm_polyarc_build_bevelled_hv(&k.m, pointsOf(pts), 3, 1.0, 2.0, &axis, 0.01, 4), 0);
    EXPECT_EQ(bytesOf(m), bytesOf(&k.m));
    ASSERT_TRUE(m.cupBuildBevelled(pts, sizes, 1.0, 4));
    ASSERT_EQ(gm_polyarc_build_bevelled(&k.m, pointsOf(pts), sizes, 3, 1.0, 4), 0);
    EXPECT_EQ(bytesOf(m), bytesOf(&k.m));
    CGmPointArray one;
    one.append(CGmPoint(1, 1, 1));
    // One point makes no route. m still holds the last bevelled route here, so the check below
    // shows that the failure clears it.
    EXPECT_FALSE(m.cupBuild(one, radii, 2.0, 0.0, 1, 2));
    EXPECT_TRUE(m.isEmpty());
}

TEST(GmModelRoutes, MeasuresCornersAndCuts)
{
    CGmModel route;
    ASSERT_TRUE(route.cupBuild(corner(), nullptr, 2.0, 0.0, 1, 1));
    // The bend of radius 2 takes 2 off each leg, which leaves 8 + 8 = 16. Its quarter circle adds
    // 2 * pi / 2 = pi.
    EXPECT_NEAR(route.cupLength(), 16 + kPi, 1e-9);
    CGmPointArray base;
    ASSERT_TRUE(route.cupGetBasePoints(base));
    ASSERT_EQ(base.length(), 3);
    // The base point is the sharp corner of the path, although the route itself rounds it off and
    // does not pass through it.
    EXPECT_NEAR(base[1].x, 10.0, 1e-9);
    EXPECT_NEAR(base[2].y, 10.0, 1e-9);
    CGmDoubleArray lengths;
    ASSERT_TRUE(route.cupGetBasePointDistances(lengths));
    ASSERT_EQ(lengths.length(), 3);
    // The distance to the corner is taken to the middle of the bend: the first leg of 8 plus half
    // of the arc, pi / 2.
    EXPECT_NEAR(lengths[1], 8 + kPi / 2, 1e-9);
    EXPECT_NEAR(lengths[2], 16 + kPi, 1e-9);
    CGmPoint p;
    ASSERT_TRUE(route.cupGetPointAtLength(4.0, p));
    EXPECT_NEAR(p.x, 4.0, 1e-9);
    // The point is on the second leg, which starts at y = 2 behind the bend: 8 + pi + (5 - 2) = 11
    // + pi.
    EXPECT_NEAR(route.cupLengthToPoint(CGmPoint(10, 5, 0)), 11 + kPi, 1e-9);
    // A point off the route has no length along it and gives a negative value.
    EXPECT_LT(route.cupLengthToPoint(CGmPoint(5, 5, 0)), 0.0);
    CGmModel raster, expected;
    const CGmVector up(0, 0, 1);
    route.cupCreateRaster(1.0, 0.25, up, raster);
    gm_polyarc_raster(route, expected, 1.0, 0.25, &up);
    EXPECT_FALSE(raster.isEmpty());
    EXPECT_EQ(bytesOf(raster), bytesOf(expected));
    // The flag true drops the part before the cut, so 16 + pi - 4 = 12 + pi remains; the other
    // part would measure 4.
    ASSERT_TRUE(route.cupCutAtLength(4.0, true));
    EXPECT_NEAR(route.cupLength(), 12 + kPi, 1e-9);
    EXPECT_FALSE(route.cupCutAtPoint(CGmPoint(5, 5, 0), false));
    CGmModel empty;
    EXPECT_FALSE(empty.cupGetBasePoints(base));
    // base held three points, so a failed call clears the list.
    EXPECT_EQ(base.length(), 0);
}

// Pens by lengths, given as shorts, ints or points on the route, rewrite the route alike.
TEST(GmModelRoutes, LinetypesByLengthOrPoint)
{
    CGmModel route;
    ASSERT_TRUE(route.cupBuild(corner(), nullptr, 2.0, 0.0, 3, 3));
    const double dist[2] = {2.0, 5.0};
    const short shortPens[2] = {0, 7};
    const int intPens[2] = {0, 7};
    CGmPointArray at;
    // Both points lie on the first straight leg, 2 and 5 from the start, so they stand for the
    // same lengths as dist.
    at.append(CGmPoint(2, 0, 0));
    at.append(CGmPoint(5, 0, 0));
    TestModel expected;
    gm_model_append_model(&expected.m, route);
    const uint16_t pens[2] = {0, 7};
    gm_polyarc_adjust_linetype(&expected.m, dist, pens, 2);
    CGmModel a(route), b(route), c(route), d(route);
    a.cupAdjustLinetypes(dist, shortPens, 2);
    b.cupAdjustLinetypes(dist, intPens, 2);
    EXPECT_TRUE(c.cupAdjustLinetypes(at, shortPens));
    EXPECT_TRUE(d.cupAdjustLinetypes(at, intPens));
    // Makes sure that the pens change the route at all; otherwise the comparisons below would also
    // hold for methods that do nothing.
    EXPECT_NE(bytesOf(&expected.m), bytesOf(route));
    for (const CGmModel* m : {&a, &b, &c, &d}) {
        EXPECT_EQ(bytesOf(*m), bytesOf(&expected.m));
    }
    // The third point is off the route. The call then fails as a whole and leaves the route alone,
    // even though the first two points are valid.
    at.append(CGmPoint(5, 5, 0));
    const short three[3] = {0, 7, 1};
    CGmModel e(route);
    EXPECT_FALSE(e.cupAdjustLinetypes(at, three));
    EXPECT_EQ(bytesOf(e), bytesOf(route));
    // With a count of 0 there is nothing to apply and the route stays as it is.
    e.cupAdjustLinetypes(dist, intPens, 0);
    EXPECT_EQ(bytesOf(e), bytesOf(route));
}

TEST(GmModelRoutes, CurveOrArcAsPolyline)
{
    CGmModel curve;
    // This line comes before the curve and must be skipped; its points would fail the radius check
    // below.
    ASSERT_TRUE(curve.addLine(CGmPoint(9, 9, 9), CGmPoint(8, 8, 8), 1));
    ASSERT_TRUE(curve.addCurveStartPoint(CGmPoint(0, 0, 0), 2, 0x01));
    ASSERT_TRUE(curve.addCurveArcPoint(CGmPoint(1, 1, 0), 2));
    ASSERT_TRUE(curve.addCurveEndPoint(CGmPoint(2, 0, 0), 2));
    CGmPointArray pts;
    short pen = -1;
    ASSERT_TRUE(curve.getCurveAsPoly(pts, pen, kPi / 8));
    // The pen comes from the last argument of the start point, 0x01, and not from the 2 given to
    // all three curve points.
    EXPECT_EQ(pen, 0x01);
    ASSERT_GE(pts.length(), 5);
    EXPECT_NEAR(pts[pts.length() - 1].x, 2.0, 1e-9);
    for (int i = 0; i < pts.length(); ++i) {
        // The three curve points lie on a half circle around (1, 0) with radius 1, so each point
        // of the polyline must be at distance 1 from there.
        EXPECT_NEAR(std::hypot(pts[i].x - 1, pts[i].y), 1.0, 1e-9) << i;
    }
    CGmModel arc;
    ASSERT_TRUE(arc.addArc(CGmPoint(0, 0, 0), CGmVector(0, 0, 1), CGmPoint(2, 0, 0), CGmPoint(0, 2, 0), 1, 0));
    ASSERT_TRUE(arc.getCurveAsPoly(pts, pen, kPi / 8));
    // pen still held 1 from the curve, so the 0 is written by this call. The arc is a quarter
    // circle that ends at (0, 2, 0).
    EXPECT_EQ(pen, 0);
    EXPECT_NEAR(pts[pts.length() - 1].y, 2.0, 1e-9);
    CGmModel lines;
    ASSERT_TRUE(lines.addLine(CGmPoint(0, 0, 0), CGmPoint(1, 0, 0), 1));
    // A model with neither a curve nor an arc is refused, and the points of the arc are cleared
    // from the list.
    EXPECT_FALSE(lines.getCurveAsPoly(pts, pen, kPi / 8));
    EXPECT_EQ(pts.length(), 0);
}
