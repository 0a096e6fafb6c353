// Element and attribute nodes: the runs each builder appends, its refusals and the readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Fifteen digits are about 3e-15 short of the true value, far inside the 1e-12 tolerance of the
// sweep checks.
constexpr double kPi = 3.14159265358979;

using Model = TestModel;

const gm_point kO{0, 0, 0}, kZ{0, 0, 1};

// Global because the callback receives only the message, with no place for a pointer to a counter
// of the test's own.
int g_warningCount = 0;

void countWarning(const char*)
{
    ++g_warningCount;
}

} // namespace

TEST(GmElement, LinesAndPolylines)
{
    Model m;
    // The two end points lie on either side of the limit: a length of 1e-6 is refused and appends
    // nothing, while exactly 1e-5 is accepted because the comparison is strict.
    gm_point a{0, 0, 0}, tiny{1e-6, 0, 0}, tol{1e-5, 0, 0};
    EXPECT_EQ(gm_line(&m.m, 3, &a, &tiny), -1);
    EXPECT_EQ(m.m.count, 0);
    ASSERT_EQ(gm_line(&m.m, 3, &a, &tol), 0) << "only a squared distance below the squared tolerance is refused";
    ASSERT_EQ(m.m.count, 2);
    EXPECT_EQ(m.at(0).type, GMNODE_PLINE_STARTPOINT);
    EXPECT_EQ(m.at(0).pen, 3);
    EXPECT_EQ(m.at(1).type, GMNODE_PLINE_ENDPOINT);
    // The pen of the line sits in its start node. The end node's pen field is used for flags, as
    // the filled outline further down shows, so a plain line has 0 there.
    EXPECT_EQ(m.at(1).pen, 0);

    struct Case {
        int n;
        uint16_t wantTypes[4];
    } cases[] = {
        {0, {}},
        {1, {GMNODE_PLINE_ENDPOINT}},
        {2, {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_ENDPOINT}},
        {4, {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT}},
    };
    // The second and third points coincide on purpose: unlike gm_line, gm_poly keeps a step of
    // zero length and still appends one node for each point.
    const gm_point pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 2, 0}};
    for (const Case& c : cases) {
        Model p;
        EXPECT_EQ(gm_poly(&p.m, 7, pts, c.n), 0);
        ASSERT_EQ(p.m.count, c.n);
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(p.at(i).type, c.wantTypes[i]) << c.n << " points, node " << i;
            EXPECT_EQ(p.at(i).pen, i == c.n - 1 ? 0 : 7);
            EXPECT_TRUE(pointExact(p.pointAt(i), pts[c.n == 1 ? 0 : i]));
        }
    }

    Model r;
    // Four corners give five nodes; the first corner is repeated as the end node to close the
    // outline.
    gm_point p1{0, 0, 0}, p2{2, 0, 0}, p3{2, 1, 0}, p4{0, 1, 0};
    ASSERT_EQ(gm_rect(&r.m, 5, &p1, &p2, &p3, &p4), 0);
    ASSERT_EQ(r.m.count, 5);
    EXPECT_TRUE(pointExact(r.pointAt(4), p1));
    EXPECT_EQ(r.at(3).type, GMNODE_PLINE_MIDPOINT);
    EXPECT_EQ(r.at(4).type, GMNODE_PLINE_ENDPOINT);

    // The same run built node by node. Returning to p1 closes it, and the fill flag goes into the
    // end node's pen field.
    Model f;
    gm_poly_startpoint(&f.m, &p1, 4);
    gm_poly_midpoint(&f.m, &p2, 4);
    gm_poly_endpoint_flags(&f.m, &p1, GM_PLINE_FILL);
    EXPECT_EQ(f.at(2).pen, GM_PLINE_FILL);
}

TEST(GmElement, ArcParameters)
{
    // The sweep runs counter-clockwise about the normal from the start point, so an end at (0, -1,
    // 0) gives 3/4 of a turn and not minus 1/4. An end on the start ray would give no sweep, and
    // one at the centre no direction, so both are refused.
    struct Case {
        gm_point end;
        int want;
        double sweep;
    } cases[] = {
        {{0, 1, 0}, 0, kPi / 2},
        {{0, -1, 0}, 0, 3 * kPi / 2},
        {{-3, 0, 0}, 0, kPi},
        {{0, 5, 0}, 0, kPi / 2}, // the end gives only a direction
        {{2, 0, 0}, -1, 0},      // on the start ray
        {{0, 0, 0}, -1, 0},      // at the centre
    };
    for (const Case& c : cases) {
        Model m;
        gm_point start{1, 0, 0};
        ASSERT_EQ(gm_arc(&m.m, 2, &kO, &kZ, &start, &c.end), c.want);
        if (c.want != 0) {
            // A refused arc must leave the model as it was, without a partial run of nodes.
            EXPECT_EQ(m.m.count, 0);
            continue;
        }
        ASSERT_EQ(m.m.count, 4);
        EXPECT_EQ(m.at(0).type, GMNODE_ARC_CENTER);
        EXPECT_TRUE(pointExact(m.pointAt(2), start)) << "the radius is the start point's";
        EXPECT_EQ(m.at(3).type, GMNODE_ARC_PARAMS);
        // The parameter node holds the start angle in x, the end angle in y and the ratio of the
        // axes in z. An arc starts at its own start point, hence 0, and is round, hence 1.
        EXPECT_EQ(m.at(3).x, 0.0);
        EXPECT_NEAR(m.at(3).y, c.sweep, 1e-12);
        EXPECT_EQ(m.at(3).z, 1.0);
    }
    Model f;
    // The normal of length 5 checks the scaling to unit length, and the flags are looked for in
    // the pen field of the second node, which holds that normal.
    gm_point start{2, 0, 0}, end{0, 2, 0}, tilted{0, 0, 5};
    ASSERT_EQ(gm_arc_ex(&f.m, 2, &kO, &tilted, &start, &end, GM_ARC_FILLED), 0);
    EXPECT_EQ(f.at(1).pen, GM_ARC_FILLED);
    EXPECT_TRUE(pointExact(f.pointAt(1), kZ)) << "the normal is stored unit";
}

TEST(GmElement, ArcsThroughThreePointsEllipsesAndCircles)
{
    // With the centre given, opposite ends lie on one line with it and leave the plane of the arc
    // open, so that call is refused. The same two ends are accepted below once a point between
    // them settles the plane.
    gm_point start{1, 0, 0}, opposite{-1, 0, 0}, bottom{0, -1, 0};
    Model refused;
    EXPECT_EQ(gm_arc_3p(&refused.m, 1, &kO, &start, nullptr, &opposite), -1) << "centre given, ends opposite";
    EXPECT_EQ(gm_arc_3p(&refused.m, 1, nullptr, &start, &bottom, &start), -1) << "start and end coincide";
    EXPECT_EQ(gm_arc_3p(&refused.m, 1, nullptr, &start, nullptr, &bottom), -1) << "neither centre nor through point";
    EXPECT_EQ(refused.m.count, 0);
    Model m;
    ASSERT_EQ(gm_arc_3p(&m.m, 1, nullptr, &start, &bottom, &opposite), 0);
    // Through the bottom: counter-clockwise about -Z, half a turn.
    EXPECT_TRUE(pointNear(m.pointAt(1), {0, 0, -1}));
    EXPECT_NEAR(m.at(3).y, kPi, 1e-12);

    // The first ellipse is refused for its sweep of only 0.001, the second for an axis without
    // length. The accepted one stores its axis with the length unchanged and its last three
    // arguments as the parameter node.
    gm_point axis{3, 0, 0}, noAxis{0, 0, 0};
    Model e;
    EXPECT_EQ(gm_ellipse_ex(&e.m, 1, &kO, &kZ, &axis, 0, 0.001, 0.5, 0), -1);
    EXPECT_EQ(gm_ellipse(&e.m, 1, &kO, &kZ, &noAxis, 0, 1, 0.5), -1);
    ASSERT_EQ(gm_ellipse(&e.m, 1, &kO, &kZ, &axis, 0.5, 2, 0.25), 0);
    EXPECT_TRUE(pointExact(e.pointAt(3), {0.5, 2, 0.25}));
    EXPECT_TRUE(pointExact(e.pointAt(2), axis));

    Model c;
    // The normal is stored at unit length, and the third node holds a vector as long as the radius
    // at right angles to it. A radius of 1e-5 is already refused, although a line of that length
    // is accepted above.
    gm_point n{0, 2, 0};
    EXPECT_EQ(gm_circle(&c.m, 1, &kO, &kZ, 1e-5), -1);
    ASSERT_EQ(gm_circle(&c.m, 6, &kO, &n, 2.5), 0);
    ASSERT_EQ(c.m.count, 3);
    EXPECT_EQ(c.at(0).pen, 6);
    EXPECT_TRUE(pointExact(c.pointAt(1), {0, 1, 0}));
    EXPECT_TRUE(pointExact(c.pointAt(2), {2.5, 0, 0}));
}

// Coordinates, radii and angles that are not numbers give no element; neither does an arc
// angle without end.
TEST(GmElement, NumbersThatAreNotNumbersAreRefused)
{
    // These are static because the lambdas in the table must capture nothing to convert to plain
    // function pointers; a local with static storage can be used without a capture.
    static const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    static const gm_point start{1, 0, 0}, end{0, 1, 0}, axis{3, 0, 0}, lost{nan, 0, 0}, distant{inf, 1, 0};
    struct Case {
        const char* what;
        int (*build)(gm_model*);
    } cases[] = {
        {"line to a point not a number", [](gm_model* m) { return gm_line(m, 1, &kO, &lost); }},
        {"ellipse starting at no number",
         [](gm_model* m) { return gm_ellipse(m, 1, &kO, &kZ, &axis, nan, 1, 0.5); }},
        {"ellipse ending at no number", [](gm_model* m) { return gm_ellipse(m, 1, &kO, &kZ, &axis, 0, nan, 0.5); }},
        {"ellipse ending at infinity", [](gm_model* m) { return gm_ellipse(m, 1, &kO, &kZ, &axis, 0, inf, 0.5); }},
        {"ellipse starting at minus infinity",
         [](gm_model* m) { return gm_ellipse(m, 1, &kO, &kZ, &axis, -inf, 0, 0.5); }},
        {"ellipse with an axis not a number", [](gm_model* m) { return gm_ellipse(m, 1, &kO, &kZ, &lost, 0, 1, 0.5); }},
        {"circle of a radius not a number", [](gm_model* m) { return gm_circle(m, 1, &kO, &kZ, nan); }},
        {"arc about a centre not a number", [](gm_model* m) { return gm_arc(m, 1, &lost, &kZ, &start, &end); }},
        {"arc towards a point not a number", [](gm_model* m) { return gm_arc(m, 1, &kO, &kZ, &start, &lost); }},
        {"arc towards a point at infinity", [](gm_model* m) { return gm_arc(m, 1, &kO, &kZ, &start, &distant); }},
    };
    for (const Case& c : cases) {
        // A fresh model for each case makes the count of 0 prove that this very call appended
        // nothing.
        Model m;
        EXPECT_EQ(c.build(&m.m), -1) << c.what;
        EXPECT_EQ(m.m.count, 0) << c.what;
    }
}

// A polyline gives up at the first node that finds no memory: one warning, not one per point.
TEST(GmElement, PolylineStopsAtTheFirstFailedAppend)
{
    Gm::initSarnelModule();
    gm_set_warning_callback_fnc(countWarning);
    const std::vector<gm_point> points(50, gm_point{1, 2, 3});
    FullModel full;
    // Reset after the full model has been built, so that warnings raised while filling it do not
    // count.
    g_warningCount = 0;
    // The code -2 for lack of memory differs from the -1 of refused input. Had the loop gone on
    // after the failure, the 50 points could have raised up to 50 warnings.
    EXPECT_EQ(gm_poly(&full.m, 1, points.data(), 50), -2);
    EXPECT_EQ(full.m.count, FullModel::kLimit);
    EXPECT_EQ(g_warningCount, 1);
    Gm::initSarnelModule();
}

TEST(GmAttribute, AttributeNodes)
{
    Model m;
    gm_surface_color_rgb(&m.m, 50, 255, 128, 0);
    gm_material_prop(&m.m, 5, 0.25, 0, 0);
    // This call appends two nodes, the id and an info node, which is why eight calls leave nine
    // nodes. The info node's pen takes the 0x42 in its high byte.
    gm_texture_ref(&m.m, 0xCAFEBABEu, 0x42, 1, 2, 3);
    gm_texture_info(&m.m, 0x1234, 0x0056, 1, 2, 3);
    gm_filter(&m.m, 6);
    gm_layer_nmb(&m.m, 12);
    // Without a direction the node gets (0, 0, -1); a given one is stored at unit length, so (0,
    // 3, 0) becomes (0, 1, 0).
    gm_selfhide_mode(&m.m, 2, nullptr);
    gm_point dir{0, 3, 0};
    gm_selfhide_mode(&m.m, 1, &dir);
    ASSERT_EQ(m.m.count, 9);
    // In the second info node both arguments share the pen: the low byte of 0x1234 stays low and
    // the low byte of 0x0056 goes high, giving 0x5634. The 0x12 is dropped.
    struct Want {
        uint16_t type, pen;
        gm_point p;
    } want[] = {
        {GMNODE_SURFACE_COLOR, 50, {255, 128, 0}},
        {GMNODE_MATERIAL_PROP, 5, {0.25, 0, 0}},
        {GMNODE_TEXTURE_ID, 0, {}},
        {GMNODE_TEXTURE_INFO, 0x4200, {1, 2, 3}},
        {GMNODE_TEXTURE_INFO, 0x5634, {1, 2, 3}},
        {GMNODE_FILTER, 6, {0, 0, 0}},
        {GMNODE_LAYER_NMB, 12, {0, 0, 0}},
        {GMNODE_SELFHIDEMODE, 2, {0, 0, -1}},
        {GMNODE_SELFHIDEMODE, 1, {0, 1, 0}},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m.at(i).type, want[i].type) << i;
        EXPECT_EQ(m.at(i).pen, want[i].pen) << i;
        // The id's bits are written over part of a double, so comparing them as coordinates would
        // mean nothing; the bytes are checked after the loop.
        if (want[i].type != GMNODE_TEXTURE_ID) {
            EXPECT_TRUE(pointExact(m.pointAt(i), want[i].p)) << i;
        }
    }
    // The texture id sits in the first four bytes of x, the rest of the data is zero.
    const std::string bytes = m.data(2);
    // The 24 bytes are the three coordinates of the node. Copying with memcpy reads the id without
    // treating a double as an integer in place.
    unsigned char data[24];
    std::memcpy(data, bytes.data(), sizeof data);
    uint32_t got;
    std::memcpy(&got, data, 4);
    EXPECT_EQ(got, 0xCAFEBABEu);
    for (int i = 4; i < 24; ++i) {
        EXPECT_EQ(data[i], 0) << i;
    }
}

TEST(GmAttribute, SnapAndConnectionPoints)
{
    Model m;
    gm_point out{9, 9, 9};
    EXPECT_EQ(gm_snap_point_get(&m.m, GMNODE_PSNAP_MID, &out), -1);
    // Two snap points of one type show that the reader returns the first one; a type that was not
    // added gives -1, even though the model holds others.
    gm_point a{1, 2, 3}, b{4, 5, 6};
    gm_snap_point(&m.m, GMNODE_PSNAP_MID, &a);
    gm_snap_point(&m.m, GMNODE_PSNAP_MID, &b);
    ASSERT_EQ(gm_snap_point_get(&m.m, GMNODE_PSNAP_MID, &out), 0);
    EXPECT_TRUE(pointExact(out, a));
    EXPECT_EQ(m.at(0).type, GMNODE_PSNAP_MID);
    EXPECT_EQ(gm_snap_point_get(&m.m, GMNODE_PSNAP_TOP, &out), -1);

    gm_point dir{1, 0, 0}, nor{0, 0, 1};
    gm_connection_point(&m.m, 7, &a, &dir, &nor, 3, 100, 200, 0);
    // Same number as the first, but with direction and normal exchanged and other sizes, so that
    // reading any part from the wrong run would show.
    gm_connection_point(&m.m, 7, &b, &nor, &dir, 4, 1, 2, 3);
    gm_point p, d, n;
    // The starting values 99 and -1 differ from what is stored, so a value the reader failed to
    // write would be noticed.
    uint16_t kind = 99;
    double d1 = -1, d2 = -1, d3 = -1;
    ASSERT_EQ(gm_connection_point_get(&m.m, 7, &p, &d, &n, &kind, &d1, &d2, &d3), 0);
    EXPECT_TRUE(pointExact(p, a)) << "the first of two with the same number";
    EXPECT_TRUE(pointExact(d, dir));
    EXPECT_TRUE(pointExact(n, nor));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(d1, 100.0);
    EXPECT_EQ(d2, 200.0);
    EXPECT_EQ(gm_connection_point_get(&m.m, 8, &p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);

    // A run cut short after the point node.
    Model cut;
    // The run breaks off before the direction node. The reader then answers -1 but has already
    // filled in the point, so a caller must not take a changed output for success.
    gm_model_append_node3(&cut.m, GMNODE_CONNPOINT_P, 1, &b);
    p = {};
    EXPECT_EQ(gm_connection_point_get(&cut.m, 1, &p, &d, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_TRUE(pointExact(p, b));
    // Without the sizes node: kind and sizes are zero.
    gm_model_append_node3(&cut.m, GMNODE_CONNPOINT_DIR, 0, &dir);
    gm_model_append_node3(&cut.m, GMNODE_CONNPOINT_NOR, 0, &nor);
    // Point, direction and normal are enough for success. The null outputs are skipped, and the
    // kind left at 3 and the size left at 100 by the earlier read must both be overwritten with 0.
    ASSERT_EQ(gm_connection_point_get(&cut.m, 1, nullptr, nullptr, nullptr, &kind, &d1, nullptr, nullptr), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(d1, 0.0);
}

TEST(GmAttribute, ExternalReference)
{
    Model m;
    // The X direction has length 2, yet a length argument of 0 must store it as a unit vector and
    // not keep the 2.
    gm_point pos{1, 1, 0}, x{2, 0, 0};
    ASSERT_EQ(gm_xref(&m.m, 1, 77, 2, 3, &pos, &x, &kZ, 0, 2.5), 0);
    ASSERT_EQ(m.m.count, 4);
    EXPECT_EQ(m.at(0).type, GMNODE_XREF_ID);
    EXPECT_EQ(m.at(1).pen, 2);
    EXPECT_EQ(m.at(2).pen, 3);
    EXPECT_TRUE(pointExact(m.pointAt(2), {1, 0, 0})) << "xLength 0: unit X direction";
    // The Y direction is the normal cross X, (0, 0, 1) x (1, 0, 0) = (0, 1, 0), times the given
    // length 2.5. In the second reference the lengths are 4 and 0, so X is scaled and Y stays
    // unit.
    EXPECT_TRUE(pointNear(m.pointAt(3), {0, 2.5, 0}));
    Model l;
    gm_xref(&l.m, 1, 77, 2, 3, &pos, &x, &kZ, 4, 0);
    EXPECT_TRUE(pointNear(l.pointAt(2), {4, 0, 0}));
    EXPECT_TRUE(pointNear(l.pointAt(3), {0, 1, 0}));
}
