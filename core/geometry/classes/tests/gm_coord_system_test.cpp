// The coordinate-system class: frames, local rotations, moves between frames, inverses and the
// rotation axis and angle between two direction pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/classes/gm_coord_system.h"
#include "gm_class_test_util.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks the coordinate-system class by its effect on points and directions as well as by its
// stored numbers. A frame is a 4x4 matrix with axes in the columns and the origin in the last one;
// the tests build it, turn it, invert it, multiply it and carry geometry through it. Results of
// the axis-and-angle search are judged by a separate Rodrigues rotation from the test helpers, so
// they need not agree with the class's own matrix code. The random tests seed their generator with
// fixed numbers, so a failing round comes back when the same build runs again.
constexpr double kPi = 3.141592653589793;

::testing::AssertionResult isIdentity(const CGmCoordSystem& cs, double tol)
{
    for (int i = 0; i < 16; ++i) {
        // The 16 elements lie row after row, so the diagonal has the indices 0, 5, 10 and 15, the
        // multiples of 5.
        const double want = i % 5 == 0 ? 1.0 : 0.0;
        if (std::fabs(cs.m[i] - want) > tol) {
            return ::testing::AssertionFailure() << "element " << i << " is " << cs.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// The x direction must be drawn first, since the third argument of init is built perpendicular to
// it. init then derives Y as Z x X, which gives a right-handed frame of unit axes.
CGmCoordSystem randomFrame(std::mt19937& rng)
{
    const CGmVector x = randomUnit(rng);
    CGmCoordSystem cs;
    cs.init(randomPoint(rng), x, randomPerpendicular(rng, x));
    return cs;
}

} // namespace

TEST(GmCoordSystem, FramesAndColumns)
{
    const CGmCoordSystem identity;
    // A tolerance of 0 demands exact ones and zeros, because an element fails only when its error
    // is greater than the tolerance.
    EXPECT_TRUE(isIdentity(identity, 0));

    CGmCoordSystem cs;
    // The directions have lengths 5 and 2, so a missing normalisation would show in the axes read
    // back. Y follows from (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    cs.init(CGmPoint(1, 2, 3), CGmVector(0, 5, 0), CGmVector(0, 0, 2));
    EXPECT_TRUE(pointExact(cs.origo(), {1, 2, 3}));
    EXPECT_TRUE(pointExact(cs.x(), {0, 1, 0})) << "normalised";
    EXPECT_TRUE(pointExact(cs.y(), {-1, 0, 0})) << "Y = Z x X";
    EXPECT_TRUE(pointExact(cs.z(), {0, 0, 1}));
    // Rows of four doubles, the axes in columns and the origin in the last.
    const double(&rows)[4][4] = cs;
    // Row 0, column 3 is the x of the origin, and row 1, column 0 is the y of the X axis. A
    // transposed layout would swap these places and fail.
    EXPECT_EQ(rows[0][3], 1.0);
    EXPECT_EQ(rows[1][0], 1.0);
    EXPECT_EQ(rows[3][3], 1.0);

    // The axes differ in length and Z is not perpendicular to X, so any tidying up by set would
    // change what get returns.
    cs.set(CGmPoint(4, 5, 6), CGmVector(2, 0, 0), CGmVector(0, 3, 0), CGmVector(1, 1, 0));
    CGmPoint o;
    CGmVector x, y, z;
    cs.get(o, x, y, z);
    EXPECT_TRUE(pointExact(o, {4, 5, 6}));
    EXPECT_TRUE(pointExact(x, {2, 0, 0})) << "set does not normalise";
    EXPECT_TRUE(pointExact(z, {1, 1, 0}));

    // The first column reads (0, 1, 0) but the first row (0, -1, 0), so the check of the X axis
    // below tells columns from rows.
    const double given[4][4] = {{0, -1, 0, 7}, {1, 0, 0, 8}, {0, 0, 1, 9}, {0, 0, 0, 1}};
    cs = given;
    EXPECT_TRUE(pointExact(cs.x(), {0, 1, 0}));
    EXPECT_TRUE(pointExact(cs.origo(), {7, 8, 9}));
    CGmCoordSystem copy(cs);
    cs.setIdentity();
    EXPECT_TRUE(pointExact(copy.origo(), {7, 8, 9}));

    // The move is stored negated: a shift by (1, -2, 3) puts the origin at (-1, 2, -3) and leaves
    // the axes alone.
    cs.initForMove(1, -2, 3);
    EXPECT_TRUE(pointExact(cs.origo(), {-1, 2, -3}));
    EXPECT_TRUE(pointExact(cs.x(), {1, 0, 0}));
}

// The rotations take degrees and turn the system about its own axes through its own origin; their
// degree factor is a little off pi / 180, so a quarter turn is exact only to about 2e-15.
TEST(GmCoordSystem, LocalRotations)
{
    CGmCoordSystem cs;
    // Two quarter turns in a row must add up: X goes to (0, 1, 0) and then to (-1, 0, 0).
    cs.rotateByZ(90);
    EXPECT_TRUE(pointNear(cs.x(), {0, 1, 0}, 1e-14));
    EXPECT_TRUE(pointNear(cs.y(), {-1, 0, 0}, 1e-14));
    cs.rotateByZ(90);
    EXPECT_TRUE(pointNear(cs.x(), {-1, 0, 0}, 1e-14));

    // Each row names a rotation through a member pointer and lists the axes it must give from the
    // identity. For Z by 30 the X axis is (cos 30, sin 30, 0) and the Y axis (-sin 30, cos 30, 0).
    struct Case {
        const char* what;
        void (CGmCoordSystem::*rotate)(float);
        float deg;
        gm_point x, y, z;
    } cases[] = {
        {"X by 90", &CGmCoordSystem::rotateByX, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"Y by 90", &CGmCoordSystem::rotateByY, 90, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"Z by -90", &CGmCoordSystem::rotateByZ, -90, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"X by 180", &CGmCoordSystem::rotateByX, 180, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {"Z by 30", &CGmCoordSystem::rotateByZ, 30, {0.8660254037844387, 0.5, 0}, {-0.5, 0.8660254037844387, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        CGmCoordSystem r;
        (r.*c.rotate)(c.deg);
        EXPECT_TRUE(pointNear(r.x(), c.x, 1e-14)) << c.what;
        EXPECT_TRUE(pointNear(r.y(), c.y, 1e-14)) << c.what;
        EXPECT_TRUE(pointNear(r.z(), c.z, 1e-14)) << c.what;
    }

    // A placed system turns about its own Z through its own origin.
    CGmCoordSystem placed;
    // Here Y is (1, 0, 0) x (0, 1, 0) = (0, 0, 1). A quarter turn about the system's own Z takes X
    // there, while one about the world Z would take X to (-1, 0, 0) and also shift the origin.
    placed.init(CGmPoint(1, 2, 3), CGmVector(0, 1, 0), CGmVector(1, 0, 0));
    const CGmVector y = placed.y();
    placed.rotateByZ(90);
    EXPECT_TRUE(pointNear(placed.x(), y, 1e-14));
    EXPECT_TRUE(pointNear(placed.z(), {1, 0, 0}, 1e-14));
    EXPECT_TRUE(pointExact(placed.origo(), {1, 2, 3}));
}

TEST(GmCoordSystem, MovesBetweenFrames)
{
    const CGmPoint o(3, -1, 2);
    const CGmVector x(1, 1, 0), z(0, 0, 1);
    CGmCoordSystem same;
    same.initForMoveAndRotate(o, x, z, o, x, z);
    EXPECT_TRUE(isIdentity(same, 1e-12)) << "equal frames";

    // Geometry placed at frame B lands at frame A.
    std::mt19937 rng(99);
    for (int k = 0; k < 50; ++k) {
        const CGmCoordSystem A = randomFrame(rng), B = randomFrame(rng);
        CGmCoordSystem move;
        move.initForMoveAndRotate(A.origo(), A.x(), A.z(), B.origo(), B.x(), B.z());
        // The point has the coordinates (2, 3, -1) in frame B, and after the move it must have the
        // same ones in frame A.
        CGmPoint p = B.origo() + B.x() * 2 + B.y() * 3 - B.z();
        p.transFrom(move);
        EXPECT_TRUE(pointNear(p, A.origo() + A.x() * 2 + A.y() * 3 - A.z(), 1e-9));
        // A vector takes the rotation but not the shift, so B's Z must land on A's Z however far
        // apart the origins are.
        CGmVector v = B.z();
        v.transFrom(move);
        EXPECT_TRUE(pointNear(v, A.z(), 1e-12));

        CGmCoordSystem turn;
        turn.initForRotate(A.x(), A.z(), B.x(), B.z());
        EXPECT_TRUE(pointNear(turn.origo(), {0, 0, 0}, 1e-12));
        // Y was not handed to initForRotate, so this checks the direction that follows from X and
        // Z.
        v = B.y();
        v.transFrom(turn);
        EXPECT_TRUE(pointNear(v, A.y(), 1e-12));
    }
}

TEST(GmCoordSystem, InverseAndProducts)
{
    std::mt19937 rng(7);
    for (int k = 0; k < 20; ++k) {
        const CGmCoordSystem a = randomFrame(rng), b = randomFrame(rng);
        CGmCoordSystem inv;
        ASSERT_TRUE(inv.setInversedOf(a));
        // The inverse is tried from the right here and from the left below, through both ways of
        // asking for it.
        EXPECT_TRUE(isIdentity(a.multipliedWith(inv), 1e-12));
        CGmCoordSystem c = a;
        ASSERT_TRUE(c.inverse());
        EXPECT_TRUE(isIdentity(c.multipliedWith(a), 1e-12));

        // (a * b) carries a point through b first, then a.
        const CGmPoint p = randomPoint(rng);
        CGmPoint twoSteps = p;
        twoSteps.transFrom(b);
        twoSteps.transFrom(a);
        CGmCoordSystem ab = a;
        ab.multiplyWith(b);
        CGmPoint oneStep = p;
        oneStep.transFrom(ab);
        EXPECT_TRUE(pointNear(oneStep, twoSteps, 1e-9));
    }

    CGmCoordSystem singular;
    // The X axis is meant to have no length, which leaves the matrix without an inverse.
    singular.set(CGmPoint(1, 2, 3), CGmVector(), CGmVector(0, 1, 0), CGmVector(0, 0, 1));
    const CGmCoordSystem before = singular;
    EXPECT_FALSE(singular.inverse());
    // A failed inverse must not leave a half-written matrix, so the elements are compared exactly.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(singular.m[i], before.m[i]) << "unchanged";
    }
}

namespace {

// Rotating a1 and a2 about the found axis by the found angle gives b1 and b2.
::testing::AssertionResult turnsOnto(const CGmVector& a1, const CGmVector& a2, const CGmVector& b1,
                                     const CGmVector& b2, double tol)
{
    CGmVector axis;
    // A start value far outside the expected angles shows up if the call leaves the angle
    // unwritten.
    double angle = -99;
    CGmCoordSystem::buildRotationAxisAndAngle(a1, a2, b1, b2, axis, angle);
    // The rotation helper needs a unit axis. The axis itself stays as returned for the failure
    // message.
    const CGmVector k = axis.normCopy();
    ::testing::AssertionResult first = pointNear(rotated(a1, k, angle), b1, tol);
    ::testing::AssertionResult second = pointNear(rotated(a2, k, angle), b2, tol);
    // One pair alone does not fix a rotation: X goes to Y by a quarter turn about Z, but also by a
    // half turn about the XY diagonal. Only both pairs together settle it.
    if (first && second) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") angle "
                                         << angle << ": " << (first ? second.message() : first.message());
}

} // namespace

TEST(GmCoordSystem, RotationAxisAndAngleCases)
{
    const CGmVector X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // The rows fix the sign of axis and angle too, though the opposite axis with the opposite
    // angle is the same rotation. When the first direction stays, the axis is that direction and
    // the angle carries the sign: a positive quarter about X takes Z to -Y, so Z to Y is -pi / 2.
    struct Case {
        const char* what;
        CGmVector a1, a2, b1, b2;
        gm_point axis;
        double angle;
    } cases[] = {
        {"the same pair", X, Z, X, Z, {1, 0, 0}, 0},
        {"first opposite, second equal", X, Z, X * -1, Z, {0, 0, 1}, kPi},
        {"both opposite", X, Z, X * -1, Z * -1, {0, 1, 0}, kPi},
        {"first opposite, second turned", X, Z, X * -1, Y, {0, 0.7071067811865475, 0.7071067811865475}, kPi},
        {"first equal, second turned a quarter", X, Z, X, Y * -1, {1, 0, 0}, kPi / 2},
        {"first equal, second turned back a quarter", X, Z, X, Y, {1, 0, 0}, -kPi / 2},
        {"a quarter about Z", X, Z, Y, Z, {0, 0, 1}, kPi / 2},
    };
    for (const Case& c : cases) {
        CGmVector axis;
        double angle = -99;
        CGmCoordSystem::buildRotationAxisAndAngle(c.a1, c.a2, c.b1, c.b2, axis, angle);
        EXPECT_TRUE(pointNear(axis, c.axis, 1e-12)) << c.what;
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.what;
        EXPECT_TRUE(turnsOnto(c.a1, c.a2, c.b1, c.b2, 1e-12)) << c.what;
    }
    // A half turn about an axis across both first directions leaves no antisymmetric part.
    CGmVector axis;
    double angle = 0;
    CGmCoordSystem::buildRotationAxisAndAngle(X, Z, Y, Z * -1, axis, angle);
    // Either sign of the axis describes the same half turn, and so does either sign of the angle,
    // hence the absolute values.
    EXPECT_NEAR(std::fabs(axis.dotProduct(CGmVector(0.7071067811865475, 0.7071067811865475, 0))), 1, 1e-12);
    EXPECT_NEAR(std::fabs(angle), kPi, 1e-12);
    EXPECT_TRUE(turnsOnto(X, Z, Y, Z * -1, 1e-12)) << "half turn about the XY diagonal";
}

TEST(GmCoordSystem, RotationAxisAndAngleOfRandomRotations)
{
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> turn(-kPi, kPi);
    int tested = 0;
    for (int k = 0; k < 500; ++k) {
        const CGmVector a1 = randomUnit(rng), a2 = randomPerpendicular(rng, a1);
        const CGmVector k1 = randomUnit(rng);
        // Every fifth rotation is a half turn, where the general formula has no axis to read.
        const double angle = k % 5 == 0 ? kPi : turn(rng);
        // Turning both directions by one rotation keeps them perpendicular, so the four vectors
        // always have a true solution.
        const CGmVector b1 = rotated(a1, k1, angle), b2 = rotated(a2, k1, angle);
        // First directions within 0.1 degree of agreeing or opposite are taken as exactly so.
        const double t = a1.angleTo(b1);
        // 0.1 degree is about 0.00175 radians, so 0.002 skips the whole band with a little to
        // spare. Inside it the answer is only approximate and would miss the 1e-9 tolerance.
        if (t < 0.002 || t > kPi - 0.002) {
            continue;
        }
        ++tested;
        EXPECT_TRUE(turnsOnto(a1, a2, b1, b2, 1e-9)) << "rotation " << k;
    }
    // At most 49 of the 500 rounds may be skipped, so the guard above cannot quietly empty the
    // test.
    EXPECT_GT(tested, 450);
}
