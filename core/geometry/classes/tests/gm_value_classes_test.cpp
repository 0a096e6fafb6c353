// The geometry value classes: their layout as kernel records, the operations they compute
// themselves, their transforms, and the growable array of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <type_traits>

#include "geometry/classes/gm_box.h"
#include "geometry/classes/gm_color.h"
#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_double_array.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_polygon.h"
#include "gm_class_test_util.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// A point and a vector are kernel points; neither turns into the other without being asked.
static_assert(std::is_convertible<CGmPoint*, gm_point*>::value, "a point is a gm_point");
static_assert(std::is_convertible<const CGmVector&, const gm_point&>::value, "a vector is a gm_point");
// A system's origin moves a point but not a vector, so a silent conversion could apply the wrong
// transform.
static_assert(!std::is_convertible<CGmPoint, CGmVector>::value, "no implicit point to vector");
// Building a point from a kernel record takes an explicit constructor call.
static_assert(!std::is_convertible<gm_point, CGmPoint>::value, "no implicit kernel record to point");
static_assert(std::is_convertible<CGmPoint&, double (&)[3]>::value, "a point is an array of three doubles");
static_assert(std::is_convertible<const CGmVector&, const double (&)[3]>::value, "so is a vector");

// The doubles of a value, in memory order.
template <typename T>
std::vector<double> doublesOf(const T& v)
{
    // A size that is not a multiple of 8 would leave bytes at the end that no comparison sees.
    static_assert(sizeof(T) % sizeof(double) == 0, "whole doubles");
    std::vector<double> d(sizeof(T) / sizeof(double));
    std::memcpy(d.data(), &v, sizeof(T));
    return d;
}

using Doubles = std::vector<double>;

// Compares two values double by double in memory order and reports the first pair further apart
// than tol. The tolerance is absolute, so it has to suit the size of the coordinates.
template <typename T>
::testing::AssertionResult nearDoubles(const T& got, const T& want, double tol)
{
    const Doubles g = doublesOf(got), w = doublesOf(want);
    for (size_t i = 0; i < g.size(); ++i) {
        if (std::fabs(g[i] - w[i]) > tol) {
            return ::testing::AssertionFailure() << "double " << i << " is " << g[i] << ", want " << w[i];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(GmValueClasses, PointsAreKernelPoints)
{
    CGmPoint a(1, 2, 3), b(4, 6, 3);
    // Handed straight to kernel functions that take gm_point.
    EXPECT_EQ(gm_distance(&a, &b), 5.0);
    // The kernel writes through the pointer, so the point's coordinates must be the gm_point
    // itself and not a converted copy.
    gm_point_set(&a, 7, 8, 9);
    EXPECT_TRUE(pointExact(a, {7, 8, 9}));
    // As an array of three doubles.
    const double(&t)[3] = b;
    EXPECT_EQ(t[0], 4.0);
    EXPECT_EQ(t[2], 3.0);
    // Allowed only because it is spelled out; see the assertions at the top.
    CGmVector v(b);
    EXPECT_EQ(v.y, 6.0);
    // An array of points is an array of gm_point for the point-array functions.
    const CGmPoint square[4] = {CGmPoint(0, 0, 0), CGmPoint(2, 0, 0), CGmPoint(2, 2, 0), CGmPoint(0, 2, 0)};
    EXPECT_EQ(gm_poly_area_xy(square, 4), 4.0);
    // The cast steps through the array 24 bytes at a time, so a point may hold nothing besides its
    // three doubles.
    EXPECT_EQ(CGmPointArray(reinterpret_cast<const double(*)[3]>(square), 4).areaXy(), 4.0);

    const double raw[3] = {-1, -2, -3};
    CGmPoint c(raw);
    EXPECT_TRUE(pointExact(c, {-1, -2, -3}));
    // Gives c other coordinates first, so that the assignment from the raw array has something to
    // change.
    c = b;
    c = raw;
    EXPECT_TRUE(pointExact(c, {-1, -2, -3}));
}

TEST(GmValueClasses, TwoTriplesLaidOutInOrder)
{
    const CGmPoint p(1, 2, 3), q(4, 5, 6);
    // The point comes first and then the direction, which is +X by default.
    EXPECT_EQ(doublesOf(CGmLine()), (Doubles{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(doublesOf(CGmLine(p, CGmVector(0, 0, 5))), (Doubles{1, 2, 3, 0, 0, 1})) << "unit direction";
    // Two equal points give no direction, so the line falls back to +X and does not divide by a
    // zero length.
    EXPECT_EQ(doublesOf(CGmLine(q, q)), (Doubles{4, 5, 6, 1, 0, 0})) << "coincident points";
    EXPECT_EQ(doublesOf(CGmLineSegment()), (Doubles{0, 0, 0, 1, 0, 0}));
    // A segment keeps its second point as it is, where a line would store a unit direction.
    EXPECT_EQ(doublesOf(CGmLineSegment(p, q)), (Doubles{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(doublesOf(CGmPlane()), (Doubles{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(doublesOf(CGmPlane(q, CGmVector(0, -3, 0))), (Doubles{4, 5, 6, 0, -1, 0})) << "unit normal";
    CGmPlane pl;
    pl.set(p, CGmVector(2, 0, 0));
    EXPECT_EQ(doublesOf(pl), (Doubles{1, 2, 3, 1, 0, 0}));
    // Centre, length axis, height axis and width: ten doubles, with every size 1.
    EXPECT_EQ(doublesOf(CGmBox()), (Doubles{0, 0, 0, 1, 0, 0, 0, 0, 1, 1}));
    // The arguments come as length, width, height, but the width is stored last. The lengths 2 and
    // 7 of the given vectors drop out: (0, 2, 0) with length 3 is stored as (0, 3, 0).
    EXPECT_EQ(doublesOf(CGmBox(p, CGmVector(0, 2, 0), CGmVector(0, 0, 7), 3, 4, 5)),
              (Doubles{1, 2, 3, 0, 3, 0, 0, 0, 5, 4}))
        << "the axes scaled by length and height, then the width";
}

TEST(GmValueClasses, PointArithmetic)
{
    const CGmPoint p(1, 2, 3), q(5, -2, 7);
    const CGmVector v(0.5, 1, -1);
    EXPECT_TRUE(pointExact(p + v, {1.5, 3, 2}));
    EXPECT_TRUE(pointExact(p - v, {0.5, 1, 4}));
    EXPECT_TRUE(pointExact(q - p, {4, -4, 4}));
    CGmPoint r = p;
    r += v;
    r += v;
    // One of the two additions is taken back, which leaves p + v.
    r -= v;
    EXPECT_TRUE(pointExact(r, {1.5, 3, 2}));
    r.copyXy(q);
    // Only x and y are taken over; z becomes 0, neither the 2 held before nor q's 7.
    EXPECT_TRUE(pointExact(r, {5, -2, 0}));
    r.setMidOf(p, q);
    EXPECT_TRUE(pointExact(r, {3, 0, 5}));
    r.reset();
    EXPECT_TRUE(pointExact(r, {0, 0, 0}));

    CGmVector w;
    // The vector runs from the first point to the second, so it equals q - p.
    w.build(p, q);
    EXPECT_TRUE(pointExact(w, {4, -4, 4}));
    EXPECT_TRUE(pointExact(w * 0.5, {2, -2, 2}));
    EXPECT_TRUE(pointExact(w / 4, {1, -1, 1}));
    w *= 3;
    w /= 6;
    EXPECT_TRUE(pointExact(w, {2, -2, 2}));
    // The result is the distance before scaling, 13 - 3 = 10, while the vector itself becomes unit
    // length.
    EXPECT_NEAR(w.buildUnitVector(p, CGmPoint(1, 2, 13)), 10, 1e-12);
    EXPECT_TRUE(pointExact(w, {0, 0, 1}));

    // Point rotations take radians: a quarter turn about Z is pi/2, not 90.
    CGmPoint turned(1, 0, 0);
    turned.rotateByZ(1.5707963267948966);
    EXPECT_TRUE(pointNear(turned, {0, 1, 0}, 1e-12));
}

TEST(GmValueClasses, SignedCoordinateOnALine)
{
    // The line through (1, 1, 0) along +X.
    const CGmLine line(CGmPoint(1, 1, 0), CGmVector(2, 0, 0));
    // The size of the coordinate is the full distance from the line's point, not the projection
    // onto the line; the direction only sets the sign. For (-3, 4, 0) the offset is (-4, 3, 0), of
    // length 5 and pointing backwards, hence -5.
    struct Case {
        const char* what;
        CGmPoint q;
        double want;
    } cases[] = {
        {"ahead on the line", CGmPoint(4, 1, 0), 3},
        {"behind on the line", CGmPoint(-1, 1, 0), -2},
        {"3 off and 4 behind: the full distance", CGmPoint(-3, 4, 0), -5},
        {"3 off and 4 ahead", CGmPoint(5, 1, 3), 5},
        {"square off the point: the cut-off lies just below a right angle", CGmPoint(1, 1, 2), -2},
        {"at the line's point", CGmPoint(1, 1, 0), 0},
        {"closer than the cut-off", CGmPoint(1 - 5e-10, 1, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(line.pointCoordinate(c.q), c.want, 1e-12) << c.what;
    }
}

TEST(GmValueClasses, LineDistancesAndNearestPoints)
{
    const CGmLine xAxis(CGmPoint(0, 0, 0), CGmVector(1, 0, 0));
    // Between lines: from this line's nearest point to the other line.
    EXPECT_NEAR(xAxis.distanceTo(CGmLine(CGmPoint(5, 0, 3), CGmVector(0, 1, 0))), 3, 1e-12) << "skew";
    // Parallel lines have no single nearest pair, so this case cannot be solved like the skew one.
    // The gap is 4 in y.
    EXPECT_NEAR(xAxis.distanceTo(CGmLine(CGmPoint(7, 4, 0), CGmVector(-1, 0, 0))), 4, 1e-12) << "parallel";
    // The x coordinate does not count: the root of 9 + 16 is 5.
    EXPECT_NEAR(CGmPoint(2, 3, 4).distanceTo(xAxis), 5, 1e-12);

    // To a segment: the segment's point nearest to the line, then its foot on the line.
    CGmPoint out;
    // The segment passes over the line at (2, 0, 5), and the foot of that point is the result.
    ASSERT_TRUE(xAxis.getNearestPointTo(CGmLineSegment(CGmPoint(2, 1, 5), CGmPoint(2, -1, 5)), out));
    EXPECT_TRUE(pointNear(out, {2, 0, 0}));
    // The segment's y runs from 1 to 5 and never reaches 0, so the nearest point is held at the
    // end (3, 1, 1).
    ASSERT_TRUE(xAxis.getNearestPointTo(CGmLineSegment(CGmPoint(3, 1, 1), CGmPoint(3, 5, 1)), out));
    EXPECT_TRUE(pointNear(out, {3, 0, 0})) << "the segment's end nearest to the line";

    // Plane crossing, and refusal for a parallel plane.
    const CGmPlane plane(CGmPoint(0, 0, 2), CGmVector(1, 0, 1));
    const CGmLine down(CGmPoint(0, 0, 10), CGmVector(0, 0, -1));
    // The plane is x + z = 2, and the line stays at x = 0, so they meet at z = 2.
    ASSERT_TRUE(down.getIntersectionPoint(plane, out));
    EXPECT_TRUE(pointNear(out, {0, 0, 2}));
    // The direction (1, 0, -1) is square to the normal (1, 0, 1), so there is no single crossing
    // point.
    EXPECT_FALSE(CGmLine(CGmPoint(0, 0, 10), CGmVector(1, 0, -1)).getIntersectionPoint(plane, out));
}

TEST(GmValueClasses, PlaneProjection)
{
    // This is the plane y + z = 2, with its normal scaled to unit length.
    const CGmPlane plane(CGmPoint(1, 1, 1), CGmVector(0, 1, 1));
    CGmPoint out;
    ASSERT_TRUE(plane.getNearestPointTo(CGmPoint(5, 2, 0), out)) << "a point in the plane";
    EXPECT_TRUE(pointNear(out, {5, 2, 0}));
    // Here y + z is 6, which is 4 too much, so the point moves back by (0, 2, 2). The length of
    // that step is the 2 root 2 expected next.
    ASSERT_TRUE(plane.getNearestPointTo(CGmPoint(5, 4, 2), out));
    EXPECT_TRUE(pointNear(out, {5, 2, 0}));
    EXPECT_NEAR(plane.signedDistanceTo(CGmPoint(5, 4, 2)), 2 * std::sqrt(2.0), 1e-12);
    // On the side away from the normal y + z is -2, so the signed distance is negative; distanceTo
    // drops the sign.
    EXPECT_NEAR(plane.signedDistanceTo(CGmPoint(5, 0, -2)), -2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(plane.distanceTo(CGmPoint(5, 0, -2)), 2 * std::sqrt(2.0), 1e-12);
}

TEST(GmValueClasses, BoxSizesCrossingAndScaling)
{
    // Length 4 lies along Y, width 6 along X and height 2 along Z, so the box spans x 7..13, y
    // -2..2 and z -1..1.
    const CGmBox box(CGmPoint(10, 0, 0), CGmVector(0, 3, 0), CGmVector(0, 0, 2), 4, 6, 2);
    CGmPoint c;
    CGmVector dir, nrm;
    double l, w, h;
    box.get(c, dir, nrm, l, w, h);
    // The stored axes carry the sizes, so reading them back has to split each into a unit
    // direction and a length.
    EXPECT_TRUE(pointExact(dir, {0, 1, 0}));
    EXPECT_TRUE(pointExact(nrm, {0, 0, 1}));
    EXPECT_EQ(l, 4.0);
    EXPECT_EQ(w, 6.0);
    EXPECT_EQ(h, 2.0);

    // The width axis is height x length = -X: a line along +X enters through a width side.
    CGmPoint out;
    // The range check below would reject this start value, so a call that writes no code is
    // noticed.
    int code = -99;
    const CGmLine hit(CGmPoint(0, 0, 0), CGmVector(1, 0, 0));
    ASSERT_TRUE(box.getIntersectionPoint(hit, out, code));
    // The centre's x less half the width: 10 - 3 = 7.
    EXPECT_TRUE(pointNear(out, {7, 0, 0}));
    EXPECT_GE(code, 3);
    EXPECT_LE(code, 4);
    int again = -99;
    // Asked from the line's side, the same crossing must report the same face.
    ASSERT_TRUE(hit.getIntersectionPoint(box, out, again));
    EXPECT_EQ(again, code);
    // At z = 5 the line passes above the box, whose top is at z = 1.
    const CGmLine miss(CGmPoint(0, 0, 5), CGmVector(1, 0, 0));
    EXPECT_FALSE(box.getIntersectionPoint(miss, out, code));
    EXPECT_GT(code, 0) << "the nearest face, as a positive number";

    // A system that scales by 2 doubles every size.
    CGmCoordSystem twice;
    // The axes are set with length 2 and keep it, which is what makes this system scale.
    twice.set(CGmPoint(1, 0, 0), CGmVector(2, 0, 0), CGmVector(0, 2, 0), CGmVector(0, 0, 2));
    CGmBox big = box;
    big.transFrom(twice);
    big.get(c, dir, nrm, l, w, h);
    // The centre is scaled and then moved by the origin: 2 * 10 + 1 = 21.
    EXPECT_TRUE(pointNear(c, {21, 0, 0}));
    EXPECT_TRUE(pointNear(dir, {0, 1, 0}));
    EXPECT_NEAR(l, 8, 1e-12);
    EXPECT_NEAR(w, 12, 1e-12);
    EXPECT_NEAR(h, 4, 1e-12);
}

// The width axis is a unit vector scaled by the width whatever the box's length and height: a box
// whose length times height is small keeps its width through a transform.
TEST(GmValueClasses, SmallBoxKeepsItsWidthThroughTransforms)
{
    // Length times height is 2.5e-5, 2e-5 and 6e-5 here. That is the length of the cross product
    // of the two scaled axes, so a width axis left unscaled, or a cut-off applied to it, would
    // show up as a wrong width.
    struct Case {
        const char* what;
        double length, width, height;
    } cases[] = {
        {"a 5 by 5 section", 0.005, 2, 0.005},
        {"a short, low box", 0.01, 0.3, 0.002},
        {"a thin plate", 3, 1.5, 0.00002},
    };
    CGmCoordSystem moved;
    moved.init(CGmPoint(1, 2, 3), CGmVector(0, 1, 0), CGmVector(1, 0, 0));
    for (const Case& c : cases) {
        // The direction (1, 1, 0) is not a unit vector; the box scales it to the given length.
        const CGmBox box(CGmPoint(4, 5, 6), CGmVector(1, 1, 0), CGmVector(0, 0, 1), c.length, c.width, c.height);
        CGmBox b = box;
        b.transFrom(CGmCoordSystem());
        CGmPoint centre;
        CGmVector dir, nrm;
        double l, w, h;
        b.get(centre, dir, nrm, l, w, h);
        EXPECT_NEAR(w, c.width, 1e-12) << c.what << ": through the identity";
        b.transFrom(moved);
        b.transTo(moved);
        // Compares all ten stored doubles, so a drift in the centre or an axis shows as well as
        // one in the width.
        EXPECT_TRUE(nearDoubles(b, box, 1e-12)) << c.what << ": out of a system and back";
    }
}

// Every value class carried out of a random system and back into it comes back unchanged.
TEST(GmValueClasses, TransformsRoundTrip)
{
    // The fixed seed gives the same systems and points on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int k = 0; k < 50; ++k) {
        CGmCoordSystem cs;
        const CGmVector x = randomUnit(rng);
        // The second direction is square to the first, which keeps the system free of skew; the
        // distance checks below need that.
        cs.init(randomPoint(rng), x, randomPerpendicular(rng, x));
        const CGmPoint p = randomPoint(rng), q = randomPoint(rng);
        // Length 3 and not 1, so that a transform which normalised the vector would be caught.
        const CGmVector v = randomUnit(rng) * 3;

        CGmPoint pt = p;
        pt.transFrom(cs);
        // The system's origin stands where (0, 0, 0) was, so the distance to it must equal the
        // distance from zero before.
        EXPECT_NEAR(pt.distanceTo(CGmPoint(cs.origo())), CGmPoint().distanceTo(p), 1e-9) << "rigid";
        pt.transTo(cs);
        EXPECT_TRUE(pointNear(pt, p, 1e-9));

        CGmVector vec = v;
        vec.transFrom(cs);
        EXPECT_NEAR(vec.length(), 3, 1e-12) << "a direction ignores the origin";
        vec.transTo(cs);
        // The tolerance can be tighter than for points, since no origin is added and subtracted
        // again.
        EXPECT_TRUE(pointNear(vec, v, 1e-12));

        const CGmLine line(p, v);
        CGmLine l2 = line;
        l2.transFrom(cs);
        // The line was built from a vector of length 3, but stores a unit direction that must stay
        // one.
        EXPECT_NEAR(l2.direction().length(), 1, 1e-12);
        l2.transTo(cs);
        EXPECT_TRUE(nearDoubles(l2, line, 1e-9));

        const CGmPlane plane(q, v);
        CGmPlane pl2 = plane;
        pl2.transFrom(cs);
        CGmPoint pWorld = p;
        pWorld.transFrom(cs);
        // Plane and point are carried by the same system, so both the distance and its side are
        // unchanged. A normal flipped on the way would change the sign.
        EXPECT_NEAR(pl2.signedDistanceTo(pWorld), plane.signedDistanceTo(p), 1e-9);
        pl2.transTo(cs);
        EXPECT_TRUE(nearDoubles(pl2, plane, 1e-9));

        const CGmLineSegment seg(p, q);
        CGmLineSegment s2 = seg;
        s2.transFrom(cs);
        EXPECT_NEAR(s2.start().distanceTo(s2.end()), p.distanceTo(q), 1e-9);
        s2.transTo(cs);
        EXPECT_TRUE(nearDoubles(s2, seg, 1e-9));

        // Three different sizes, so that swapped axes cannot go unnoticed.
        const CGmBox box(p, v, randomPerpendicular(rng, v.normCopy()), 2, 3, 4);
        CGmBox b2 = box;
        b2.transFrom(cs);
        b2.transTo(cs);
        EXPECT_TRUE(nearDoubles(b2, box, 1e-9));
    }
}

TEST(GmValueClasses, ColourComponentsAreUnsigned)
{
    CGmColor c(255, 128, 0);
    short r = -1, g = -1, b = -1;
    c.get(r, g, b);
    // Read as a signed byte, 255 would come out as -1 and 128 as -128.
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);
    c.set(1, 2, 250);
    uint8_t r8, g8, b8;
    c.get(r8, g8, b8);
    EXPECT_EQ(b8, 250);
    EXPECT_EQ(c.red(), 1);
    EXPECT_EQ(CGmColor().green(), 0);
}

namespace {

// Reads the capacity straight from the object's bytes, as its second int. This holds only while
// the array starts with two ints in this order; moving those fields breaks the capacity checks
// below without a compile error.
int capacityOf(const CGmDoubleArray& a)
{
    int fields[2];
    std::memcpy(fields, &a, sizeof fields);
    return fields[1];
}

// Filled by single appends, so the capacity equals the count, a state the capacity checks start
// from.
CGmDoubleArray values(std::initializer_list<double> list)
{
    CGmDoubleArray a;
    for (double v : list) {
        a.append(v);
    }
    return a;
}

// An empty array gives a null pointer and length 0, which makes an empty range and so an empty
// vector.
std::vector<double> contents(const CGmDoubleArray& a)
{
    return std::vector<double>(a.arrayPtr(), a.arrayPtr() + a.length());
}

} // namespace

TEST(GmDoubleArray, GrowsExactly)
{
    CGmDoubleArray a;
    EXPECT_EQ(a.arrayPtr(), nullptr);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(a.append(i));
        ASSERT_EQ(capacityOf(a), i + 1) << "one value at a time, no reserve";
    }
    EXPECT_EQ(a[999], 999.0);

    CGmDoubleArray b = values({1, 2});
    // The argument is the number of further values, not a total: 2 held + 3 = 5.
    ASSERT_TRUE(b.preAlloc(3));
    EXPECT_EQ(capacityOf(b), 5);
    // 2 + 2 = 4 fits into the 5 already there, so nothing changes and nothing shrinks.
    ASSERT_TRUE(b.preAlloc(2));
    EXPECT_EQ(capacityOf(b), 5) << "already room";
    // 2 + 4 = 6 is one more than the room, and the array grows to exactly that.
    ASSERT_TRUE(b.append(values({3, 4, 5, 6})));
    EXPECT_EQ(capacityOf(b), 6);
    // The array must grow from 6 to 12, which can move the very values being read. The source has
    // to be taken from the new block or copied before the old one goes.
    ASSERT_TRUE(b.append(b)) << "appending itself";
    EXPECT_EQ(contents(b), (Doubles{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
    // Added to the 12 values held, this count no longer fits in an int, so the sum needs care
    // before any memory is asked for.
    EXPECT_FALSE(b.preAlloc(0x7fffffff)) << "more than memory can hold";
    EXPECT_EQ(b.length(), 0) << "out of memory empties the array";
    EXPECT_EQ(b.arrayPtr(), nullptr);
}

TEST(GmDoubleArray, ElementOperations)
{
    CGmDoubleArray a = values({1, 2, 3});
    ASSERT_TRUE(a.insertAt(7, 9)) << "beyond the end appends";
    EXPECT_EQ(contents(a), (Doubles{1, 2, 3, 9}));
    // Only an index past the end is brought back to it; a negative one is refused and changes
    // nothing.
    EXPECT_FALSE(a.insertAt(-1, 5));
    EXPECT_EQ(contents(a), (Doubles{1, 2, 3, 9}));
    ASSERT_TRUE(a.insertAt(0, 0.5));
    // The index counts after the insertion above: 0.5, 1, 2, 3, 9 takes 1.5 in front of the 2.
    ASSERT_TRUE(a.insertAt(2, 1.5));
    EXPECT_EQ(contents(a), (Doubles{0.5, 1, 1.5, 2, 3, 9}));
    ASSERT_TRUE(a.removeAt(5));
    ASSERT_TRUE(a.removeAt(0));
    // Two removals leave four values, so index 4 is one past the end.
    EXPECT_FALSE(a.removeAt(4));
    EXPECT_FALSE(a.removeAt(-1));
    EXPECT_EQ(contents(a), (Doubles{1, 1.5, 2, 3}));

    // Starts as 7 to show that a failed read still writes its output, as 0.
    double v = 7;
    EXPECT_FALSE(a.getAt(4, v));
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(a.getAt(1, v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(a[-1], 0.0);
    EXPECT_EQ(a[4], 0.0);
}

TEST(GmDoubleArray, CopiesAreDeepAndExact)
{
    CGmDoubleArray a = values({1, 2, 3});
    // Gives the source spare room, which the copy below must not take over.
    a.preAlloc(10);
    CGmDoubleArray b(a);
    EXPECT_EQ(capacityOf(b), 3) << "a copy takes exactly the count";
    EXPECT_NE(b.arrayPtr(), a.arrayPtr());
    b.removeAt(0);
    EXPECT_EQ(contents(a), (Doubles{1, 2, 3}));
    // The target has more room and values than the source, and the third value must not survive.
    a = b;
    EXPECT_EQ(contents(a), (Doubles{2, 3}));
    a = a;
    EXPECT_EQ(contents(a), (Doubles{2, 3}));
    a = CGmDoubleArray();
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.arrayPtr(), nullptr) << "an empty source allocates nothing";
    b.reset();
    // A reset gives the room back too, not just the count.
    EXPECT_EQ(capacityOf(b), 0);
}
