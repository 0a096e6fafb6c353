// The curve element: its path (rounded corners, arcs, circles, shapes, limits, tangent marks),
// the geometry of every rounded corner, snap points, calculation failures, radius names, the
// curve nodes it writes, a zero normal and a path builder out of memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/engine/qm_array.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_curve_test_detail {

using qmdtest::CurvePoint;
using qmdtest::curvePoints;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

std::string square(double side, float radius)
{
    // Counter-clockwise corners, each with the fourth value 0, which makes the fifth a rounding
    // radius. In the other cases a fourth value of 1 makes the fifth the height of an arc to the
    // next point, and 2 gives a plain point. The list itself does not close the outline; attribute
    // 1147 does that in the tests.
    return curvePoints({{0, 0, 0, 0, radius, 0},
                        {side, 0, 0, 0, radius, 0},
                        {side, side, 0, 0, radius, 0},
                        {0, side, 0, 0, radius, 0}});
}

// A curve in the XY plane (a curve without attribute 1466 has the normal (1, 0, 0)).
std::string curve(const std::string& attributes)
{
    // The attributes come last, so the lines a case adds belong to this record. Its number 1 is
    // the id the tests look the element up by.
    return header() + "rec CU 1\nvec 1466 0 0 1\n" + attributes;
}

gm_point sub(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const gm_point& a, const gm_point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

gm_point cross(const gm_point& a, const gm_point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double len(const gm_point& a)
{
    return std::sqrt(dot(a, a));
}

// The centre of the circle through three points.
gm_point circumcentre(const gm_point& a, const gm_point& b, const gm_point& c)
{
    // The centre is a + (|ac|² (n x ab) + |ab|² (ac x n)) / (2 |n|²), with n = ab x ac. For
    // (0,0,0), (2,0,0) and (0,2,0), n is (0,0,4), the two products are (0,8,0) and (8,0,0), both
    // factors are 4/32, and the centre is (1,1,0). Points on one line make n zero and the division
    // meaningless.
    gm_point ab = sub(b, a), ac = sub(c, a), n = cross(ab, ac);
    double n2 = dot(n, n);
    gm_point t1 = cross(n, ab), t2 = cross(ac, n);
    double f1 = dot(ac, ac) / (2 * n2), f2 = dot(ab, ab) / (2 * n2);
    return {a.x + t1.x * f1 + t2.x * f2, a.y + t1.y * f1 + t2.y * f2, a.z + t1.z * f1 + t2.z * f2};
}

// Each rounded corner: start, middle and end on one circle of the item's radius, start and end on
// the sides of the corner, the sides tangent to the circle there.
void expectRoundedCornersOnCircles(const std::vector<CurvePoint>& corners, const qmdtest::CurvePath& path)
{
    const size_t n = corners.size();
    ASSERT_EQ(path.items.size(), n);
    for (size_t i = 0; i < n; ++i) {
        const qm_pathitem& it = path.items[i];
        if (it.kind != QM_PATH_ROUNDED)
            continue;
        SCOPED_TRACE("corner " + std::to_string(i));
        // Neighbours wrap round, so this suits closed outlines only. Adding n first keeps the
        // unsigned index from going below zero: for i = 0 and n = 4 it gives 3.
        const CurvePoint& p = corners[(i + n - 1) % n];
        const CurvePoint& q = corners[(i + 1) % n];
        gm_point c = it.point, prev = {p.x, p.y, p.z}, next = {q.x, q.y, q.z};
        // The centre comes from the three arc points alone, so the checks below compare them with
        // the item's radius independently.
        gm_point o = circumcentre(it.arc_start, it.arc_middle, it.arc_end);
        EXPECT_NEAR(len(sub(it.arc_start, o)), it.radius, 1e-6);
        EXPECT_NEAR(len(sub(it.arc_middle, o)), it.radius, 1e-6);
        EXPECT_NEAR(len(sub(it.arc_end, o)), it.radius, 1e-6);
        gm_point side1 = sub(prev, c), side2 = sub(next, c);
        // A zero cross product puts the point on the line through the side; the positive dot
        // product then places it on the neighbour's side of the corner and not behind it.
        EXPECT_NEAR(len(cross(sub(it.arc_start, c), side1)), 0, 1e-6);
        EXPECT_GT(dot(sub(it.arc_start, c), side1), 0);
        EXPECT_NEAR(len(cross(sub(it.arc_end, c), side2)), 0, 1e-6);
        EXPECT_GT(dot(sub(it.arc_end, c), side2), 0);
        // The radius drawn to the touching point must be at right angles to the side. Dividing by
        // the side's length turns the result into a distance, so the tolerance means the same for
        // long and short sides.
        EXPECT_NEAR(dot(sub(it.arc_start, o), side1) / len(side1), 0, 1e-6);
        EXPECT_NEAR(dot(sub(it.arc_end, o), side2) / len(side2), 0, 1e-6);
    }
}

TEST(QmCurvePath, ShapesRoundingsArcsAndLimits)
{
    // Kind 10 is a plain corner, 11 a rounded one, 1 an arc; a circle gives 2 followed by 1. Flag
    // 2 marks a clockwise turn, 4 a smooth join at an item's start, 8 one at its end. In the
    // square of 15, two corners of radius 10 would need 20 of each side, so each is cut to 7.495,
    // leaving 0.01 between them. A segment that is too short fails the whole path with -1 and no
    // items, also when it is the last of an open curve.
    struct Case {
        const char* what;
        std::string attributes;
        // The value 1 selects the family limits: a segment of 0.5 passes with 0 but fails with 1,
        // and a corner radius of 0.5 stays sharp with 1.
        int limits;
        int rc;
        std::vector<int> kinds;
        std::vector<float> radii;  // empty: not checked
        std::vector<int> flags;    // empty: not checked
    } cases[] = {
        {"a square of 100 rounded by 10", "i16 1147 1\n" + square(100, 10), 0, 0, {11, 11, 11, 11},
         {10, 10, 10, 10}, {0, 0, 0, 0}},
        {"a square of 15 shares its sides", "i16 1147 1\n" + square(15, 10), 0, 0, {11, 11, 11, 11},
         {7.495f, 7.495f, 7.495f, 7.495f}, {}},
        {"a radius of the smallest radius stays sharp", "i16 1147 1\n" + square(100, 0.01f), 0, 0,
         {10, 10, 10, 10}, {0, 0, 0, 0}, {}},
        {"a radius just above it rounds", "i16 1147 1\n" + square(100, 0.0101f), 0, 0, {11, 11, 11, 11},
         {0.0101f, 0.0101f, 0.0101f, 0.0101f}, {}},
        {"a corner beyond 179 degrees stays sharp",
         curvePoints({{0, 0, 0, 0, 10, 0}, {100, 0, 0, 0, 10, 0}, {200, 0.5, 0, 0, 10, 0}}), 0, 0, {10, 10, 10},
         {}, {}},
        {"a corner of 178 degrees rounds",
         curvePoints({{0, 0, 0, 0, 10, 0}, {100, 0, 0, 0, 10, 0}, {200, 3.5, 0, 0, 10, 0}}), 0, 0, {10, 11, 10},
         {}, {}},
        {"an open polyline keeps its ends sharp",
         curvePoints({{0, 0, 0, 0, 10, 0}, {100, 0, 0, 0, 10, 0}, {100, 100, 0, 0, 10, 0}}), 0, 0, {10, 11, 10},
         {0, 10, 0}, {0, 0, 0}},
        {"a clockwise corner is flagged",
         curvePoints({{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 10, 0}, {100, -100, 0, 0, 0, 0}}), 0, 0, {10, 11, 10},
         {0, 10, 0}, {0, 2, 0}},
        {"an arc of height 5", curvePoints({{0, 0, 0, 1, 5, 0}, {100, 0, 0, 2, 0, 0}}), 0, 0, {1, 10}, {5, 0},
         {0, 0}},
        {"an arc of height -5", curvePoints({{0, 0, 0, 1, -5, 0}, {100, 0, 0, 2, 0, 0}}), 0, 0, {1, 10}, {-5, 0},
         {2, 0}},
        {"a circle given by its diameter", "i16 1120 1\ni16 1133 1\n" + curvePoints({{7, 8, 0, 0, 100, 0}}), 0, 0,
         {2, 1}, {50, 0}, {}},
        {"a circle below the smallest radius", "i16 1120 1\n" + curvePoints({{7, 8, 0, 0, 0.005f, 0}}), 0, -1,
         {}, {}, {}},
        {"a short segment in normal mode",
         curvePoints({{0, 0, 0, 2, 0, 0}, {0.5, 0, 0, 2, 0, 0}, {10, 0, 0, 2, 0, 0}}), 0, 0, {10, 10, 10}, {},
         {}},
        {"the same segment in family mode",
         curvePoints({{0, 0, 0, 2, 0, 0}, {0.5, 0, 0, 2, 0, 0}, {10, 0, 0, 2, 0, 0}}), 1, -1, {}, {}, {}},
        {"a family corner takes the family radius",
         "i16 1147 1\n" + square(100, 0.5f), 1, 0, {10, 10, 10, 10}, {}, {}},
        {"the last segment of an open curve is not checked",
         curvePoints({{0, 0, 0, 2, 0, 0}, {10, 0, 0, 2, 0, 0}, {10, 0.001, 0, 2, 0, 0}}), 0, -1, {}, {}, {}},
        {"an arc leaving its segment without a kink, into a kink",
         curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 1, 29.2893219f, 0}, {200, 100, 0, 2, 0, 0},
                      {300, 100, 0, 2, 0, 0}}),
         0, 0, {10, 1, 10, 10}, {}, {8, 4, 0, 0}},
        {"an arc tangent at both ends",
         curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 1, 29.2893219f, 0}, {200, 100, 0, 2, 0, 0},
                      {200, 200, 0, 2, 0, 0}}),
         0, 0, {10, 1, 10, 10}, {}, {8, 12, 4, 0}},
        {"a rectangle is four plain corners", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {0, 0, 0, 0, 20, 0}}),
         0, 0, {10, 10, 10, 10}, {0, 0, 0, 0}, {}},
        {"a hexagon is six plain corners", "i16 1120 6\n" + curvePoints({{0, 0, 0, 0, 40, 0}}), 0, 0,
         {10, 10, 10, 10, 10, 10}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(curve(c.attributes));
        ASSERT_NE(model.handle(), nullptr);
        // The path is built from the computed points, which the update has to derive from the
        // defining ones first.
        ASSERT_EQ(qm_update(model.handle()), 0);
        qmdtest::CurvePath path = qmdtest::curvePath(model.handle(), 1, c.limits);
        EXPECT_EQ(path.rc, c.rc);
        std::vector<int> kinds;
        for (const qm_pathitem& it : path.items)
            kinds.push_back(it.kind);
        EXPECT_EQ(kinds, c.kinds);
        // The second bound keeps a path that came out too short from being read past its end,
        // since the mismatch in kinds above does not stop the test.
        for (size_t i = 0; i < c.radii.size() && i < path.items.size(); ++i)
            EXPECT_NEAR(path.items[i].radius, c.radii[i], 1e-4) << "item " << i;
        for (size_t i = 0; i < c.flags.size() && i < path.items.size(); ++i)
            EXPECT_EQ(path.items[i].flags, c.flags[i]) << "item " << i;
    }
}

TEST(QmCurvePath, ArcHeightsOfOppositeSigns)
{
    // The test leaves open which side a positive height bulges to. It only asks that heights 5 and
    // -5 give middles 5 away from the chord on opposite sides.
    double middles[2] = {};
    const float heights[2] = {5, -5};
    for (int k = 0; k < 2; ++k) {
        TestModel model(curve(curvePoints({{0, 0, 0, 1, heights[k], 0}, {100, 0, 0, 2, 0, 0}})));
        ASSERT_EQ(qm_update(model.handle()), 0);
        qmdtest::CurvePath path = qmdtest::curvePath(model.handle(), 1, QM_PATH_LIMITS_NORMAL);
        ASSERT_EQ(path.items.size(), 2u);
        middles[k] = path.items[0].arc_middle.y;
        EXPECT_NEAR(std::fabs(middles[k]), 5, 1e-9);
        EXPECT_NEAR(path.items[0].arc_middle.x, 50, 1e-9);
    }
    // A negative product means that the two middles have different signs.
    EXPECT_LT(middles[0] * middles[1], 0);
}

TEST(QmCurvePath, RoundedCornersLieOnTheirCircles)
{
    // The shapes cover radii that fit, radii cut down by short sides, different radii at each
    // corner, and a very sharp corner. In the last shape the angle at (200,0) is about 9 degrees,
    // so a radius of 20 would need about 255 of a side that is only 200 long; the corner still has
    // to come out rounded, with a smaller radius.
    const std::vector<std::vector<CurvePoint>> shapes = {
        {{0, 0, 0, 0, 10, 0}, {100, 0, 0, 0, 10, 0}, {100, 100, 0, 0, 10, 0}, {0, 100, 0, 0, 10, 0}},
        {{0, 0, 0, 0, 10, 0}, {15, 0, 0, 0, 10, 0}, {15, 15, 0, 0, 10, 0}, {0, 15, 0, 0, 10, 0}},
        {{0, 0, 0, 0, 8, 0}, {120, 10, 0, 0, 30, 0}, {40, 90, 0, 0, 3, 0}},
        {{0, 0, 0, 0, 20, 0}, {200, 0, 0, 0, 20, 0}, {10, 30, 0, 0, 20, 0}},
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        SCOPED_TRACE("shape " + std::to_string(s));
        TestModel model(curve("i16 1147 1\n" + curvePoints(shapes[s])));
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        qmdtest::CurvePath path = qmdtest::curvePath(model.handle(), 1, QM_PATH_LIMITS_NORMAL);
        ASSERT_EQ(path.rc, 0);
        int rounded = 0;
        for (const qm_pathitem& it : path.items)
            rounded += it.kind == QM_PATH_ROUNDED;
        // The helper skips items that are not rounded, so without this count a path of sharp
        // corners would pass unnoticed.
        EXPECT_EQ(rounded, static_cast<int>(shapes[s].size()));
        expectRoundedCornersOnCircles(shapes[s], path);
    }
}

TEST(QmCurve, SnapPointsOfTheShapes)
{
    // The centre comes first, then the corners in turn. A rectangle takes its width from the first
    // point's fifth value and its height from the second's: 40 by 20 round (10,20) starts at
    // (30,30). Turned by 90 degrees about the origin, the corner (20,10) becomes (-10,20). The
    // hexagon starts on the x axis and steps by 60 degrees, which puts its second corner at (5,
    // 8.66).
    struct Case {
        const char* what;
        std::string attributes;
        std::vector<gm_point> points;
    } cases[] = {
        {"a rectangle: centre and four corners", "i16 1120 2\n" + curvePoints({{10, 20, 0, 0, 40, 0}, {0, 0, 0, 0, 20, 0}}),
         {{10, 20, 0}, {30, 30, 0}, {-10, 30, 0}, {-10, 10, 0}, {30, 10, 0}}},
        {"a turned rectangle", "i16 1120 2\nf32 1305 90\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {0, 0, 0, 0, 20, 0}}),
         {{0, 0, 0}, {-10, 20, 0}, {-10, -20, 0}, {10, -20, 0}, {10, 20, 0}}},
        {"a circle by its diameter", "i16 1120 1\ni16 1133 1\n" + curvePoints({{0, 0, 5, 0, 20, 0}}),
         {{0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {-10, 0, 5}, {0, -10, 5}}},
        {"a hexagon", "i16 1120 6\n" + curvePoints({{0, 0, 0, 0, 10, 0}}),
         {{0, 0, 0},
          {10, 0, 0},
          {5, 8.660254, 0},
          {-5, 8.660254, 0},
          {-10, 0, 0},
          {-5, -8.660254, 0},
          {5, -8.660254, 0}}},
        {"a polyline: its points", curvePoints({{1, 2, 3, 0, 0, 0}, {4, 5, 6, 1, 3, 0}}), {{1, 2, 3}, {4, 5, 6}}},
        {"a rectangle lacking its height", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(curve(c.attributes));
        ASSERT_NE(model.handle(), nullptr);
        // The result is left unchecked because the rectangle without a height fails its update,
        // and it must then report no points.
        qm_update(model.handle());
        CGmPointArray points;
        qm_elem_get_points(qm_elem_find(model.handle(), 1), &points);
        // The point array stores three doubles per point, the same layout as gm_point, so its
        // block can be read as an array of points.
        const auto* first = reinterpret_cast<const gm_point*>(points.arrayPtr());
        qmdtest::expectPoints(std::vector<gm_point>(first, first + points.length()), c.points, 1e-5);
    }
    TestModel rect(curve("i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {0, 0, 0, 0, 20, 0}})));
    TestModel hexagon(curve("i16 1120 6\n" + curvePoints({{0, 0, 0, 0, 10, 0}})));
    // The count must agree with the list above, centre included: 1 + 4 for the rectangle and 1 + 6
    // for the hexagon.
    EXPECT_EQ(qm_elem_point_count(qm_elem_find(rect.handle(), 1)), 5);
    EXPECT_EQ(qm_elem_point_count(qm_elem_find(hexagon.handle(), 1)), 7);
}

TEST(QmCurve, ShapesLackingPointsFailTheirCalculation)
{
    // A rectangle needs two points and a circle one. A polyline has no such minimum, so without
    // points it still updates with 0.
    struct Case {
        const char* what;
        std::string attributes;
        int rc;
    } cases[] = {
        {"a rectangle of one point", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}}), -3},
        {"a circle without points", "i16 1120 1\n", -3},
        {"a polyline without points", "", 0},
        {"a circle of one point", "i16 1120 1\n" + curvePoints({{0, 0, 0, 0, 40, 0}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(curve(c.attributes));
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_update(model.handle()), c.rc);
    }
}

TEST(QmCurve, RadiusNamesReplaceTheRadii)
{
    // Point numbers in the list start at 1, and 0 means every point. A replaced value keeps its
    // sign: -5 becomes -25. An unknown or overlong name and a number that is no point leave the
    // radii alone, and the entries after them still count. An empty entry ends the list, so
    // "1=R,,3=R" changes the first point only.
    const std::string param = "rec AP 1\ntext 1501 R\nf32 1304 25\n";
    const std::vector<CurvePoint> pts = {{0, 0, 0, 0, 10, 0}, {100, 0, 0, 1, -5, 0}, {100, 100, 0, 0, 10, 0}};
    struct Case {
        const char* names;
        std::vector<float> radii;
    } cases[] = {
        {"2=R", {10, -25, 10}},
        {"1=R,3=R", {25, -5, 25}},
        {"0=R,2=NOPE", {25, -25, 25}},
        {"x=R,9=R,3=R", {10, -5, 25}},
        {"-1=R,2=,=R,3=R", {10, -5, 10}},
        {"1=TOOLONG,2=R", {10, -25, 10}},
        {"1=R,,3=R", {25, -5, 10}},
        {"2=NOPE", {10, -5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        TestModel model(header() + param + "rec CU 1\n" + curvePoints(pts) + "text 1536 " + c.names + "\n");
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        // The computed points are read straight from the element, because the names are resolved
        // there during the update and the defining points are not looked at.
        const auto* e = reinterpret_cast<const qm_curve_elem*>(qm_elem_find(model.handle(), 1));
        ASSERT_EQ(e->points.count, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(static_cast<const qm_curvepoint*>(e->points.items)[i].radius, c.radii[i]) << i;
    }
}

TEST(QmCurve, BuildWritesCurveNodes)
{
    // Attribute 1104 sets pen 4, which shows up in the point nodes. The fourth node, of type 2073,
    // uses its pen field for the smooth joins instead: 1 when only the start is tangent, 3 when
    // both ends are. A rounded corner touches both its sides, so it gets 3.
    struct Case {
        const char* what;
        std::vector<CurvePoint> points;
        std::vector<int> types;
        std::vector<int> pens;
    } cases[] = {
        {"an arc out of a segment into a kink",
         {{0, 0, 0, 2, 0, 0}, {100, 0, 0, 1, 29.2893219f, 0}, {200, 100, 0, 2, 0, 0}, {300, 100, 0, 2, 0, 0}},
         {2070, 2071, 2072, 2073, 2072, 2074},
         {0, 4, 4, 1, 4, 4}},
        {"an arc tangent at both ends",
         {{0, 0, 0, 2, 0, 0}, {100, 0, 0, 1, 29.2893219f, 0}, {200, 100, 0, 2, 0, 0}, {200, 200, 0, 2, 0, 0}},
         {2070, 2071, 2072, 2073, 2072, 2074},
         {0, 4, 4, 3, 4, 4}},
        {"a rounded corner",
         {{0, 0, 0, 2, 0, 0}, {100, 0, 0, 0, 10, 0}, {100, 100, 0, 2, 0, 0}},
         {2070, 2071, 2072, 2073, 2072, 2074},
         {0, 4, 4, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(curve("i16 1104 4\n" + curvePoints(c.points)));
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        // Preset to a value the build is not expected to return, so a result that was never
        // written would fail the check below.
        int rc = -9;
        std::vector<gm_node> nodes = qmdtest::builtNodes(model.handle(), 1, &rc);
        EXPECT_EQ(rc, 0);
        std::vector<int> types, pens;
        for (const gm_node& n : nodes) {
            types.push_back(n.type);
            pens.push_back(n.pen);
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(pens, c.pens);
    }
    // A lone circle is not written as a curve: its nodes begin with an arc centre.
    TestModel circle(curve("i16 1120 1\ni16 1147 2\n" + curvePoints({{5, 5, 0, 0, 30, 0}})));
    ASSERT_EQ(qm_update(circle.handle()), 0);
    std::vector<gm_node> nodes = qmdtest::builtNodes(circle.handle(), 1);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].type, GMNODE_ARC_CENTER);
    // One point is enough for the update but not for a path, so the failure only appears when the
    // element is built: -1 and no nodes.
    TestModel single(curve(curvePoints({{0, 0, 0, 2, 0, 0}})));
    ASSERT_EQ(qm_update(single.handle()), 0);
    int rc = 0;
    EXPECT_TRUE(qmdtest::builtNodes(single.handle(), 1, &rc).empty());
    EXPECT_EQ(rc, -1);
}

TEST(QmCurve, AZeroNormalReadsAsTheNewElementsNormal)
{
    // A stored normal of zero length has no direction. It reads as (0,0,1), unlike a missing
    // attribute, which gives (1,0,0) as the second model below shows.
    TestModel model(header() + "rec CU 1\nvec 1466 0 0 0\ni16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {0, 0, 0, 0, 20, 0}}));
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    gm_point n;
    qm_curve_get_normal(qm_elem_find(model.handle(), 1), &n);
    EXPECT_EQ(n.z, 1.0);
    CGmPointArray points;
    qm_elem_get_points(qm_elem_find(model.handle(), 1), &points);
    ASSERT_EQ(points.length(), 5);
    // Dividing by the length of a zero normal would put NaN into the corners, so each coordinate
    // is checked.
    for (int i = 0; i < points.length(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(std::isfinite(points.arrayPtr()[i][k]));
    TestModel missing(header() + "rec CU 1\n" + curvePoints({{0, 0, 0, 0, 0, 0}}));
    qm_update(missing.handle());
    qm_curve_get_normal(qm_elem_find(missing.handle(), 1), &n);
    EXPECT_EQ(n.x, 1.0);
}

TEST(QmCurvePath, OutOfMemoryLeavesNoPartialPath)
{
    TestModel model(curve("i16 1147 1\n" + square(100, 10)));
    ASSERT_EQ(qm_update(model.handle()), 0);
    // The closed square has four items, so this makes the first, second, third and fourth append
    // fail in turn. The failure is armed after the update, so it hits the path building and not
    // the calculation.
    for (int fail = 1; fail <= 4; ++fail) {
        SCOPED_TRACE(fail);
        qm_array_test_fail_after(fail);
        qmdtest::CurvePath path = qmdtest::curvePath(model.handle(), 1, QM_PATH_LIMITS_NORMAL);
        // Switched off before the checks, so that a failure left over cannot reach the later
        // calls.
        qm_array_test_fail_after(0);
        EXPECT_EQ(path.rc, -1);
        EXPECT_TRUE(path.items.empty());
    }
    // The same element yields its full path again, so the failures left nothing behind in it.
    EXPECT_EQ(qmdtest::curvePath(model.handle(), 1, QM_PATH_LIMITS_NORMAL).items.size(), 4u);
}

TEST(QmCurve, HasArcs)
{
    // A radius of 0.01 is the smallest radius and does not count, while 0.02 does. The 5 on a
    // plain point is ignored. A point of type 1 counts even with height 0 and with no point after
    // it.
    struct Case {
        std::vector<CurvePoint> points;
        int arcs;
    } cases[] = {
        {{{0, 0, 0, 0, 0.01f, 0}, {1, 0, 0, 2, 5, 0}}, 0},
        {{{0, 0, 0, 0, 0.02f, 0}, {1, 0, 0, 2, 5, 0}}, 1},
        {{{0, 0, 0, 2, 0, 0}, {1, 0, 0, 1, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        TestModel model(curve(curvePoints(c.points)));
        ASSERT_EQ(qm_update(model.handle()), 0);
        EXPECT_EQ(qm_curve_has_arcs(qm_elem_find(model.handle(), 1)), c.arcs);
    }
}

} // namespace qm_curve_test_detail

namespace qm_curve_test_detail {

std::vector<gm_point> computedPoints(const qm_elemtype* e)
{
    // Reads the points the calculation produced, not the defining points the record supplied.
    const auto* c = reinterpret_cast<const qm_curve_elem*>(e);
    const auto* p = static_cast<const qm_curvepoint*>(c->points.items);
    std::vector<gm_point> out;
    for (int i = 0; i < c->points.count; ++i)
        out.push_back(p[i].point);
    return out;
}

TEST(QmCurve, MovedIntoAPlaneAlongADirection)
{
    // The direction (0, 0.5, 1) has the length sqrt(5)/2, so as a unit vector it is (0, s, 2s).
    const double s = 1 / std::sqrt(5.0);
    // The target plane goes through (20,0,20) at right angles to the direction, and points slide
    // along the direction until they meet it. For (0, 0.5, 1) the plane is y + 2z = 40; from the
    // origin that takes 16 steps and ends at (0,8,16). This direction is about 27 degrees off the
    // old normal, so it becomes the new one. Along (1,0,0) the normal stays, and both points end
    // at (20,0,0).
    struct Case {
        const char* what;
        std::string shape;
        // Counts from 0, and -1 moves the whole curve. For a rectangle that means its first point
        // only, as the second carries the height and its position plays no part.
        int index;
        gm_point dir;
        gm_point normal;
        std::vector<gm_point> points;
    } cases[] = {
        {"a direction within 30 degrees becomes the normal",
         curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}}), -1, {0, 0.5, 1}, {0, s, 2 * s},
         {{0, 8, 16}, {100, 8, 16}}},
        {"beyond 150 degrees the negated direction", curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}}), -1,
         {0, 0, -1}, {0, 0, 1}, {{0, 0, 20}, {100, 0, 20}}},
        {"across the normal it stays", curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}}), -1, {1, 0, 0},
         {0, 0, 1}, {{20, 0, 0}, {20, 0, 0}}},
        {"one point", curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}}), 1, {0, 0, 1}, {0, 0, 1},
         {{0, 0, 0}, {100, 0, 20}}},
        {"a rectangle moves by its centre", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {5, 5, 5, 0, 20, 0}}),
         -1, {0, 0, 1}, {0, 0, 1}, {{0, 0, 20}, {5, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(curve(c.shape));
        ASSERT_EQ(qm_update(model.handle()), 0);
        qm_elemtype* e = qm_elem_find(model.handle(), 1);
        const gm_point planePoint = {20, 0, 20};
        qm_elem_set_point_along(e, c.index, &planePoint, &c.dir);
        gm_point n;
        qm_curve_get_normal(e, &n);
        qmdtest::expectPoints({n}, {c.normal}, 1e-9);
        qmdtest::expectPoints(computedPoints(e), c.points, 1e-9);
    }
}

TEST(QmCurve, AShapedCurveMovesByItsFirstPoint)
{
    TestModel model(curve("i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}, {5, 5, 5, 0, 20, 0}})));
    ASSERT_EQ(qm_update(model.handle()), 0);
    qm_elemtype* e = qm_elem_find(model.handle(), 1);
    const gm_point v = {1, 2, 3};
    // Only the centre moves. The second point stays at (5,5,5) through the translation, the
    // attempt to set it directly and the transformation.
    qm_elem_translate(e, &v);
    const gm_point p = {7, 7, 7};
    qm_elem_set_point(e, 1, &p);
    qmdtest::expectPoints(computedPoints(e), {{1, 2, 3}, {5, 5, 5}}, 1e-12);
    gm_cs cs;
    const gm_point origin = {0, 0, 0}, x = {0, 1, 0}, z = {0, 0, 1};
    // The y axis is left out and follows from the other two as z x x = (-1,0,0). The centre
    // (1,2,3) then becomes 1 * (0,1,0) + 2 * (-1,0,0) + 3 * (0,0,1) = (-2,1,3).
    gm_cs_init(&cs, &origin, &x, nullptr, &z);
    qm_elem_transform(e, &cs, 0);
    qmdtest::expectPoints(computedPoints(e), {{-2, 1, 3}, {5, 5, 5}}, 1e-12);
    // With the shape's points out of play, the turn has to be kept in the angle, which goes from 0
    // to 90.
    EXPECT_NEAR(reinterpret_cast<const qm_curve_elem*>(e)->angle, 90, 1e-4);
}

} // namespace qm_curve_test_detail

namespace qm_curve_test_detail {

TEST(QmCurve, FewerComputedThanDefiningPointsFailsTheCalculation)
{
    TestModel model(curve(curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}, {100, 100, 0, 2, 0, 0}})));
    ASSERT_EQ(qm_update(model.handle()), 0);
    // The reset's second point cannot be appended.
    qm_array_test_fail_after(2);
    // The first update has already succeeded, so the failure can only come from the armed append.
    int rc = qm_update(model.handle());
    qm_array_test_fail_after(0);
    EXPECT_EQ(rc, -3);
    // The computed list is left short, which is what the update reports as -3 instead of carrying
    // on with fewer points.
    EXPECT_LT(reinterpret_cast<const qm_curve_elem*>(qm_elem_find(model.handle(), 1))->points.count, 3);
    // The defining points were not touched, so the next update rebuilds the full list from them.
    EXPECT_EQ(qm_update(model.handle()), 0);
}

TEST(QmCurve, CopyIsDeep)
{
    TestModel model(curve("i16 1147 1\ntext 1510 VIS\n" + square(50, 5)));
    ASSERT_EQ(qm_update(model.handle()), 0);
    qm_elemdesctype d;
    // The copy function is taken from the type's descriptor and called directly, so the test
    // covers the curve's own copy without going through a model.
    qm_elem_type_setup(QM_ELEM_CURVE, &d);
    ASSERT_NE(d.copy, nullptr);
    qm_elemtype* target = qm_elem_create(QM_ELEM_CURVE);
    ASSERT_NE(target, nullptr);
    const qm_elemtype* source = qm_elem_find(model.handle(), 1);
    d.copy(target, source);
    const auto* s = reinterpret_cast<const qm_curve_elem*>(source);
    const auto* t = reinterpret_cast<const qm_curve_elem*>(target);
    EXPECT_EQ(t->closing_flags, 1);
    EXPECT_STREQ(t->vis_name, "VIS");
    ASSERT_EQ(t->points.count, 4);
    ASSERT_EQ(t->defpoints.count, 4);
    // Shared blocks would be freed twice, once with the target and once with the model, and a
    // change to one curve would show in the other.
    EXPECT_NE(t->points.items, s->points.items);
    EXPECT_NE(t->defpoints.items, s->defpoints.items);
    EXPECT_EQ(static_cast<const qm_curvepoint*>(t->points.items)[2].point.x, 50);
    char name[8] = {};
    // A size of 3 leaves room for two characters and the terminator, so "VIS" is cut to "VI".
    qm_elem_vis_name(target, 2, name, 3);
    EXPECT_STREQ(name, "VI");
    // The target was created outside the model, so the model does not release it.
    qm_elem_free(target);
}

} // namespace qm_curve_test_detail

namespace qm_curve_test_detail {

TEST(QmCurve, BadCurvesBuildNothingAndThePictureGoesOn)
{
    // Only the rectangle fails its update. The segment of 0.001 passes there because lengths are
    // checked when the path is built. In each case the curve adds no header node to the picture.
    struct Case {
        const char* what;
        std::string curve;
        int update;
    } cases[] = {
        {"point records of another size", "items 1601 30 " + std::string(120, '0') + "\n", 0},
        {"a segment below the smallest", curvePoints({{0, 0, 0, 2, 0, 0}, {0.001, 0, 0, 2, 0, 0}}), 0},
        {"a rectangle of one point", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 40, 0}}), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box comes after the bad curve, so finding it in the picture shows that building went
        // on past the failure.
        TestModel model(curve(c.curve) + "rec BX 2\n");
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_update(model.handle()), c.update);
        gm_model out;
        gm_model_init(&out);
        // The picture succeeds even in the case where the update before it returned -3.
        EXPECT_EQ(qm_create_pic(model.handle(), &out), 0);
        int boxes = 0, curves = 0;
        for (int i = 0; i < out.count; ++i) {
            // A comparison adds 1 or 0, so these count the centre nodes of boxes and the header
            // nodes of curves.
            boxes += out.nodes[i].type == GMNODE_BOX_CENTER;
            curves += out.nodes[i].type == GMNODE_CURVE_HEADER;
            gm_point p = gm_node_point(out.nodes[i]);
            // A node with NaN or infinite coordinates would mean that a part of the bad curve had
            // reached the output.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        gm_model_release(&out);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(curves, 0);
    }
}

} // namespace qm_curve_test_detail
