// Edge-picture operations: plan pictures, polyline pictures, removing a pen and drawing order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Builds small node models by hand, runs an edge-picture operation on them in place and checks the
// node types, pens and coordinates that come out. The helpers append a polyline, reduce a model to
// its list of node types and sample an elliptic arc so that it can be compared point by point. A
// node's pen belongs to the segment that starts there, which is why the last node of a polyline
// often carries pen 0 and why cutting by pen works on nodes. Failure paths are checked as well:
// what the call returns and what it leaves in the model.
const double kDeg = 3.14159265358979 / 180.0;

// Comparing the whole type list in one expectation checks node count and order together. Pens and
// coordinates are not in it, so tests check them separately.
std::vector<uint16_t> typesOf(const TestModel& m)
{
    std::vector<uint16_t> t;
    for (int i = 0; i < m.m.count; ++i) {
        t.push_back(m.type(i));
    }
    return t;
}

void polyline(TestModel& m, std::initializer_list<std::pair<gm_point, uint16_t>> pts)
{
    size_t k = 0;
    for (const auto& p : pts) {
        // The first position is tested before the last, so a list of one point gives a start node
        // without an end; an empty list appends nothing.
        const uint16_t type = k == 0 ? GMNODE_PLINE_STARTPOINT
                              : k + 1 == pts.size() ? GMNODE_PLINE_ENDPOINT
                                                    : GMNODE_PLINE_MIDPOINT;
        gm_model_append_node3(&m.m, type, p.second, &p.first);
        ++k;
    }
}

// The plan-picture points of the elliptic arc held at node i.
std::vector<gm_point> ellipsePoints(const TestModel& m, int i, int n)
{
    // Reads four consecutive nodes: centre, normal, major axis, then a node whose x, y and z hold
    // start parameter, end parameter and axis ratio. The caller must make sure that i + 3 is still
    // inside the model.
    std::vector<gm_point> pts(static_cast<size_t>(n));
    const gm_point c = m.pointAt(i), normal = m.pointAt(i + 1), axis = m.pointAt(i + 2);
    gm_poly_ellipse_n(&c, &normal, &axis, m.at(i + 3).x, m.at(i + 3).y, m.at(i + 3).z, n, pts.data());
    return pts;
}

} // namespace

// The same circle of radius 3 is flattened at three tilts, and the tilt decides what it becomes: a
// circle, a four-node elliptic arc, or a line when seen edge-on.
TEST(GmEdgepicPlan, CirclesByTheirTilt)
{
    const gm_point c{1, 2, 7};
    struct Case {
        double tiltDeg;
        std::vector<uint16_t> types;
        double ratio;
    };
    const Case cases[] = {
        {0, {1021, 1022, 1023}, 0},
        {60, {1011, 1012, 1013, 1014}, 0.5},
        {90, {1001, 1003}, 0},
    };
    for (const Case& cs : cases) {
        TestModel m;
        // The ratio of the flattened circle is the z of this unit normal: at 60 degrees n is (0,
        // 0.866, 0.5), hence 0.5. At 90 degrees the cosine comes out tiny but not exactly 0, so
        // edge-on has to be recognised with a tolerance.
        const gm_point n{0, std::sin(cs.tiltDeg * kDeg), std::cos(cs.tiltDeg * kDeg)};
        ASSERT_EQ(0, gm_circle(&m.m, 4, &c, &n, 3.0));
        ASSERT_EQ(0, gm_edgepic_to_planpic(&m.m));
        EXPECT_EQ(cs.types, typesOf(m)) << cs.tiltDeg;
        EXPECT_TRUE(pointNear(m.pointAt(0), cs.tiltDeg == 90 ? gm_point{-2, 2, 0} : gm_point{1, 2, 0}, 1e-9));
        EXPECT_EQ(4, m.pen(0));
        // A ratio of 0 in the table means there is no ellipse to check; those results have no
        // parameter node at index 3.
        if (cs.ratio > 0) {
            EXPECT_NEAR(cs.ratio, m.at(3).z, 1e-12);
            EXPECT_NEAR(3.0, gm_vector_get_len(gm_vector_t(m.at(2).x, m.at(2).y, m.at(2).z)), 1e-12);
        }
        // For n = (0, 1, 0) that product is (-1, 0, 0), so the line starts at x = 1 - 3 = -2 and
        // ends at x = 1 + 3 = 4.
        if (cs.tiltDeg == 90) { // edge-on: the diameter along (0, 0, 1) x n
            EXPECT_TRUE(pointNear(m.pointAt(1), {4, 2, 0}, 1e-9));
        }
    }
}

// Flattening must keep the course of the arc, not just its shape: point k of the ellipse has to
// lie under point k of the original arc.
TEST(GmEdgepicPlan, TiltedArcKeepsItsProjectedPoints)
{
    // At 120 degrees the normal points downwards, so the arc runs the other way round in plan; 85
    // is close to edge-on but must still give an arc.
    for (double tilt : {30.0, 60.0, 120.0, 85.0}) {
        TestModel m;
        const gm_point c{0, 0, 5}, n{std::sin(tilt * kDeg), 0, std::cos(tilt * kDeg)};
        gm_point u;
        gm_vector_default_normal(&n, &u);
        gm_point s, e, w;
        // u, w = n x u and n form a right-handed set, so going from u to w is a quarter turn
        // counter-clockwise about n.
        gm_vector_crossproduct(&n, &u, &w);
        s = {c.x + 2 * u.x, c.y + 2 * u.y, c.z + 2 * u.z};
        e = {c.x + 2 * w.x, c.y + 2 * w.y, c.z + 2 * w.z}; // a quarter turn
        ASSERT_EQ(0, gm_arc(&m.m, 2, &c, &n, &s, &e));
        std::vector<gm_point> before(9);
        gm_poly_arc_n(&c, &n, &s, &e, 9, before.data());
        ASSERT_EQ(0, gm_edgepic_to_planpic(&m.m));
        // Must stop the test on failure, because ellipsePoints reads nodes 0 to 3 as an arc.
        ASSERT_EQ(GMNODE_ARC_CENTER, m.type(0)) << tilt;
        const std::vector<gm_point> after = ellipsePoints(m, 0, 9);
        for (size_t k = 0; k < before.size(); ++k) {
            EXPECT_TRUE(pointNear(after[k], {before[k].x, before[k].y, 0}, 1e-9)) << tilt << " point " << k;
        }
    }
}

TEST(GmEdgepicPlan, VanishingSegmentsAndPolylines)
{
    TestModel m;
    polyline(m, {{{0, 0, 0}, 1}, {{0, 0, 5}, 2}, {{3, 0, 1}, 1}}); // the vertical segment vanishes
    polyline(m, {{{4, 4, 0}, 1}, {{4, 4, 9}, 0}});                 // shrinks to one point: gone
    const gm_point txt{1, 1, 3};
    gm_model_append_node3(&m.m, GMNODE_TXT_POS, 0, &txt);
    ASSERT_EQ(0, gm_edgepic_to_planpic(&m.m));
    // In plan the first two polyline nodes coincide and the first one stays, so pen(0) is its 1
    // and not the 2 of the dropped node. The text position merely loses its z.
    EXPECT_EQ((std::vector<uint16_t>{1001, 1003, 1031}), typesOf(m));
    EXPECT_EQ(1, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(1), {3, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(2), {1, 1, 0}));

    TestModel face; // a polyface flattened to two corners becomes a line
    // b lies straight above a, so in plan only a and c remain as distinct corners.
    const gm_point a{0, 0, 0}, b{0, 0, 4}, c{2, 0, 0};
    gm_model_append_node3(&face.m, GMNODE_PFACE_STARTPOINT, 1, &a);
    gm_model_append_node3(&face.m, GMNODE_PFACE_MIDPOINT, 1, &b);
    gm_model_append_node3(&face.m, GMNODE_PFACE_ENDPOINT, 1, &c);
    ASSERT_EQ(0, gm_edgepic_to_planpic(&face.m));
    EXPECT_EQ((std::vector<uint16_t>{1001, 1003}), typesOf(face));

    TestModel cut; // an arc running past the end stops the conversion
    polyline(cut, {{{0, 0, 2}, 1}, {{1, 0, 2}, 1}});
    const gm_point ctr{0, 0, 0};
    gm_model_append_node3(&cut.m, GMNODE_ARC_CENTER, 1, &ctr);
    // The lone centre lacks the nodes that should follow it. The failure is not rolled back: the
    // polyline in front of it is already flattened, z going from 2 to 0, while the node count
    // stays 3.
    EXPECT_EQ(-1, gm_edgepic_to_planpic(&cut.m));
    EXPECT_EQ(3, cut.m.count);
    EXPECT_EQ(0.0, cut.at(0).z);
}

// The node count is the number of segments plus one. The step is held between 2 and 45 degrees,
// and a short arc still gets at least 5 segments: 360 / 10 gives 36 segments and 37 nodes.
TEST(GmEdgepicPoly, CirclesAndArcsBecomePolylines)
{
    struct Case {
        double step;
        bool circle;
        double sweepDeg;
        int nodes;
    };
    const Case cases[] = {
        {1, true, 0, 181},   // step 1 works as 2 degrees: 180 points and the closing one
        {90, true, 0, 9},    // 90 works as 45: 8 points
        {10, true, 0, 37},
        {45, false, 10, 6},  // a 10-degree arc in 5 segments
        {10, false, 90, 10}, // 9 segments of 10 degrees
    };
    const gm_point c{0, 0, 0}, n{0, 0, 1}, s{2, 0, 0};
    for (const Case& cs : cases) {
        TestModel m;
        if (cs.circle) {
            gm_circle(&m.m, 6, &c, &n, 2.0);
        } else {
            const gm_point e{2 * std::cos(cs.sweepDeg * kDeg), 2 * std::sin(cs.sweepDeg * kDeg), 0};
            gm_arc(&m.m, 6, &c, &n, &s, &e);
        }
        ASSERT_EQ(0, gm_edgepic_to_polypic(&m.m, cs.step));
        ASSERT_EQ(cs.nodes, m.m.count) << cs.step << " " << cs.sweepDeg;
        EXPECT_EQ(GMNODE_PLINE_STARTPOINT, m.type(0));
        EXPECT_EQ(GMNODE_PLINE_ENDPOINT, m.type(m.m.count - 1));
        EXPECT_EQ(6, m.pen(0));
        for (int i = 0; i < m.m.count; ++i) {
            EXPECT_NEAR(2.0, std::hypot(m.at(i).x, m.at(i).y), 1e-12);
        }
        if (cs.circle) {
            // With tolerance 0 the closing node has to repeat the first one exactly, so that the
            // polyline is really closed.
            EXPECT_TRUE(pointNear(m.pointAt(0), m.pointAt(m.m.count - 1), 0));
        }
    }
}

// Removing a pen takes out the segments that start at nodes of that pen, and circles or arcs drawn
// in it as a whole.
TEST(GmEdgepicRemove, PenCutsPolylinesAndDeletesArcs)
{
    TestModel m;
    polyline(m, {{{0, 0, 0}, 5}, {{1, 0, 0}, 99}, {{2, 0, 0}, 5}, {{3, 0, 0}, 0}});
    polyline(m, {{{0, 1, 0}, 99}, {{1, 1, 0}, 0}}); // wholly in the pen: gone
    const gm_point c{0, 0, 0}, n{0, 0, 1};
    gm_circle(&m.m, 99, &c, &n, 1.0);
    gm_circle(&m.m, 4, &c, &n, 2.0);
    gm_edgepic_remove_lines(&m.m, 99);
    EXPECT_EQ((std::vector<uint16_t>{1001, 1003, 1001, 1003, 1021, 1022, 1023}), typesOf(m));
    // The node that carried 99 now ends the first piece, so its pen becomes 0; the second piece
    // starts afresh at (2, 0, 0). Node 4 is the centre of the circle in pen 4, which survives.
    EXPECT_TRUE(pointExact(m.pointAt(1), {1, 0, 0}));
    EXPECT_EQ(0, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(2), {2, 0, 0}));
    EXPECT_EQ(4, m.pen(4));
}

TEST(GmEdgepicOrder, HiddenPiecesFirst)
{
    TestModel plain;
    polyline(plain, {{{0, 0, 0}, 1}, {{1, 0, 0}, 2}, {{2, 0, 0}, 0}});
    const std::vector<uint16_t> before = typesOf(plain);
    // Without a hidden pen there is nothing to sort: the polyline is not cut merely because its
    // pen changes from 1 to 2.
    gm_edgepic_order_by_hidden(&plain.m);
    EXPECT_EQ(before, typesOf(plain));
    EXPECT_EQ(2, plain.pen(1));

    TestModel m;
    polyline(m, {{{0, 0, 0}, 1}, {{1, 0, 0}, 98}, {{2, 0, 0}, 1}, {{3, 0, 0}, 0}});
    const gm_point c{0, 0, 0}, n{0, 0, 1};
    gm_circle(&m.m, 98, &c, &n, 1.0);
    gm_edgepic_order_by_hidden(&m.m);
    // The hidden middle segment and the hidden circle come first, then the two visible ends.
    // Cutting repeats the nodes at x = 1 and x = 2, so 7 nodes become 9 and the last piece starts
    // at index 7.
    EXPECT_EQ((std::vector<uint16_t>{1001, 1003, 1021, 1022, 1023, 1001, 1003, 1001, 1003}), typesOf(m));
    EXPECT_EQ(98, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(0), {1, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(1), {2, 0, 0}));
    EXPECT_EQ(1, m.pen(7));
    EXPECT_TRUE(pointExact(m.pointAt(7), {2, 0, 0}));

    TestModel bad; // a polyline holding a circle node before its end is left as it was
    polyline(bad, {{{0, 0, 0}, 98}, {{1, 0, 0}, 1}});
    // The copy of the start node, retyped on the next line, gives the order start, circle radius,
    // end.
    gm_model_insert_node(&bad.m, 1, &bad.m.nodes[0]);
    bad.m.nodes[1].type = GMNODE_CIRCLE_RADIUS;
    const std::vector<uint16_t> badTypes = typesOf(bad);
    EXPECT_EQ(-1, gm_edgepic_order_by_hidden(&bad.m));
    EXPECT_EQ(badTypes, typesOf(bad));
}

TEST(GmEdgepicOrder, RunningOutOfMemoryLeavesThePictureWhole)
{
    // The cut adds nodes, so the picture must grow; when it cannot, it keeps every node it had.
    TestModel drawn, m;
    polyline(drawn, {{{0, 0, 0}, 1}, {{1, 0, 0}, 98}, {{2, 0, 0}, 1}, {{3, 0, 0}, 0}});
    ASSERT_EQ(0, gm_model_append_model(&m.m, &drawn.m)); // a block exactly as large as its nodes
    const std::vector<uint16_t> before = typesOf(m);
    // Makes the next allocation fail. The four nodes would grow to six, which does not fit the
    // full block.
    gm_debug_fail_allocation(1);
    EXPECT_EQ(-2, gm_edgepic_order_by_hidden(&m.m));
    gm_debug_fail_allocation(0);
    EXPECT_EQ(before, typesOf(m));
    // With the failure switched off, the same model goes through, so the failed attempt left it
    // usable.
    EXPECT_EQ(0, gm_edgepic_order_by_hidden(&m.m));
    EXPECT_EQ(98, m.pen(0));
}

// The box takes its extremes axis by axis: lo has x and z from the first point but y from the
// second. A model without nodes has no box and gives -1.
TEST(GmEdgepicBox, SameAsTheModelBox)
{
    TestModel m;
    polyline(m, {{{-1, 2, 3}, 1}, {{4, -5, 6}, 0}});
    gm_point lo, hi;
    ASSERT_EQ(0, gm_edgepic_get_bounding_box(&m.m, &lo, &hi));
    EXPECT_TRUE(pointExact(lo, {-1, -5, 3}));
    EXPECT_TRUE(pointExact(hi, {4, 2, 6}));
    TestModel empty;
    EXPECT_EQ(-1, gm_edgepic_get_bounding_box(&empty.m, &lo, &hi));
}
