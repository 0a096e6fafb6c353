// The point-array class and its list: growth, element operations, deep copies and reads out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// The class's fields in their documented order, to watch its growth steps.
int capacityOf(const CGmPointArray& a)
{
    // The first two ints of the object are copied out, and the second is taken as the capacity.
    // This holds only while those fields come first in the class; a member or a virtual table
    // pointer placed before them would break the growth checks.
    int fields[2];
    std::memcpy(fields, &a, sizeof fields);
    return fields[1];
}

CGmPointArray square()
{
    // A unit square running counter-clockwise seen from above, with the first point not repeated
    // at the end. Many expected values below depend on this order and on the missing closing
    // point.
    const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    return CGmPointArray(pts, 4);
}

} // namespace

TEST(GmPointArray, GrowthSteps)
{
    CGmPointArray a;
    EXPECT_EQ(a.arrayPtr(), nullptr);
    // The first append makes room for 0 + 1 + 100 = 101 points. The 102nd finds that full and
    // grows it to 101 + 1 + 100 = 202.
    for (int i = 0; i < 102; ++i) {
        ASSERT_TRUE(a.append(CGmPoint(double(i), 0, 0)));
        if (i == 0) {
            EXPECT_EQ(capacityOf(a), 101);
        }
    }
    EXPECT_EQ(capacityOf(a), 202);
    EXPECT_EQ(a.length(), 102);
    EXPECT_TRUE(pointExact(a[101], {101, 0, 0}));

    CGmPointArray b;
    ASSERT_TRUE(b.append(a));
    EXPECT_EQ(capacityOf(b), 202) << "count + n + 100";
    // 204 points do not fit in 202, so the storage grows while the same array is being read as the
    // source.
    ASSERT_TRUE(b.append(b)) << "appending itself";
    EXPECT_EQ(b.length(), 204);
    EXPECT_TRUE(pointExact(b[203], {101, 0, 0}));
    CGmPointArray c;
    ASSERT_TRUE(c.preAlloc(5));
    // The 100 spare places are added to a direct request too, 5 + 100, and the length stays 0.
    EXPECT_EQ(capacityOf(c), 105);
    EXPECT_EQ(c.length(), 0);
    c.reset();
    EXPECT_EQ(capacityOf(c), 0);
    EXPECT_EQ(c.arrayPtr(), nullptr);
}

// Points taken from within the array's own storage are read from where growing the array moved
// them. The array is large enough for its storage to be a block of its own, which freeing unmaps.
TEST(GmPointArray, AppendsPartOfItselfWhileGrowing)
{
    const int n = 100000;
    CGmPointArray a;
    // With the 100 spare places this gives exactly n, so the loop fills the array without growing
    // it and the next append must move the storage.
    ASSERT_TRUE(a.preAlloc(n - 100));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(a.append(CGmPoint(i, 2.0 * i, -1)));
    }
    ASSERT_EQ(capacityOf(a), n) << "full";
    // The pointer leads into the block that growing replaces, so the source must be found again in
    // the new block or copied before the old one is freed. Old point 1 lands at index n and old
    // point n - 1 at 2n - 2.
    ASSERT_TRUE(a.append(a.arrayPtr() + 1, n - 1));
    ASSERT_EQ(a.length(), 2 * n - 1);
    EXPECT_TRUE(pointExact(a[n], {1, 2, -1}));
    EXPECT_TRUE(pointExact(a[2 * n - 2], {n - 1.0, 2.0 * (n - 1), -1}));
}

TEST(GmPointArray, ElementOperations)
{
    CGmPointArray a = square();
    // An index past the end appends: 10 in an array of four puts the point at index 4. A negative
    // index is refused instead.
    ASSERT_TRUE(a.insertAt(10, CGmPoint(5, 5, 5)));
    EXPECT_EQ(a.length(), 5);
    EXPECT_TRUE(pointExact(a[4], {5, 5, 5}));
    EXPECT_FALSE(a.insertAt(-1, CGmPoint()));
    ASSERT_TRUE(a.insertAt(1, CGmPoint(0.5, 0, 0)));
    EXPECT_TRUE(pointExact(a[1], {0.5, 0, 0}));
    EXPECT_TRUE(pointExact(a[2], {1, 0, 0}));
    ASSERT_TRUE(a.removeAt(1));
    // The length is 5 again here, so index 5 is the first one out of range.
    EXPECT_FALSE(a.removeAt(5));
    EXPECT_FALSE(a.removeAt(-1));
    ASSERT_TRUE(a.removeAt(4));
    EXPECT_EQ(a.length(), 4);

    // The sentinel 7, 7, 7 would be overwritten if a failed getAt touched its output.
    CGmPoint p(7, 7, 7);
    EXPECT_FALSE(a.getAt(4, p));
    EXPECT_TRUE(pointExact(p, {7, 7, 7})) << "unchanged";
    EXPECT_FALSE(a.setAt(-1, p));
    // Unlike getAt, the operator and pointAt have no way to report failure, and give a zero point
    // for an index out of range.
    EXPECT_TRUE(pointExact(a[9], {0, 0, 0}));
    EXPECT_TRUE(pointExact(a.pointAt(-1), {0, 0, 0}));
    ASSERT_TRUE(a.setAt(0, p));
    ASSERT_TRUE(a.getAt(0, p));
    EXPECT_TRUE(pointExact(p, {7, 7, 7}));

    CGmPointArray s = square();
    s.swapOrder();
    EXPECT_TRUE(pointExact(s[0], {0, 1, 0}));
    EXPECT_TRUE(pointExact(s[3], {0, 0, 0}));
    // The vector gives only the direction and the last argument the distance: (0, 0, 10) with 2
    // raises the points by 2, not by 20.
    s.move(CGmVector(0, 0, 10), 2);
    EXPECT_TRUE(pointExact(s[0], {0, 1, 2}));

    CGmCoordSystem cs;
    // The local x axis is global y and the local z axis stays up, so local y is global -x. Point
    // (1, 0, 0) therefore goes to (1, 2, 3) + (0, 1, 0) = (1, 3, 3), and transTo undoes it.
    cs.init(CGmPoint(1, 2, 3), CGmVector(0, 1, 0), CGmVector(0, 0, 1));
    CGmPointArray t = square();
    t.transFrom(cs);
    EXPECT_TRUE(pointNear(t[1], {1, 3, 3}));
    t.transTo(cs);
    EXPECT_TRUE(pointNear(t[1], {1, 0, 0}));
    EXPECT_TRUE(pointNear(t[2], {1, 1, 0}));
}

TEST(GmPointArray, CopiesAreDeep)
{
    CGmPointArray a = square();
    CGmPointArray b(a);
    b.setAt(0, CGmPoint(9, 9, 9));
    EXPECT_TRUE(pointExact(a[0], {0, 0, 0}));
    EXPECT_NE(a.arrayPtr(), b.arrayPtr());
    a = b;
    EXPECT_TRUE(pointExact(a[0], {9, 9, 9}));
    // Self-assignment must leave the four points in place, which freeing the storage before
    // copying would not.
    a = a;
    EXPECT_EQ(a.length(), 4);
    // The storage is laid out for the kernel's point-array functions.
    EXPECT_EQ(a.arrayPtr()[2][0], 1.0);
    EXPECT_EQ(a.arrayPtr()[2][1], 1.0);
}

TEST(GmPointArrayArray, ListOfPointArrays)
{
    CGmPointArrayArray list;
    EXPECT_EQ(list[0].length(), 0);
    const CGmPointArray sq = square();
    ASSERT_TRUE(list.append(sq));
    const double tri[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    ASSERT_TRUE(list.append(tri, 3));
    // An empty array is a proper entry and counts towards the length.
    ASSERT_TRUE(list.append(CGmPointArray()));
    ASSERT_EQ(list.length(), 3);
    EXPECT_EQ(list[0].length(), 4);
    EXPECT_NE(list[0].arrayPtr(), sq.arrayPtr()) << "a copy";
    EXPECT_EQ(list[1].length(), 3);
    EXPECT_EQ(list[2].length(), 0);
    EXPECT_EQ(list[5].length(), 0) << "the shared empty array";
    // Equal addresses show that indexes off either end yield one and the same object, not memory
    // beside the table.
    EXPECT_EQ(&list[5], &list[-1]);

    // The list is its own source, so only the three entries present at the start may be copied.
    // Entry 4 is then the copy of entry 1, the triangle.
    ASSERT_TRUE(list.append(list));
    EXPECT_EQ(list.length(), 6);
    EXPECT_TRUE(pointExact(list[4][1], {2, 0, 0}));

    CGmPointArrayArray copy(list);
    ASSERT_TRUE(copy.removeAt(0));
    // One removal has left five entries, so 5 is now just past the end.
    EXPECT_FALSE(copy.removeAt(5));
    EXPECT_EQ(copy.length(), 5);
    EXPECT_EQ(copy[0].length(), 3);
    EXPECT_EQ(list.length(), 6);

    CGmPointArrayArray other;
    // An entry is put in first to show that copyFrom replaces the contents: the length becomes 5,
    // not 6.
    other.append(sq);
    ASSERT_TRUE(other.copyFrom(copy));
    EXPECT_EQ(other.length(), 5);
    other = list;
    EXPECT_EQ(other.length(), 6);
    other.reset();
    EXPECT_EQ(other.length(), 0);

    // Growth of the table past 100 entries.
    CGmPointArrayArray many;
    // The lengths cycle through 1, 2 and 3, never more than tri holds, so a mix-up of entries
    // during growth can show: entry 249 has 1 + 0 points.
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(many.append(tri, 1 + i % 3));
    }
    EXPECT_EQ(many.length(), 250);
    EXPECT_EQ(many[249].length(), 1 + 249 % 3);
}

TEST(GmPointArray, OutlinesCommonRegionsAndMeasures)
{
    CGmPointArray empty;
    EXPECT_EQ(empty.areaXy(), 0.0);
    EXPECT_EQ(empty.distance(), 0.0);
    // An empty array gives -1, as does the counter-clockwise square below, so the orientation
    // cannot be used to detect emptiness.
    EXPECT_EQ(empty.polygonOrientation(), -1);
    EXPECT_FALSE(empty.isOverlapping(square()));

    CGmPointArray sq = square();
    // The area takes the outline as closed, while distance sums only the three stored sides and
    // leaves out the way back to the first point.
    EXPECT_EQ(sq.areaXy(), 1.0);
    EXPECT_EQ(sq.distance(), 3.0) << "an open polyline";
    EXPECT_EQ(sq.polygonOrientation(), -1);
    sq.swapOrder();
    EXPECT_EQ(sq.polygonOrientation(), 1);

    // Two squares at z = 5 overlapping in a unit square: the region has z 0.
    const double a[4][3] = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}};
    const double b[4][3] = {{1, 1, 5}, {3, 1, 5}, {3, 3, 5}, {1, 3, 5}};
    CGmPointArray pa(a, 4), pb(b, 4), u;
    EXPECT_TRUE(pa.isOverlapping(pb));
    // The result is the region common to both outlines, here the square from (1, 1) to (2, 2) with
    // area 1, not the two joined together.
    ASSERT_TRUE(u.buildUnionXy(pa, pb));
    ASSERT_EQ(u.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(u[i].z, 0.0);
    }
    EXPECT_NEAR(u.areaXy(), 1.0, 1e-12);
    // The result replaces pa, so its points must be read before they are overwritten.
    ASSERT_TRUE(pa.buildUnionXy(pa, pb)) << "into one of its inputs";
    EXPECT_NEAR(pa.areaXy(), 1.0, 1e-12);
    const double far[4][3] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    // Outlines with nothing in common give false and an emptied result. This differs from
    // buildEdgesXy below, which keeps the old points when it refuses.
    EXPECT_FALSE(u.buildUnionXy(pb, CGmPointArray(far, 4)));
    EXPECT_EQ(u.length(), 0);
    EXPECT_FALSE(u.buildUnionXy(pb, empty));

    const double line[2][3] = {{0, 0, 0}, {4, 0, 0}};
    CGmPointArray edges;
    // The width is shared between the two sides of the line: 2 puts the edges at y = -1 and y = 1,
    // and a length of 4 gives the area 8.
    ASSERT_TRUE(edges.buildEdgesXy(CGmPointArray(line, 2), 2));
    EXPECT_EQ(edges.length(), 4);
    EXPECT_NEAR(edges.areaXy(), 8.0, 1e-12);
    EXPECT_TRUE(pointNear(edges[0], {0, -1, 0}));
    EXPECT_FALSE(edges.buildEdgesXy(CGmPointArray(line, 1), 2));
    EXPECT_EQ(edges.length(), 4) << "refused before the points are replaced";
}

TEST(GmPointArray, CurveBuilders)
{
    const CGmPoint centre(1, 1, 0), start(3, 1, 0), end(-1, 1, 0);
    const CGmVector up(0, 0, 1);
    CGmPointArray a;
    // The step is an eighth of a half turn, so there are 8 steps and 9 points. The two ends must
    // equal the given points exactly; only the points between are computed.
    ASSERT_TRUE(a.buildArc(centre, up, start, end, 0.39269908169872375));
    EXPECT_EQ(a.length(), 9) << "a half turn at 22.5 degrees";
    EXPECT_TRUE(pointExact(a[0], start));
    EXPECT_TRUE(pointExact(a[8], end));
    EXPECT_TRUE(pointNear(a[4], {1, 3, 0}, 1e-12));

    // Steps of 0.1 degree or less are drawn at 22.5 degrees; the room stays bounded.
    ASSERT_TRUE(a.buildArc(centre, up, start, end, 1e-12));
    EXPECT_EQ(a.length(), 9);
    // A half turn at 0.1 needs 31.4 steps, rounded up to 32, so there are 33 points and the middle
    // one has index 16.
    ASSERT_TRUE(a.buildArc3p(start, CGmPoint(1, 3, 0), end, 0.1));
    EXPECT_EQ(a.length(), 33);
    EXPECT_TRUE(pointNear(a[16], {1, 3, 0}, 1e-12));

    // Steps of 0 or less are refused and leave the points as they were.
    EXPECT_FALSE(a.buildArc(centre, up, start, end, 0));
    EXPECT_FALSE(a.buildArc3p(start, CGmPoint(1, 3, 0), end, -1));
    // NaN fails every ordered comparison, so a test for step <= 0 alone would let it through; it
    // has to be refused as not greater than 0.
    EXPECT_FALSE(a.buildEllipseArc(centre, up, CGmVector(2, 0, 0), 0, 1, 0.5, std::nan("")));
    EXPECT_EQ(a.length(), 33);

    // The Np form takes the number of points, both ends included: 5 points make 4 steps of 45
    // degrees, with index 2 at the middle. A single point cannot hold both ends and is refused.
    ASSERT_TRUE(a.buildArcNp(centre, up, start, end, 5));
    EXPECT_EQ(a.length(), 5);
    EXPECT_TRUE(pointNear(a[2], {1, 3, 0}, 1e-12));
    EXPECT_FALSE(a.buildArcNp(centre, up, start, end, 1));
    EXPECT_EQ(a.length(), 5);

    // The axis gives only the direction, so its length of 5 has no effect on the radius of 2. The
    // circle is not closed by a repeated point: 4 points stand 90 degrees apart.
    ASSERT_TRUE(a.buildCircle(centre, 2, up, CGmVector(0, 5, 0), 4));
    EXPECT_EQ(a.length(), 4);
    EXPECT_TRUE(pointNear(a[0], {1, 3, 0}, 1e-12)) << "from the start axis";
    EXPECT_TRUE(pointNear(a[1], {-1, 1, 0}, 1e-12)) << "counter-clockwise about the normal";
    ASSERT_TRUE(a.buildCircle(centre, 2, up, 6));
    EXPECT_EQ(a.length(), 6);
    // Without a start axis the test fixes no first position, so only the distance from the centre
    // is checked.
    EXPECT_NEAR(a[3].distanceTo(centre), 2, 1e-12);
    ASSERT_TRUE(a.buildCircleXy(CGmPoint(0, 0, 7), 1, 16));
    EXPECT_EQ(a.length(), 16);
    EXPECT_FALSE(a.buildCircleXy(centre, 1, 0));

    // A quarter of an ellipse with radii 2 and 1.
    ASSERT_TRUE(a.buildEllipseArc(centre, up, CGmVector(2, 0, 0), 0, 1.5707963267948966, 0.5, 0.1));
    EXPECT_GT(a.length(), 2);
    EXPECT_TRUE(pointNear(a[0], {3, 1, 0}, 1e-12));
    EXPECT_TRUE(pointNear(a[a.length() - 1], {1, 2, 0}, 1e-9));
    ASSERT_TRUE(a.buildEllipseArcNp(centre, up, CGmVector(2, 0, 0), 0, 1.5707963267948966, 0.5, 3));
    EXPECT_EQ(a.length(), 3);
    EXPECT_TRUE(pointNear(a[2], {1, 2, 0}, 1e-12));
}

TEST(GmPointArray, OffsetBuilder)
{
    const double line[3][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    CGmPointArray a(line, 3), off;
    // The vector (0, 1, 0) selects the side, here the left of the first segment. The offset lines
    // y = 1 and x = 3 meet at (3, 1), while the open ends move straight sideways.
    ASSERT_TRUE(off.buildOffset(a, CGmVector(0, 0, 1), CGmVector(0, 1, 0), 1));
    ASSERT_EQ(off.length(), 3);
    EXPECT_TRUE(pointNear(off[0], {0, 1, 0}));
    EXPECT_TRUE(pointNear(off[1], {3, 1, 0})) << "the offset lines meet at the corner";
    EXPECT_TRUE(pointNear(off[2], {3, 4, 0}));
    // With source and result the same, a corner needs the old positions of its neighbours, so the
    // points cannot simply be overwritten one after another.
    ASSERT_TRUE(a.buildOffset(a, CGmVector(0, 0, 1), CGmVector(0, 1, 0), 1)) << "into its own source";
    EXPECT_TRUE(pointNear(a[1], {3, 1, 0}));
    EXPECT_FALSE(off.buildOffset(CGmPointArray(line, 1), CGmVector(0, 0, 1), CGmVector(0, 1, 0), 1));
    EXPECT_EQ(off.length(), 3) << "refused before the points are replaced";
}

TEST(GmPointArray, MeasuresOfAnEmptyArray)
{
    const CGmPointArray empty;
    // The outputs start at 5, so the defaults seen below must have been written by the failing
    // calls: zero points, the x axis as direction and z as plane normal.
    CGmPoint out(5, 5, 5), min(5, 5, 5), max(5, 5, 5);
    CGmVector dir(5, 5, 5);
    double v = 5;
    // No real distance is negative, so -1 marks the empty array, from whichever side the question
    // is asked.
    EXPECT_EQ(empty.distanceTo(CGmPoint(1, 2, 3)), -1.0);
    EXPECT_EQ(CGmPoint(1, 2, 3).distanceTo(empty), -1.0);
    EXPECT_FALSE(empty.getBoundingBox(min, max));
    EXPECT_TRUE(pointExact(min, {0, 0, 0}));
    EXPECT_TRUE(pointExact(max, {0, 0, 0}));
    EXPECT_FALSE(empty.getNearestPointToAndDir(CGmPoint(1, 2, 3), out, dir));
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
    EXPECT_TRUE(pointExact(dir, {1, 0, 0}));
    // The call before has already zeroed this point, so it is set again, or the next check would
    // pass without anything being written.
    out.set(5, 5, 5);
    EXPECT_FALSE(empty.getNearestPointTo(CGmPoint(1, 2, 3), out));
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
    out.set(5, 5, 5);
    dir.set(5, 5, 5);
    EXPECT_FALSE(empty.getPointAndDirAtDistance(out, dir, 1));
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
    EXPECT_TRUE(pointExact(dir, {1, 0, 0}));
    out.set(5, 5, 5);
    EXPECT_FALSE(empty.getPointAtDistance(out, 1));
    EXPECT_TRUE(pointExact(out, {0, 0, 0}));
    EXPECT_EQ(empty.pointInsideXy(CGmPoint()), 0);
    EXPECT_FALSE(empty.lineSegInsideXy(CGmLineSegment(), v));
    EXPECT_EQ(v, 0.0);
    CGmVector n(5, 5, 5);
    EXPECT_FALSE(empty.getPlaneNormal(n));
    EXPECT_TRUE(pointExact(n, {0, 0, 1}));
}

TEST(GmPointArray, MeasuresOfASquare)
{
    const CGmPointArray sq = square();
    CGmPoint out, min, max;
    CGmVector dir;
    ASSERT_TRUE(sq.getBoundingBox(min, max));
    EXPECT_TRUE(pointExact(max, {1, 1, 0}));
    // The nearest place lies on the side from (1, 0) to (1, 1), and the direction is that of the
    // side as the points run, not that towards the given point.
    ASSERT_TRUE(sq.getNearestPointToAndDir(CGmPoint(2, 0.5, 0), out, dir));
    EXPECT_TRUE(pointNear(out, {1, 0.5, 0}));
    EXPECT_TRUE(pointNear(dir, {0, 1, 0}));
    EXPECT_NEAR(sq.distanceTo(CGmPoint(2, 0.5, 0)), 1, 1e-12);
    // Two sides use up 2 of the 2.5, and the remaining 0.5 goes along the third side from (1, 1)
    // towards (0, 1).
    ASSERT_TRUE(sq.getPointAndDirAtDistance(out, dir, 2.5));
    EXPECT_TRUE(pointNear(out, {0.5, 1, 0}));
    EXPECT_TRUE(pointNear(dir, {-1, 0, 0}));
    // The open polyline is 3 long; 4 would be reached only by counting the closing side.
    EXPECT_FALSE(sq.getPointAtDistance(out, 4)) << "beyond the open polyline's end";
    // The answer has three values: 2 inside, 1 on the outline and 0 outside. Testing it for
    // non-zero therefore counts the outline as inside.
    EXPECT_EQ(sq.pointInsideXy(CGmPoint(0.5, 0.5, 0)), 2);
    EXPECT_EQ(sq.pointInsideXy(CGmPoint(1, 0.5, 0)), 1);
    EXPECT_EQ(sq.pointInsideXy(CGmPoint(2, 0.5, 0)), 0);
    double inside = 0;
    ASSERT_TRUE(sq.lineSegInsideXy(CGmLineSegment(CGmPoint(-1, 0.5, 0), CGmPoint(3, 0.5, 0)), inside));
    // Of the segment's length of 4, only the part between x = 0 and x = 1 lies in the square.
    EXPECT_NEAR(inside, 1, 1e-12);
}

// Triangulation checks and common areas: concave outlines, overlaps, and the failure codes.
TEST(GmPointArray, AreaSenseAndUnionArea)
{
    // A U open at the top and a bar across both of its arms: two separate unit pieces in common.
    const double u[8][3] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    const double bar[4][3] = {{-1, 2, 0}, {4, 2, 0}, {4, 2.5, 0}, {-1, 2.5, 0}};
    const double crossed[4][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    const double far[4][3] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    const CGmPointArray shapeU(u, 8), shapeBar(bar, 4), bowtie(crossed, 4), farSquare(far, 4), empty;

    // Starting from 5 shows that success writes 0 and does not merely leave the code alone.
    int err = 5;
    EXPECT_TRUE(shapeU.isAreaSensibleXy(err));
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(bowtie.isAreaSensibleXy(err));
    EXPECT_EQ(err, -2);
    // Fewer than three points give -1, which keeps too little input apart from the -2 of a
    // crossing outline.
    EXPECT_FALSE(CGmPointArray(u, 2).isAreaSensibleXy(err));
    EXPECT_EQ(err, -1);
    err = 5;
    EXPECT_FALSE(empty.isAreaSensibleXy(err));
    EXPECT_EQ(err, -1);

    double area = 5;
    // The bar is 0.5 high and crosses two arms of width 1, so the common area is 2 * 0.5 = 1. The
    // gap between the arms, also under the bar, must not count.
    ASSERT_TRUE(shapeU.getUnionAreaXy(shapeBar, area, err));
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(area, 1.0, 1e-12) << "two half-unit pieces";
    ASSERT_TRUE(shapeBar.getUnionAreaXy(shapeU, area, err));
    EXPECT_NEAR(area, 1.0, 1e-12);

    area = 5;
    // False with code 0 means that the outlines were usable but share nothing, so a caller has to
    // read the code to tell this from a failure.
    EXPECT_FALSE(shapeU.getUnionAreaXy(farSquare, area, err)) << "nothing in common";
    EXPECT_EQ(err, 0);
    EXPECT_EQ(area, 0.0);

    area = 5;
    EXPECT_FALSE(shapeU.getUnionAreaXy(bowtie, area, err));
    EXPECT_EQ(err, -2) << "the crossing outline's triangulation code";
    EXPECT_EQ(area, 0.0);

    area = 5;
    err = 5;
    EXPECT_FALSE(empty.getUnionAreaXy(shapeU, area, err));
    EXPECT_EQ(err, -1);
    EXPECT_EQ(area, 0.0);
    EXPECT_FALSE(shapeU.getUnionAreaXy(empty, area, err));
    EXPECT_EQ(err, -1);
}

// The plane normal points to the side from which the polygon runs counter-clockwise.
TEST(GmPointArray, PlaneNormal)
{
    // When no plane is found the normal is still set, to +z. In the L the first three points turn
    // clockwise, so the normal must come from the whole outline and not from one corner; the
    // five-point case starts with three points that give no normal at all.
    struct Case {
        const char* what;
        std::vector<gm_point> points;
        bool found;
        gm_point normal;
    } cases[] = {
        {"counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {0, 0, 1}},
        {"clockwise square", {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, true, {0, 0, -1}},
        {"collinear points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, {0, 0, 1}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {0, 0, 1}},
        {"first three collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, {0, 0, 1}},
        {"a square in a vertical plane", {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, true, {-1, 0, 0}},
        {"a counter-clockwise L measured at its inner corner",
         {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}},
         true,
         {0, 0, 1}},
        {"a square at a slant", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, true,
         {-0.7071067811865475, 0, 0.7071067811865475}},
    };
    for (const Case& c : cases) {
        // The cast reads the points as rows of three doubles, which holds only while gm_point is
        // x, y and z in a row with no padding.
        const CGmPointArray pa(reinterpret_cast<const double(*)[3]>(c.points.data()), int(c.points.size()));
        CGmVector n(9, 9, 9);
        EXPECT_EQ(pa.getPlaneNormal(n), c.found) << c.what;
        EXPECT_TRUE(pointNear(n, c.normal, 1e-12)) << c.what;
    }
}

// Room beyond what memory can hold is refused: the array empties and nothing overflows.
TEST(GmPointArray, RoomBeyondMemoryIsRefused)
{
    CGmPointArray a = square();
    // Adding the usual 100 spare places to this count overflows an int, and at 24 bytes a point it
    // would need over 51 GB.
    EXPECT_FALSE(a.preAlloc(0x7fffffff));
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.arrayPtr(), nullptr);
    // The point count asks for the same impossible room, so the builder must give up before it
    // writes any point.
    EXPECT_FALSE(a.buildCircleXy(CGmPoint(), 1, 0x7fffffff));
    EXPECT_EQ(a.length(), 0);
    ASSERT_TRUE(a.append(CGmPoint(1, 2, 3))) << "usable again afterwards";
    EXPECT_EQ(a.length(), 1);
}
