// Intersections and nearest points of lines, segments, planes, tubes and boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks the kernel's line, segment, plane, tube and box functions against hand-worked cases and
// random skew lines. Each function returns a status and writes a point through its last pointers,
// so most checks come in pairs: first the code, then the point. The point matters on failure too,
// because several functions then hand back the start point, the nearest point or zeros. The axis
// vectors here serve both as unit directions and as positions.
const gm_point O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

} // namespace

TEST(GmIntersect, LineAndPlane)
{
    gm_point out;
    EXPECT_EQ(gm_line_plane_intersection(gm_point_t(1, 2, 5), &Z, &O, &Z, &out), 0);
    EXPECT_TRUE(pointNear(out, {1, 2, 0}));
    // 89.95 degrees from the normal: within 0.1 degree of parallel to the plane.
    double a = 89.95 * GM_PI / 180;
    // The direction leans a degrees away from the normal Z, so it meets the plane at 90 - a. At
    // 89.95 that is 0.05 degrees, which counts as parallel and hands back the line's own point.
    gm_point dir{std::sin(a), 0, std::cos(a)}, lp{3, 3, 3};
    EXPECT_EQ(gm_line_plane_intersection(&lp, &dir, &O, &Z, &out), -1);
    EXPECT_TRUE(pointExact(out, lp));
    // Now 0.2 degrees from the plane, which is enough. The hit lies about 860 units away along the
    // line, yet z must still come out as 0.
    a = 89.8 * GM_PI / 180;
    dir = {std::sin(a), 0, std::cos(a)};
    EXPECT_EQ(gm_line_plane_intersection(&lp, &dir, &O, &Z, &out), 0);
    EXPECT_NEAR(out.z, 0.0, 1e-9);
    EXPECT_EQ(gm_line_p_nearest_to_p(&O, &X, gm_point_t(4, 5, 6), &out), 0);
    EXPECT_TRUE(pointExact(out, {4, 0, 0}));
}

TEST(GmIntersect, LineAtDistanceFromLine)
{
    gm_point out;
    EXPECT_EQ(gm_line_p_nearest_to_line(gm_point_t(2, 0, 0), &X, gm_point_t(0, 5, 3), &Y, &out), 0);
    EXPECT_TRUE(pointNear(out, {0, 0, 0}));
    // Parallel lines have no single nearest point; the result is -1 and the line's start point.
    EXPECT_EQ(gm_line_p_nearest_to_line(gm_point_t(2, 0, 0), &X, gm_point_t(0, 5, 3), &X, &out), -1);
    EXPECT_TRUE(pointExact(out, {2, 0, 0}));

    // The size argument is a diameter: 2.0 puts the wall at x = -1, not at -2.
    EXPECT_EQ(gm_line_tube_intersection(gm_point_t(-10, 0, 0), &X, &O, &Z, 2.0, &out), 0);
    EXPECT_TRUE(pointNear(out, {-1, 0, 0}));
    EXPECT_EQ(gm_line_tube_intersection(gm_point_t(10, 0, 0), &X, &O, &Z, 2.0, &out), 0);
    EXPECT_TRUE(pointNear(out, {1, 0, 0})) << "entered on the side of p0";
    // The axis passes 5 away from the line while the radius is 1, so the tube is missed. The
    // result 1 comes with the point of the line nearest to the axis.
    EXPECT_EQ(gm_line_tube_intersection(gm_point_t(-10, 0, 0), &X, gm_point_t(0, 5, 0), &Z, 2.0, &out), 1);
    EXPECT_TRUE(pointNear(out, {0, 0, 0}));

    // p0 on line 2: found only for distance 0.
    EXPECT_EQ(gm_line_p_at_dist_from_line(gm_point_t(0, 0, 7), &X, &O, &Z, 0.0, &out), 0);
    // The start point is itself the nearest point here, so there is no side on which to look for a
    // point at distance 1.
    EXPECT_EQ(gm_line_p_at_dist_from_line(gm_point_t(0, 0, 7), &X, &O, &Z, 1.0, &out), -2);
    EXPECT_TRUE(pointExact(out, {0, 0, 7}));
    // p0 already nearest: 1 while the lines stay further apart than dist, else -2.
    EXPECT_EQ(gm_line_p_at_dist_from_line(gm_point_t(0, 0, 3), &X, gm_point_t(0, 5, 0), &Y, 2.0, &out), 1);
    // The two lines are 3 apart. A distance of 2 is never reached, which gives 1; a distance of 4
    // exists on both sides of p0 with nothing to choose between them, which gives -2.
    EXPECT_EQ(gm_line_p_at_dist_from_line(gm_point_t(0, 0, 3), &X, gm_point_t(0, 5, 0), &Y, 4.0, &out), -2);
}

// Random skew lines: the nearest points of both lines join perpendicularly to both, and the
// point found at a distance lies on line 1 at that distance from line 2, between p0 and the nearest point.
TEST(GmIntersect, RandomSkewLines)
{
    // The fixed seed repeats the same generator sequence in each run, so the index printed on a
    // failure can be found again.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> coord(-50, 50);
    auto randomUnit = [&] {
        gm_point v{coord(rng), coord(rng), coord(rng)};
        gm_vector_normalize(&v);
        return v;
    };
    // Measures the distance without the kernel's line functions, by projecting p onto the line
    // through q. It holds only for a unit-length u, since t is used as a length along it.
    auto lineDistance = [](const gm_point& p, const gm_point& q, const gm_point& u) {
        double t = (p.x - q.x) * u.x + (p.y - q.y) * u.y + (p.z - q.z) * u.z;
        gm_point f{q.x + t * u.x - p.x, q.y + t * u.y - p.y, q.z + t * u.z - p.z};
        return std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    };
    int checked = 0;
    for (int i = 0; i < 500; ++i) {
        gm_point p0{coord(rng), coord(rng), coord(rng)}, q{coord(rng), coord(rng), coord(rng)};
        gm_point d1 = randomUnit(), d2 = randomUnit();
        // For nearly parallel lines a tiny rounding error moves the nearest point a long way, and
        // the 1e-7 bounds below would not hold.
        if (gm_vector_are_parallel(&d1, &d2, 0.05)) {
            continue;
        }
        gm_point n1, n2;
        ASSERT_EQ(gm_line_p_nearest_to_line(&p0, &d1, &q, &d2, &n1), 0);
        ASSERT_EQ(gm_line_p_nearest_to_line(&q, &d2, &p0, &d1, &n2), 0);
        gm_point join{n2.x - n1.x, n2.y - n1.y, n2.z - n1.z};
        EXPECT_NEAR(gm_vector_dotproduct(&join, &d1), 0.0, 1e-7) << i;
        EXPECT_NEAR(gm_vector_dotproduct(&join, &d2), 0.0, 1e-7) << i;
        EXPECT_NEAR(lineDistance(n1, p0, d1), 0.0, 1e-7) << i;

        double h = lineDistance(n1, q, d2);
        double start = lineDistance(p0, q, d2);
        // Leaves out lines that almost touch and starts that are hardly further away than the
        // minimum, so that the distance chosen next lies clearly between the two.
        if (h < 1e-3 || start <= h + 1.0) {
            continue;
        }
        // Halfway between the smallest distance and that of p0: with h = 4 and start = 10 this
        // asks for 7.
        double dist = h + 0.5 * (start - h);
        gm_point out;
        ASSERT_EQ(gm_line_p_at_dist_from_line(&p0, &d1, &q, &d2, dist, &out), 0) << i;
        EXPECT_NEAR(lineDistance(out, q, d2), dist, 1e-7) << i;
        EXPECT_NEAR(lineDistance(out, p0, d1), 0.0, 1e-7) << i;
        double toStart = std::sqrt(std::pow(out.x - p0.x, 2) + std::pow(out.y - p0.y, 2) + std::pow(out.z - p0.z, 2));
        double nearToStart = std::sqrt(std::pow(n1.x - p0.x, 2) + std::pow(n1.y - p0.y, 2) + std::pow(n1.z - p0.z, 2));
        EXPECT_LT(toStart, nearToStart) << i;
        gm_point far;
        // Half the smallest distance cannot occur on the line, so the nearest point is returned
        // instead.
        EXPECT_EQ(gm_line_p_at_dist_from_line(&p0, &d1, &q, &d2, h * 0.5, &far), 1) << "never that close";
        EXPECT_TRUE(pointNear(far, n1, 1e-7));
        ++checked;
    }
    // Without this the test would also pass if the skips above left nothing to check.
    EXPECT_GT(checked, 100);
}

TEST(GmIntersect, LinePointAtDistanceFromNearest)
{
    gm_point q{0, 1, 0}, out;
    // The distance counts along the line from the foot of q, not from q itself. The foot is the
    // origin, so a start at x = 2 gives x = 1, which is sqrt(2) away from q.
    EXPECT_EQ(gm_line_p_at_dist_from_nearest(gm_point_t(2, 0, 0), &X, &q, 1.0, &out), 0);
    EXPECT_TRUE(pointNear(out, {1, 0, 0}));
    EXPECT_EQ(gm_line_p_at_dist_from_nearest(gm_point_t(-2, 0, 0), &X, &q, 1.0, &out), 0);
    EXPECT_TRUE(pointNear(out, {-1, 0, 0}));
    // The start is the foot itself, so no side is given to step towards; the result is -1 and the
    // start point.
    EXPECT_EQ(gm_line_p_at_dist_from_nearest(&O, &X, &q, 1.0, &out), -1) << "perpendicular to p0 - q";
    EXPECT_TRUE(pointExact(out, O));
}

TEST(GmIntersect, SegmentCrossingInPlan)
{
    // Want is 0 for a crossing within both segments, 1 when it lies outside A, 2 when it lies
    // within A but outside B, and -1 when there is none. With 1 and 2 the crossing of the extended
    // lines is still returned: the second case gives x = 3 for an A that ends at 2.
    struct Case {
        gm_point a1, a2, b1, b2;
        int want;
        gm_point wantOut;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0, {1, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1, {3, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 3, 0}, 2, {1, 0, 0}},
        {{0, 0, 0}, {2, 0, 2}, {1, -1, 9}, {1, 1, 9}, 0, {1, 0, 1}}, // z along A
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, -1, {0, 0, 0}}, // parallel and apart
        {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {3, 0, 0}, -1, {0, 0, 0}}, // overlapping: parallel
        {{0, 0, 0}, {0, 0, 5}, {1, -1, 0}, {1, 1, 0}, -1, {0, 0, 0}}, // A has no plan length
    };
    for (const Case& c : cases) {
        // Starts with values no case expects, so a result of -1 must really write the zeros.
        gm_point out{9, 9, 9};
        EXPECT_EQ(gm_lineseg_intersection_xy(&c.a1, &c.a2, &c.b1, &c.b2, &out), c.want);
        EXPECT_TRUE(pointNear(out, c.wantOut));
    }
    // 7 is no valid result, so the checks show that both values were written.
    uint16_t endA = 7, endB = 7;
    gm_point out;
    // The shared corner is the second point of A and the first of B, hence 2 and 1. When no end
    // point is touched the value is 0.
    EXPECT_EQ(gm_lineseg_intersection_xy_ex(gm_point_t(0, 0, 0), gm_point_t(2, 0, 0), gm_point_t(2, 0, 0),
                                            gm_point_t(2, 3, 0), &out, 0, &endA, &endB),
              0);
    EXPECT_EQ(endA, 2);
    EXPECT_EQ(endB, 1);
    // The same segments as the third case, but with the flag set to 1 the crossing is not written.
    out = {5, 5, 5};
    EXPECT_EQ(gm_lineseg_intersection_xy_ex(gm_point_t(0, 0, 0), gm_point_t(2, 0, 0), gm_point_t(1, 1, 0),
                                            gm_point_t(1, 3, 0), &out, 1, &endA, &endB),
              2);
    EXPECT_TRUE(pointExact(out, {5, 5, 5})) << "a test only leaves out alone when it stops early";
    EXPECT_EQ(endA, 0);

    // These lines are given by point and direction and have no ends, unlike the segments above.
    EXPECT_EQ(gm_line_intersection_xy(gm_point_t(0, 5, 0), &X, gm_point_t(3, 0, 0), &Y, &out), 0);
    EXPECT_TRUE(pointNear(out, {3, 5, 0}));
    EXPECT_EQ(gm_line_intersection_xy(gm_point_t(0, 5, 0), &X, gm_point_t(-3, -1, 0), &Y, &out), 0)
        << "a crossing behind the start still counts";
    EXPECT_TRUE(pointNear(out, {-3, 5, 0}));
    EXPECT_EQ(gm_line_intersection_xy(&O, &X, gm_point_t(0, 1, 0), &X, &out), -1);
}

TEST(GmIntersect, PointOnSegment)
{
    gm_point a{0, 0, 0}, b{10, 0, 0};
    // Position is 0 off the segment, 1 between its ends, 2 at a and 3 at b. Height is ignored, as
    // the case with z = 3 shows. The tolerance lies between 8e-6, which still counts as on, and
    // about 1.13e-5, the distance of the diagonal case from a.
    struct Case {
        gm_point p;
        int position, on, onXy;
    } cases[] = {
        {{0, 0, 0}, 2, 1, 1},
        {{10, 0, 0}, 3, 1, 1},
        {{5, 0, 0}, 1, 1, 1},
        {{5, 1e-3, 0}, 0, 0, 0},
        {{5, 5e-6, 0}, 1, 1, 1},
        {{-8e-6, 8e-6, 0}, 0, 0, 0}, // inside the tolerance box, outside the rounded end
        {{-8e-6, 0, 0}, 2, 1, 1},
        {{5, 0, 3}, 1, 1, 1},
        {{12, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_lineseg_p_position_xy(&a, &b, &c.p), c.position) << c.p.x << ", " << c.p.y;
        // This form takes start, point, unit direction and length; X and 10.0 describe the same
        // segment a-b as the other two calls.
        EXPECT_EQ(gm_lineseg_p_on(&a, &c.p, &X, 10.0), c.on) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(gm_lineseg_p_on_xy(&c.p, &a, &b), c.onXy) << c.p.x << ", " << c.p.y;
    }
    EXPECT_EQ(gm_lineseg_p_position_xy(&a, gm_point_t(5e-6, 0, 0), gm_point_t(3, 0, 0)), 0) << "segment too short";
}

TEST(GmIntersect, HorizontalAndVerticalSegments)
{
    // A rise of 0.1 over 10 is a slope of about 0.0099997 rad, just inside the tolerance 0.01 and
    // outside 0.005.
    gm_point a{0, 0, 0}, b{10, 0, 0.1};
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &b, 1.54), 0) << "beyond 88.2 degrees";
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &b, -0.1), 0);
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &b, 0.01), 1);
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &b, 0.005), 0);
    EXPECT_EQ(gm_lineseg_is_vertical(&a, gm_point_t(0.1, 0, 10), 0.01), 1);
    EXPECT_EQ(gm_lineseg_is_vertical(&a, gm_point_t(0.1, 0, 10), 0.005), 0);
    // An exactly vertical segment passes with tolerance 0, so the limit itself is included.
    EXPECT_EQ(gm_lineseg_is_vertical(&a, gm_point_t(0, 0, 1), 0.0), 1);
}

TEST(GmIntersect, NearestPointsOfSegments)
{
    gm_point a{0, 0, 0}, b{10, 0, 0}, out;
    // Want names where the nearest point fell: 0 inside the segment, 1 at a, 2 at b.
    struct Case {
        gm_point q;
        int want;
        gm_point wantOut;
    } cases[] = {
        {{12, 3, 0}, 2, {10, 0, 0}},
        {{-1, 3, 0}, 1, {0, 0, 0}},
        {{4, 3, 3}, 0, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_lineseg_p_nearest_to_p(&a, &b, &c.q, &out), c.want);
        EXPECT_TRUE(pointNear(out, c.wantOut));
    }
    // A segment of 5e-6 is too short to have a direction, so the result is -1 with its first
    // point.
    EXPECT_EQ(gm_lineseg_p_nearest_to_p(&a, gm_point_t(5e-6, 0, 0), &b, &out), -1);
    EXPECT_TRUE(pointExact(out, a));

    // The other line runs along Y, so its x alone decides: 4 falls inside, while 15 and -5 are cut
    // back to b and a.
    EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &b, gm_point_t(4, 0, 3), &Y, &out), 0);
    EXPECT_TRUE(pointNear(out, {4, 0, 0}));
    EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &b, gm_point_t(15, 0, 3), &Y, &out), 2);
    EXPECT_TRUE(pointExact(out, b));
    EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &b, gm_point_t(-5, 0, 3), &Y, &out), 1);
    EXPECT_TRUE(pointExact(out, a));
    EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &b, gm_point_t(0, 3, 0), &X, &out), -1);

    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &b, gm_point_t(4, -1, 2), gm_point_t(4, 1, 2), &out), 0);
    EXPECT_TRUE(pointNear(out, {4, 0, 0}));
    // The extended line of c-e would pass above the segment at y = 0, but c-e only starts at y =
    // 2.
    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &b, gm_point_t(4, 2, 2), gm_point_t(4, 5, 2), &out), 0);
    EXPECT_TRUE(pointNear(out, {4, 0, 0})) << "clamped to c: the point nearest to c";
    // Unlike the two functions above, this one returns 0 even when the point is cut back to an
    // end, so a caller cannot tell from the code that b was hit.
    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &b, gm_point_t(14, -1, 0), gm_point_t(14, 1, 0), &out), 0);
    EXPECT_TRUE(pointExact(out, b)) << "nearest point at an end of a-b";
    // A first segment without length is an error, while a second one without length is accepted as
    // a point, as the next case shows.
    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &a, gm_point_t(4, -1, 0), gm_point_t(4, 1, 0), &out), -1);
    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &b, gm_point_t(3, 3, 0), gm_point_t(3, 3, 0), &out), 0);
    EXPECT_TRUE(pointNear(out, {3, 0, 0})) << "c-e a point: nearest to c";
}

TEST(GmIntersect, LineAndBox)
{
    // The result is the number of the face that is entered. In these cases 1 is the +length face,
    // 3 and 4 are the +width and -width faces, and 5 is the +height face. The origin given is the
    // box centre, so a size of 1 puts the faces at 0.5.
    gm_point out;
    // A unit cube about the origin, length along X, height along Z.
    EXPECT_EQ(gm_line_box_intersection(gm_point_t(5, 0, 0), gm_point_t(-1, 0, 0), &O, &X, &Z, 1, 1, 1, &out), 1);
    EXPECT_TRUE(pointNear(out, {0.5, 0, 0}));
    EXPECT_EQ(gm_line_box_intersection(gm_point_t(0, 0, 5), gm_point_t(0, 0, -1), &O, &X, &Z, 1, 1, 1, &out), 5);
    EXPECT_TRUE(pointNear(out, {0, 0, 0.5}));
    EXPECT_EQ(gm_line_box_intersection(gm_point_t(0, -5, 0), gm_point_t(0, 1, 0), &O, &X, &Z, 1, 1, 1, &out), 4);
    EXPECT_TRUE(pointNear(out, {0, -0.5, 0})) << "width axis = height x length = +Y";
    // Beside the box: minus the face whose plane the line crosses.
    EXPECT_EQ(gm_line_box_intersection(gm_point_t(5, 3, 0), gm_point_t(-1, 0, 0), &O, &X, &Z, 1, 1, 1, &out), -1);
    // At y = 3 the line passes the cube, whose half width is 0.5. The point is where it cuts the
    // plane of face 1, so callers must look at the sign before using it.
    EXPECT_TRUE(pointNear(out, {0.5, 3, 0}));
    // A long box: the line enters through the side even though it starts off the end.
    EXPECT_EQ(gm_line_box_intersection(gm_point_t(3, 5, 0), gm_point_t(0, -1, 0), &O, &X, &Z, 10, 2, 2, &out), 3);
    // The width of 2 puts the side face at y = 1, and x = 3 is well within the half length of 5.
    EXPECT_TRUE(pointNear(out, {3, 1, 0}));
}
