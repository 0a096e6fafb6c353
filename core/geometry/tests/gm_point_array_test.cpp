// The point-array class and its list: growth, element operations, deep copies and reads out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/classes/gm_point_array.h"
#include "gm_test_util.h"

namespace {

// The class's fields in their documented order, to watch its growth steps.
int capacityOf(const CGmPointArray& a)
{
    // Takes the second int of the object's own bytes as the capacity, so the class must start with
    // two int fields in this order.
    int fields[2];
    std::memcpy(fields, &a, sizeof fields);
    return fields[1];
}

// Unit square at z = 0, counter-clockwise from the origin; the index and orientation checks below
// rely on this order.
CGmPointArray square()
{
    const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    return CGmPointArray(pts, 4);
}

} // namespace

TEST(GmPointArray, GrowthSteps)
{
    // An append that finds no room grows to count + added + 100: the first gives 0 + 1 + 100 =
    // 101, and the 102nd, with 101 slots full, gives 101 + 1 + 100 = 202.
    CGmPointArray a;
    EXPECT_EQ(a.arrayPtr(), nullptr);
    for (int i = 0; i < 102; ++i) {
        ASSERT_TRUE(a.append(gm_point{double(i), 0, 0}));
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
    // 102 + 102 points exceed the 202 slots, so the storage must grow while it is also the source
    // being read; point 203 must then repeat point 101.
    ASSERT_TRUE(b.append(b)) << "appending itself";
    EXPECT_EQ(b.length(), 204);
    EXPECT_TRUE(pointExact(b[203], {101, 0, 0}));
    CGmPointArray c;
    // Reserving adds the same slack, 0 + 5 + 100, without changing the length.
    ASSERT_TRUE(c.preAlloc(5));
    EXPECT_EQ(capacityOf(c), 105);
    EXPECT_EQ(c.length(), 0);
    c.reset();
    EXPECT_EQ(capacityOf(c), 0);
    EXPECT_EQ(c.arrayPtr(), nullptr);
}

TEST(GmPointArray, ElementOperations)
{
    CGmPointArray a = square();
    // An index past the end appends, here at 4, while a negative one is refused.
    ASSERT_TRUE(a.insertAt(10, gm_point{5, 5, 5}));
    EXPECT_EQ(a.length(), 5);
    EXPECT_TRUE(pointExact(a[4], {5, 5, 5}));
    EXPECT_FALSE(a.insertAt(-1, gm_point{}));
    ASSERT_TRUE(a.insertAt(1, gm_point{0.5, 0, 0}));
    EXPECT_TRUE(pointExact(a[1], {0.5, 0, 0}));
    EXPECT_TRUE(pointExact(a[2], {1, 0, 0}));
    ASSERT_TRUE(a.removeAt(1));
    EXPECT_FALSE(a.removeAt(5));
    EXPECT_FALSE(a.removeAt(-1));
    ASSERT_TRUE(a.removeAt(4));
    EXPECT_EQ(a.length(), 4);

    gm_point p{7, 7, 7};
    EXPECT_FALSE(a.getAt(4, p));
    EXPECT_TRUE(pointExact(p, {7, 7, 7})) << "unchanged";
    EXPECT_FALSE(a.setAt(-1, p));
    // Outside the array, indexing and pointAt yield a zero point, whereas getAt returns false and
    // leaves its output alone.
    EXPECT_TRUE(pointExact(a[9], {0, 0, 0}));
    EXPECT_TRUE(pointExact(a.pointAt(-1), {0, 0, 0}));
    ASSERT_TRUE(a.setAt(0, p));
    ASSERT_TRUE(a.getAt(0, p));
    EXPECT_TRUE(pointExact(p, {7, 7, 7}));

    CGmPointArray s = square();
    s.swapOrder();
    EXPECT_TRUE(pointExact(s[0], {0, 1, 0}));
    EXPECT_TRUE(pointExact(s[3], {0, 0, 0}));
    // The vector gives only the direction and 2 the distance: z becomes 2, not 20.
    s.move(gm_point{0, 0, 10}, 2);
    EXPECT_TRUE(pointExact(s[0], {0, 1, 2}));

    gm_cs cs;
    // The local x axis points along world y, so transFrom takes (1, 0, 0) to the origin plus (0,
    // 1, 0), which is (1, 3, 3); transTo undoes it.
    gm_point o{1, 2, 3}, x{0, 1, 0}, y{-1, 0, 0};
    gm_cs_init(&cs, &o, &x, &y, nullptr);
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
    b.setAt(0, gm_point{9, 9, 9});
    EXPECT_TRUE(pointExact(a[0], {0, 0, 0}));
    EXPECT_NE(a.arrayPtr(), b.arrayPtr());
    a = b;
    EXPECT_TRUE(pointExact(a[0], {9, 9, 9}));
    // Self-assignment must not lose the points it is about to copy.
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
    ASSERT_TRUE(list.append(CGmPointArray()));
    ASSERT_EQ(list.length(), 3);
    EXPECT_EQ(list[0].length(), 4);
    EXPECT_NE(list[0].arrayPtr(), sq.arrayPtr()) << "a copy";
    EXPECT_EQ(list[1].length(), 3);
    EXPECT_EQ(list[2].length(), 0);
    EXPECT_EQ(list[5].length(), 0) << "the shared empty array";
    EXPECT_EQ(&list[5], &list[-1]);

    // Three entries become six, so entry 4 repeats entry 1, the triangle.
    ASSERT_TRUE(list.append(list));
    EXPECT_EQ(list.length(), 6);
    EXPECT_TRUE(pointExact(list[4][1], {2, 0, 0}));

    CGmPointArrayArray copy(list);
    ASSERT_TRUE(copy.removeAt(0));
    EXPECT_FALSE(copy.removeAt(5));
    EXPECT_EQ(copy.length(), 5);
    EXPECT_EQ(copy[0].length(), 3);
    EXPECT_EQ(list.length(), 6);

    CGmPointArrayArray other;
    other.append(sq);
    // Replaces the one entry already held: five result, not six.
    ASSERT_TRUE(other.copyFrom(copy));
    EXPECT_EQ(other.length(), 5);
    other = list;
    EXPECT_EQ(other.length(), 6);
    other.reset();
    EXPECT_EQ(other.length(), 0);

    // Growth of the table past 100 entries.
    CGmPointArrayArray many;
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
    // An empty array gives -1, the same answer as the counter-clockwise square below, so -1 alone
    // does not show that there is an outline.
    EXPECT_EQ(empty.polygonOrientation(), -1);
    EXPECT_FALSE(empty.isOverlapping(square()));

    CGmPointArray sq = square();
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
    // Despite the name, the result is the area common to both squares, from (1, 1) to (2, 2).
    ASSERT_TRUE(u.buildUnionXy(pa, pb));
    ASSERT_EQ(u.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(u[i].z, 0.0);
    }
    EXPECT_NEAR(u.areaXy(), 1.0, 1e-12);
    ASSERT_TRUE(pa.buildUnionXy(pa, pb)) << "into one of its inputs";
    EXPECT_NEAR(pa.areaXy(), 1.0, 1e-12);
    const double far[4][3] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    // Without a common region the call returns false and also empties the result left from before.
    EXPECT_FALSE(u.buildUnionXy(pb, CGmPointArray(far, 4)));
    EXPECT_EQ(u.length(), 0);
    EXPECT_FALSE(u.buildUnionXy(pb, empty));

    const double line[2][3] = {{0, 0, 0}, {4, 0, 0}};
    CGmPointArray edges;
    // Width 2 is split evenly about the line, giving y from -1 to 1 over a length of 4, hence the
    // area of 8.
    ASSERT_TRUE(edges.buildEdgesXy(CGmPointArray(line, 2), 2));
    EXPECT_EQ(edges.length(), 4);
    EXPECT_NEAR(edges.areaXy(), 8.0, 1e-12);
    EXPECT_TRUE(pointNear(edges[0], {0, -1, 0}));
    EXPECT_FALSE(edges.buildEdgesXy(CGmPointArray(line, 1), 2));
    EXPECT_EQ(edges.length(), 4) << "refused before the points are replaced";
}
