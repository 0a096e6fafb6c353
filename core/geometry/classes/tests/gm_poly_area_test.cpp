// The area classes: storage, deep copies, the area of an area, reads out of range, the triangle
// model of a list, and operations given their own list.
#include <gtest/gtest.h>

#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/tests/gm_area_test_util.h"

using namespace areatest;

namespace {

// The corners run counter-clockwise from (x0, y0) at z 0, and the first is not repeated at the
// end: rectangle(2, 2) is (0,0), (2,0), (2,2), (0,2). The length checks of 4 below rest on this.
Ring rectangle(double w, double h, double x0 = 0, double y0 = 0)
{
    return {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
}

} // namespace

TEST(GmPolyArea, AreaLessItsHolesStopsAtZero)
{
    // 100 less the hole's 30.
    EXPECT_DOUBLE_EQ(areaOf(rectangle(10, 10), {rectangle(5, 6, 1, 1)}).areaXy(), 70);
    // The first hole leaves 100 - 60 = 40, and the second would give -20, which is returned as 0.
    EXPECT_DOUBLE_EQ(areaOf(rectangle(10, 10), {rectangle(6, 10), rectangle(6, 10)}).areaXy(), 0.0)
        << "it stops at the first value below 0";
    CGmPolyAreaArray list;
    list.append(areaOf(rectangle(2, 2)));
    list.append(areaOf(rectangle(3, 1)));
    EXPECT_DOUBLE_EQ(list.areaXy(), 7);
}

TEST(GmPolyArea, CopiesAreDeep)
{
    CGmPolyArea a = areaOf(rectangle(2, 2), {rectangle(1, 1)});
    CGmPolyArea b(a);
    // Emptying the source shows that b holds a border and holes of its own.
    a.reset();
    EXPECT_EQ(b.border().length(), 4);
    EXPECT_EQ(b.holes().length(), 1);
    b = b;
    EXPECT_EQ(b.holes().length(), 1) << "assignment to itself keeps the area";
    CGmPolyAreaArray list, copy;
    list.append(b);
    copy = list;
    list.reset();
    ASSERT_EQ(copy.length(), 1);
    EXPECT_EQ(copy[0].holes()[0].length(), 4);
    // Source and target are the same object, so clearing the target first would lose the areas.
    EXPECT_TRUE(copy.copyFrom(copy));
    EXPECT_EQ(copy.length(), 1);
}

TEST(GmPolyArea, ElementsOfTheList)
{
    CGmPolyAreaArray list;
    EXPECT_TRUE(list.addBorderArea(pointsOf(rectangle(1, 1))));
    EXPECT_TRUE(list.addBorderArea(pointsOf(rectangle(2, 1))));
    EXPECT_EQ(list[5].border().length(), 0) << "out of range: the shared empty area";
    EXPECT_EQ(list[-1].holes().length(), 0);
    // With two elements the valid indexes are 0 and 1, so 2 is already refused.
    EXPECT_FALSE(list.removeAt(2));
    EXPECT_TRUE(list.removeAt(0));
    ASSERT_EQ(list.length(), 1);
    EXPECT_DOUBLE_EQ(list[0].areaXy(), 2);
    // The source grows while it is being read. Its length has to be taken beforehand, or the loop
    // would chase its own end.
    EXPECT_TRUE(list.append(list));
    EXPECT_EQ(list.length(), 2) << "a list appended to itself doubles once";
}

TEST(GmPolyArea, TriangleModelOfAList)
{
    CGmModel m;
    // One leftover node, so that the empty model below is the work of the call and not its
    // starting state.
    m.appendNode(GMNODE_PLINE_STARTPOINT, 1, CGmPoint(5, 5, 5));
    CGmPolyAreaArray empty;
    EXPECT_TRUE(empty.createTriangleModel(m, 1, 0));
    EXPECT_TRUE(m.isEmpty()) << "the model is emptied";

    CGmPolyAreaArray list;
    list.append(areaOf(rectangle(1, 1)));
    list.append(areaOf(rectangle(1, 1, 5, 0), {{{5.2, 0.2, 0}, {5.4, 0.2, 0}}}));
    list.append(areaOf(rectangle(1, 1, 9, 0)));
    EXPECT_FALSE(list.createTriangleModel(m, 1, 0)) << "the second area's hole has two points";
    // Each triangle takes three nodes, so two triangles make 6. The failure at the second area
    // does not take back what the first one wrote.
    EXPECT_EQ(m.nmbOfNodes(), 6) << "the first area's two triangles stay";
    list.removeAt(1);
    EXPECT_TRUE(list.createTriangleModel(m, 1, 0));
    // Two areas of two triangles of three nodes. Adding to the 6 nodes left by the failed call
    // would have given 18.
    EXPECT_EQ(m.nmbOfNodes(), 12);
}

TEST(GmPolyArea, OperationsOnTheirOwnList)
{
    CGmPolyAreaArray list;
    list.addBorderArea(pointsOf(rectangle(2, 2)));
    list.addBorderArea(pointsOf(rectangle(2, 2, 1, 1)));
    // Both operands are elements of the list that receives the result, so they must be read before
    // it is cleared. The squares 0..2 and 1..3 share the unit square 1..2.
    ASSERT_EQ(list.intersectionOf(list[0], list[1], 0), CGmPolyAreaArray::ok);
    ASSERT_EQ(list.length(), 1);
    EXPECT_DOUBLE_EQ(list.areaXy(), 1);
    list.addBorderArea(pointsOf(rectangle(2, 2, 1.5, 0)));
    // The list is source and target at once. The unit square 1..2 and the new square, x 1.5..3.5
    // and y 0..2, overlap in 0.5 by 1, hence the 0.5 taken off below.
    ASSERT_EQ(list.unionOf(list, 0), CGmPolyAreaArray::ok);
    ASSERT_EQ(list.length(), 1);
    EXPECT_NEAR(list.areaXy(), 1 + 4 - 0.5, 1e-9);
    EXPECT_TRUE(validAreas(list));
}

TEST(GmPolyArea, BordersAndHoles)
{
    CGmPolyArea a;
    const Ring r = rectangle(3, 2);
    EXPECT_TRUE(a.setBorder(reinterpret_cast<const double(*)[3]>(r.data()), 4));
    // The temporary ring lives until the end of this statement, so the hole's points must be
    // copied during the call. The cast relies on each point being three doubles in a row.
    EXPECT_TRUE(a.addHole(reinterpret_cast<const double(*)[3]>(rectangle(1, 1, 1, 0.5).data()), 4));
    EXPECT_TRUE(a.setBorder(a.border())) << "its own border";
    EXPECT_EQ(a.border().length(), 4);
    // 3 by 2 less the hole of 1 by 1.
    EXPECT_DOUBLE_EQ(a.areaXy(), 5);
    CGmPolyArea b;
    EXPECT_TRUE(b.copyFrom(a));
    EXPECT_EQ(b.holes().length(), 1);
}
