// Points and vectors: snapping, cut-offs, degenerate inputs and the arc helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks the free functions that work on points and vectors, from unit vectors, lengths and angles
// to rotations and the circle through three points. Inputs lie on both sides of the cut-offs,
// below which a length counts as zero, a direction falls back to a fixed axis or a call returns
// -1. Many of the functions write through an output pointer and return a status or a length, so
// the tests often look at the output after a failure as well. For nearly straight arcs the
// expected centre comes from a separate formula in long double.
const gm_point kOrigin{0, 0, 0};

} // namespace

TEST(GmPoint, UnitVectorBuildSnapsAndCutsOff)
{
    // Below the cut-off the length is returned as exactly 0 and the direction falls back to +X: a
    // distance of 1e-6 does not come back as 1e-6.
    struct Case {
        gm_point p, q;
        gm_point wantU;
        double wantLen;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, {1, 0, 0}, 0.0},              // one point
        {{0, 0, 0}, {1e-6, 0, 0}, {1, 0, 0}, 0.0},           // squared distance 1e-12
        {{0, 0, 0}, {0, -4, 0}, {0, -1, 0}, 4.0},
        {{1, 1, 1}, {1, 1, 1 + 2}, {0, 0, 1}, 2.0},
        {{0, 0, 0}, {3, 4, 0}, {0.6, 0.8, 0}, 5.0},
    };
    for (const Case& c : cases) {
        gm_point u{9, 9, 9};
        EXPECT_DOUBLE_EQ(gm_unitvector_build(&c.p, &c.q, &u), c.wantLen);
        EXPECT_TRUE(pointNear(u, c.wantU, 1e-15));
    }
    gm_point u;
    // Only the direction is snapped: the length keeps the small y part, about 1 + 5e-15, so it is
    // just above 1.
    double len = gm_unitvector_build(&kOrigin, gm_point_t(1, 1e-7, 0), &u);
    EXPECT_TRUE(pointExact(u, {1, 0, 0})) << "snapped onto the axis";
    EXPECT_GT(len, 1.0);
}

TEST(GmPoint, UnitVectorBuildXyIgnoresHeight)
{
    gm_point u;
    EXPECT_DOUBLE_EQ(gm_unitvector_build_xy(gm_point_t(0, 0, 5), gm_point_t(0, 2, -7), &u), 2.0);
    EXPECT_TRUE(pointExact(u, {0, 1, 0}));
    EXPECT_EQ(gm_unitvector_build_xy(gm_point_t(0, 0, 0), gm_point_t(0, 0, 9), &u), 0.0);
    EXPECT_TRUE(pointExact(u, {1, 0, 0}));
}

TEST(GmPoint, SetLenRefusesZeroAndSnapsOnlyUnitResults)
{
    gm_point v{0, 0, 0};
    EXPECT_EQ(gm_vector_set_len(&v, 1), -1);
    EXPECT_TRUE(pointExact(v, {0, 0, 0}));
    v = {3, 4, 0};
    EXPECT_EQ(gm_vector_set_len(&v, 10), 0);
    EXPECT_TRUE(pointNear(v, {6, 8, 0}, 1e-12));
    // Scaling to 2 keeps x at 1e-7; normalising then halves it to 5e-8, which is snapped to 0.
    v = {1e-7, 0, 2};
    EXPECT_EQ(gm_vector_set_len(&v, 2), 0);
    EXPECT_NE(v.x, 0.0) << "no snapping for a length other than 1";
    EXPECT_EQ(gm_vector_normalize(&v), 0);
    EXPECT_TRUE(pointExact(v, {0, 0, 1}));
    gm_point copy;
    EXPECT_EQ(gm_vector_normalcopy(&copy, gm_point_t(1e-11, 0, 0)), -1);
    EXPECT_TRUE(pointExact(copy, {1e-11, 0, 0})) << "too short a copy stays as it is";
    EXPECT_EQ(gm_vector_normalcopy_xy(&copy, gm_point_t(0, 0, 3)), -1);
    EXPECT_EQ(gm_vector_normalcopy_xy(&copy, gm_point_t(0, 2, 3)), 0);
    EXPECT_TRUE(pointExact(copy, {0, 1, 0}));
}

TEST(GmPoint, LengthCutsOffBelow1e4)
{
    EXPECT_EQ(gm_vector_get_len(gm_point_t(9e-5, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(gm_vector_get_len(gm_point_t(2e-4, 0, 0)), 2e-4);
    EXPECT_DOUBLE_EQ(gm_vector_get_len(gm_point_t(2, 3, 6)), 7.0);
}

TEST(GmPoint, CrossProductNormalisesOnlyLongResults)
{
    gm_point out;
    gm_vector_crossproduct_normalized(gm_point_t(1, 0, 0), gm_point_t(2, 0, 0), &out);
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
    gm_vector_crossproduct_normalized(gm_point_t(2, 0, 0), gm_point_t(0, 3, 0), &out);
    EXPECT_TRUE(pointExact(out, {0, 0, 1}));
    gm_vector_crossproduct_normalized(gm_point_t(1e-3, 0, 0), gm_point_t(0, 1e-2, 0), &out);
    EXPECT_TRUE(pointExact(out, {0, 0, 1e-5})) << "1e-5 is shorter than 1e-4: left as it is";
    gm_vector_crossproduct(gm_point_t(0, 1, 0), gm_point_t(0, 0, 1), &out);
    EXPECT_TRUE(pointExact(out, {1, 0, 0}));
}

TEST(GmPoint, DefaultNormalIsPerpendicularAndUpwards)
{
    // A vertical vector has no upward normal, so the result is horizontal; its sign follows the
    // direction, -X for up and +X for down.
    struct Case {
        gm_point v, want;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}},
        {{0, 0, -1}, {1, 0, 0}},
        {{0, -5, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        gm_point n;
        gm_vector_default_normal(&c.v, &n);
        EXPECT_TRUE(pointNear(n, c.want, 1e-15));
    }
    gm_point v{1, 2, 1}, n;
    gm_vector_default_normal(&v, &n);
    EXPECT_NEAR(gm_vector_dotproduct(&v, &n), 0.0, 1e-12);
    EXPECT_GT(n.z, 0.0);
    EXPECT_NEAR(gm_vector_get_len(&n), 1.0, 1e-12);
}

TEST(GmPoint, AnglesAndComparisons)
{
    const gm_point x{1, 0, 0}, y{0, 1, 0}, zero{0, 0, 0};
    EXPECT_EQ(gm_vector_angle(&x, gm_point_t(-3, 0, 0)), GM_PI);
    EXPECT_EQ(gm_vector_angle(&zero, &x), 0.0);
    EXPECT_NEAR(gm_vector_angle(&x, gm_point_t(1, 1, 0)), GM_PI / 4, 1e-12);
    // Measured from x towards y over the full turn: -Y gives 270 degrees, not -90. The length of
    // the vector plays no part, as the 2 below shows.
    EXPECT_NEAR(gm_vector_angle_at_plane(gm_point_t(0, -1, 0), &x, &y), 3 * GM_PI / 2, 1e-12);
    EXPECT_NEAR(gm_vector_angle_at_plane(gm_point_t(0, 2, 0), &x, &y), GM_PI / 2, 1e-12);
    EXPECT_EQ(gm_unitvector_angle(&x, &x), 0.0);

    // Parallel covers both directions, so {-2, 0, 0} is parallel and against at once. The
    // tolerance is an angle in radians: 0.0005 off passes at 0.001, 0.01 does not.
    struct Case {
        gm_point a, b;
        double tol;
        int parallel, against, perpendicular;
    } cases[] = {
        {{0, 0, 0}, {1, 2, 3}, 0, 1, 0, 0}, // a zero vector is parallel to everything
        {{1, 0, 0}, {-2, 0, 0}, 0.001, 1, 1, 0},
        {{1, 0, 0}, {1, 0.0005, 0}, 0.001, 1, 0, 0},
        {{1, 0, 0}, {1, 0.01, 0}, 0.001, 0, 0, 0},
        {{1, 0, 0}, {0.0005, 1, 0}, 0.001, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_vector_are_parallel(&c.a, &c.b, c.tol), c.parallel);
        EXPECT_EQ(gm_vector_are_against(&c.a, &c.b, c.tol), c.against);
        EXPECT_EQ(gm_vector_are_perpendicular(&c.a, &c.b, c.tol), c.perpendicular);
    }
    // The slope is 0.1 / 10 = 0.01, an angle of atan(0.01) = 0.0099997, just inside the first
    // tolerance and outside the second.
    EXPECT_EQ(gm_vector_is_horizontal(gm_point_t(10, 0, 0.1), 0.01), 1);
    EXPECT_EQ(gm_vector_is_horizontal(gm_point_t(10, 0, 0.1), 0.005), 0);
    EXPECT_EQ(gm_vector_is_vertical(gm_point_t(0, 0, 1), gm_equangle_tolerance_rad()), 1);
}

TEST(GmPoint, MidwayOfOppositeVectorsFails)
{
    gm_point out;
    EXPECT_EQ(gm_vector_normalized_midway(gm_point_t(2, 0, 0), gm_point_t(0, 5, 0), &out), 0);
    EXPECT_TRUE(pointNear(out, {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-15));
    // Opposite unit vectors add up to zero, which leaves no direction to normalise.
    EXPECT_EQ(gm_vector_normalized_midway(gm_point_t(2, 0, 0), gm_point_t(-1, 0, 0), &out), -1);
}

TEST(GmPoint, MovesKeepThePointForDegenerateDirections)
{
    const gm_point p{1, 2, 3};
    gm_point out;
    gm_point_move_p(&out, &p, &p, 50);
    EXPECT_TRUE(pointExact(out, p));
    gm_point_move_p(&out, &p, gm_point_t(1, 4, 3), -3);
    EXPECT_TRUE(pointNear(out, {1, -1, 3}));
    // A vector this short gives no usable direction, so the distance of 10 is dropped instead of
    // being applied along a fallback axis.
    gm_point_move_v(&out, &p, gm_point_t(1e-6, 0, 0), 10);
    EXPECT_TRUE(pointExact(out, p));
    gm_point_move_v(&out, &p, gm_point_t(0, 0, 7), 2);
    EXPECT_TRUE(pointNear(out, {1, 2, 5}));
    // No normalising here: z becomes 3 + 2 * 7 = 17, where the call above gave 3 + 2 = 5.
    gm_point_move_unitv(&out, &p, gm_point_t(0, 0, 7), 2);
    EXPECT_TRUE(pointNear(out, {1, 2, 17})) << "the unit vector is taken as given";
    out = p;
    gm_point_copy_sum(&out, &out, gm_point_t(1, 1, 1));
    EXPECT_TRUE(pointExact(out, {2, 3, 4})) << "output may be the input";
    gm_point_copy_mid(&out, &out, gm_point_t(0, 1, 0));
    EXPECT_TRUE(pointExact(out, {1, 2, 2}));
    gm_point_copy_xy(&out, &p);
    EXPECT_TRUE(pointExact(out, {1, 2, 0}));
}

TEST(GmPoint, RotationsAreRightHanded)
{
    // One point goes through all three turns, from Y to Z to X and back to Y; a left-handed turn
    // would give the negative axis.
    gm_point p{0, 1, 0};
    gm_point_rotate_by_x(&p, GM_PI_2);
    EXPECT_TRUE(pointNear(p, {0, 0, 1}, 1e-12));
    gm_point_rotate_by_y(&p, GM_PI_2);
    EXPECT_TRUE(pointNear(p, {1, 0, 0}, 1e-12));
    gm_point_rotate_by_z(&p, GM_PI_2);
    EXPECT_TRUE(pointNear(p, {0, 1, 0}, 1e-12));
}

TEST(GmPoint, SortByZIsStableAndSwapExchanges)
{
    gm_point a{1, 0, 5}, b{2, 0, 5};
    // Equal heights must not swap: a keeps its x. After b drops to 4 the whole points change
    // places, x included, not just the heights.
    gm_point_sort_by_z(&a, &b);
    EXPECT_EQ(a.x, 1.0);
    b.z = 4;
    gm_point_sort_by_z(&a, &b);
    EXPECT_EQ(a.x, 2.0);
    EXPECT_EQ(a.z, 4.0);
    gm_point_swap(&a, &b);
    EXPECT_EQ(a.x, 1.0);
}

TEST(GmPoint, CircleThroughThreePoints)
{
    gm_point centre, normal;
    EXPECT_EQ(gm_arc_circlecenter(gm_point_t(-1, 0, 0), gm_point_t(0, 1, 0), gm_point_t(1, 0, 0), &centre, &normal), 0);
    EXPECT_TRUE(pointNear(centre, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(pointExact(normal, {0, 0, -1})) << "clockwise seen from +Z";

    // The midpoint is (0 + 4) / 2 = 2, and the through point at 1 plays no part. The normal was
    // {0, 0, -1} from the call before, so the +Z here is written by the failing call.
    EXPECT_EQ(gm_arc_circlecenter(gm_point_t(0, 0, 0), gm_point_t(1, 0, 0), gm_point_t(4, 0, 0), &centre, &normal), -1);
    EXPECT_TRUE(pointExact(centre, {2, 0, 0})) << "collinear: the midpoint of the first and last";
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));

    EXPECT_EQ(gm_arc_circlecenter(gm_point_t(3, 3, 3), gm_point_t(1, 0, 0), gm_point_t(3, 3, 3), &centre, nullptr), -1);
    EXPECT_TRUE(pointExact(centre, {3, 3, 3}));

    // A circle off-centre in a tilted plane: the centre is equally far from all three points.
    gm_point p1{5, 1, 2}, p2{2, 4, 1}, p3{-1, 0, 3};
    ASSERT_EQ(gm_arc_circlecenter(&p1, &p2, &p3, &centre, &normal), 0);
    double r1 = std::sqrt(std::pow(p1.x - centre.x, 2) + std::pow(p1.y - centre.y, 2) + std::pow(p1.z - centre.z, 2));
    double r2 = std::sqrt(std::pow(p2.x - centre.x, 2) + std::pow(p2.y - centre.y, 2) + std::pow(p2.z - centre.z, 2));
    double r3 = std::sqrt(std::pow(p3.x - centre.x, 2) + std::pow(p3.y - centre.y, 2) + std::pow(p3.z - centre.z, 2));
    EXPECT_NEAR(r1, r2, 1e-9);
    EXPECT_NEAR(r1, r3, 1e-9);

    EXPECT_EQ(gm_arc_normal(gm_point_t(1, 0, 0), gm_point_t(0, 1, 0), gm_point_t(-1, 0, 0), &normal), 0);
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));
    EXPECT_EQ(gm_arc_normal(gm_point_t(1, 0, 0), gm_point_t(2, 0, 0), gm_point_t(3, 0, 0), &normal), -1);
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));
}

namespace {

// The circumcentre by the cross-product formula about p3, in extended precision:
// c = p3 + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2), a = p1 - p3, b = p2 - p3.
gm_point circumcentre(const gm_point& p1, const gm_point& p2, const gm_point& p3)
{
    using L = long double;
    // Converted before the subtraction, so the differences from p3 are formed in long double.
    const L a[3] = {L(p1.x) - p3.x, L(p1.y) - p3.y, L(p1.z) - p3.z};
    const L b[3] = {L(p2.x) - p3.x, L(p2.y) - p3.y, L(p2.z) - p3.z};
    const auto crossL = [](const L* u, const L* v, L* out) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    const L aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const L bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    L axb[3], m[3], k[3];
    crossL(a, b, axb);
    for (int i = 0; i < 3; ++i)
        m[i] = aa * b[i] - bb * a[i];
    crossL(m, axb, k);
    // This is zero for points on one line, so the formula needs three points that do span a
    // circle.
    const L d = 2 * (axb[0] * axb[0] + axb[1] * axb[1] + axb[2] * axb[2]);
    return {static_cast<double>(p3.x + k[0] / d), static_cast<double>(p3.y + k[1] / d),
            static_cast<double>(p3.z + k[2] / d)};
}

// Turned about x by 35 degrees and then about z by 20 degrees, so that no coordinate is 0.
gm_point tilted(gm_point p)
{
    gm_point_rotate_by_x(&p, 35 * GM_PI / 180);
    gm_point_rotate_by_z(&p, 20 * GM_PI / 180);
    return p;
}

} // namespace

TEST(GmPoint, NearlyStraightArcsGiveTheirTrueCircle)
{
    // The through point is a hair off the chord (sagitta 5e-5 of it), or close to the end
    // of a half circle: the angle at p1 is too small for the normalised cross product.
    const double a = 1e-4;
    // The angles at p1 are about 0.05 / 500 = 1e-4, 0.02 / 300 = 6.7e-5 and, as an inscribed
    // angle, 1e-4 / 2 = 5e-5. Cross products of unit vectors that close together fall under the
    // length of 1e-4 at which normalising stops.
    struct Case {
        const char* name;
        gm_point p1, p2, p3;
    } cases[] = {
        {"sagitta 0.05 on a chord of 1000", {0, 0, 0}, {500, 0.05, 0}, {1000, 0, 0}},
        {"sagitta 0.02 on a chord of 1000", {0, 0, 0}, {300, -0.02, 0}, {1000, 0, 0}},
        {"half circle, through point 1e-4 rad from the end",
         {-1000, 0, 0}, {1000 * std::cos(a), 1000 * std::sin(a), 0}, {1000, 0, 0}},
        {"tilted plane, sagitta 0.05", tilted({0, 0, 0}), tilted({500, 0.05, 0}), tilted({1000, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gm_point want = circumcentre(c.p1, c.p2, c.p3);
        // The tolerance below is relative: with a radius of 2.5 million it allows 0.0025, while
        // the half circle of radius 1000 allows 1e-6.
        const double radius = std::sqrt(std::pow(c.p1.x - want.x, 2) + std::pow(c.p1.y - want.y, 2) +
                                        std::pow(c.p1.z - want.z, 2));
        gm_point centre, normal;
        ASSERT_EQ(gm_arc_circlecenter(&c.p1, &c.p2, &c.p3, &centre, &normal), 0);
        EXPECT_TRUE(pointNear(centre, want, radius * 1e-9))
            << centre.x << ", " << centre.y << ", " << centre.z << " against " << want.x << ", " << want.y << ", "
            << want.z;
        const double len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        EXPECT_NEAR(len, 1.0, 1e-12);
        // Counter-clockwise about the normal: along (p2 - p1) x (p3 - p1).
        const gm_point d12{c.p2.x - c.p1.x, c.p2.y - c.p1.y, c.p2.z - c.p1.z};
        const gm_point d13{c.p3.x - c.p1.x, c.p3.y - c.p1.y, c.p3.z - c.p1.z};
        gm_point turn;
        gm_vector_crossproduct(&d12, &d13, &turn);
        // The dot product equals the length of turn only if the normal is a unit vector in the
        // same sense; a reversed one gives the negative length.
        EXPECT_NEAR(gm_vector_dotproduct(&normal, &turn), std::sqrt(gm_vector_dotproduct(&turn, &turn)),
                    1e-9 * std::sqrt(gm_vector_dotproduct(&turn, &turn)));
        gm_point planeNormal;
        ASSERT_EQ(gm_arc_normal(&c.p1, &c.p2, &c.p3, &planeNormal), 0);
        EXPECT_TRUE(pointNear(planeNormal, normal, 1e-15));
    }
    // Written out: the centre lies 2,499,999.975 below the chord's middle.
    gm_point centre;
    // The radius is (500 * 500 + 0.05 * 0.05) / (2 * 0.05) = 2500000.025, and the centre lies that
    // far below the through point: 0.05 - 2500000.025 = -2499999.975.
    ASSERT_EQ(gm_arc_circlecenter(gm_point_t(0, 0, 0), gm_point_t(500, 0.05, 0), gm_point_t(1000, 0, 0), &centre,
                                  nullptr),
              0);
    EXPECT_NEAR(centre.x, 500, 1e-6);
    EXPECT_NEAR(centre.y, -2499999.975, 1e-3);
}

TEST(GmPoint, ArcAboutACentreTurnsTheShortWay)
{
    gm_point centre, normal;
    // With no through point the turn is the shorter one, 90 degrees from X to Y, hence +Z.
    EXPECT_EQ(gm_arc_center_normal(&kOrigin, gm_point_t(1, 0, 0), nullptr, gm_point_t(0, 1, 0), &centre, &normal), 0);
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));
    EXPECT_TRUE(pointExact(centre, kOrigin));
    // Only 0.05 degrees short of a half turn, where the two ways round are nearly equal, the call
    // reports failure.
    double a = 179.95 * GM_PI / 180;
    EXPECT_EQ(gm_arc_center_normal(&kOrigin, gm_point_t(1, 0, 0), nullptr, gm_point_t(std::cos(a), std::sin(a), 0),
                                   &centre, &normal),
              -1);
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));
    EXPECT_EQ(gm_arc_center_normal(&kOrigin, gm_point_t(1, 0, 0), nullptr, gm_point_t(1, 0, 0), &centre, &normal), -1);
    // A through point settles the half turn: from 180 over 270 to 360 degrees is
    // counter-clockwise, so the call succeeds with +Z.
    EXPECT_EQ(gm_arc_center_normal(&kOrigin, gm_point_t(-1, 0, 0), gm_point_t(0, -1, 0), gm_point_t(1, 0, 0), &centre,
                                   &normal),
              0);
    EXPECT_TRUE(pointExact(normal, {0, 0, 1}));
}

TEST(GmPoint, AngleHelpersAndPlaneSide)
{
    // Second minus first, brought back by a full turn: -6 + 6.283 = 0.283, the short way round.
    EXPECT_NEAR(gm_angle_delta(3.0, -3.0), -6.0 + GM_2PI, 1e-15);
    EXPECT_NEAR(gm_angle_delta(-3.0, 3.0), 6.0 - GM_2PI, 1e-15);
    EXPECT_EQ(gm_angle_delta(1.0, 2.0), 1.0);
    const gm_point x{1, 0, 0};
    // Only the second argument differs between the two calls; it decides between 270 and 90
    // degrees.
    EXPECT_NEAR(gm_angle_around(gm_point_t(0, 1, 0), gm_point_t(-1, 0, 0), &x), GM_2PI - GM_PI_2, 1e-12);
    EXPECT_NEAR(gm_angle_around(gm_point_t(0, 1, 0), gm_point_t(1, 1, 0), &x), GM_PI_2, 1e-12);
    const gm_point up{0, 0, 1};
    // The sign is that of the first point minus the second along the normal: 0 - 1e-4 gives -1. A
    // gap of 4e-5 still counts as in the plane, and the 5, 5 sideways do not matter.
    EXPECT_EQ(gm_point_plane_side(&kOrigin, gm_point_t(0, 0, 1e-4), &up), -1);
    EXPECT_EQ(gm_point_plane_side(&kOrigin, gm_point_t(0, 0, -1e-4), &up), 1);
    EXPECT_EQ(gm_point_plane_side(&kOrigin, gm_point_t(5, 5, 4e-5), &up), 0);
}
