// Hiding-face records: what each emitter writes, the turning of normals against the view, and copies.
#include <gtest/gtest.h>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Looks straight down with y up, so a normal along +z faces the viewer and one along -z runs with
// the view and has to be turned.
gm_eyeinfo planEye()
{
    gm_eyeinfo e;
    const gm_point dir{0, 0, -1}, up{0, 1, 0};
    gm_eyeinfo_init(&e, &dir, &up);
    return e;
}

// Covers the four nodes that open every record; the kind travels in the pen of the head node, and
// the face's corners start at at + 4.
void expectHeader(const TestModel& m, int at, uint16_t kind, const gm_point& head, const gm_point& normal)
{
    EXPECT_EQ(GMNODE_HIDEFACE_POINT, m.type(at));
    EXPECT_EQ(kind, m.pen(at));
    EXPECT_TRUE(pointNear(m.pointAt(at), head));
    EXPECT_EQ(GMNODE_HIDEFACE_NORMAL, m.type(at + 1));
    EXPECT_TRUE(pointNear(m.pointAt(at + 1), normal, 1e-12));
    EXPECT_EQ(GMNODE_HIDEFACE_BOXMIN, m.type(at + 2));
    EXPECT_EQ(GMNODE_HIDEFACE_BOXMAX, m.type(at + 3));
    // The box is expected to be zero even for the disc, which reaches -2 in x and y: emitters
    // write box nodes without filling in extents.
    EXPECT_TRUE(pointExact(m.pointAt(at + 2), {0, 0, 0}));
}

} // namespace

TEST(GmHideface, QuadNormalTurnsTowardsTheEye)
{
    const gm_eyeinfo eye = planEye();
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    TestModel ccw, cw;
    ASSERT_EQ(0, gm_hideface_quad(&ccw.m, &a, &b, &c, &d, &eye));
    // Taken as a, d, c, b the corners run clockwise from above, so their own normal is -z and must
    // come out turned.
    ASSERT_EQ(0, gm_hideface_quad(&cw.m, &a, &d, &c, &b, &eye));
    ASSERT_EQ(8, ccw.m.count);
    expectHeader(ccw, 0, 0, a, {0, 0, 1});
    expectHeader(cw, 0, 0, a, {0, 0, 1});
    // Node 5 is the second corner (4 + 1). Finding d there shows that turning the normal leaves
    // the corners in the order given.
    EXPECT_TRUE(pointExact(cw.pointAt(5), d));
    TestModel tri; // a triangle whose first two corners coincide takes p1 to p3 for its first edge
    ASSERT_EQ(0, gm_hideface_quad(&tri.m, &a, &a, &c, nullptr, &eye));
    EXPECT_EQ(7, tri.m.count);
}

TEST(GmHideface, DiscAndArcRecords)
{
    const gm_eyeinfo eye = planEye();
    const gm_point c{0, 0, 0}, n{0, 0, -1};
    TestModel disc;
    ASSERT_EQ(0, gm_hideface_circle(&disc.m, &c, &n, 2.0, &eye, 16, GM_HIDEFACE_IN_PLANE));
    ASSERT_EQ(4 + 16, disc.m.count);
    expectHeader(disc, 0, 0x0B, c, {0, 0, 1}); // normal along the view is turned; 0x0A added
    for (int i = 4; i < disc.m.count; ++i) {
        EXPECT_NEAR(2.0, gm_distance(&c, gm_point_t(disc.at(i).x, disc.at(i).y, disc.at(i).z)), 1e-12);
    }
    EXPECT_EQ(-1, gm_hideface_circle(&disc.m, &c, &n, 2.0, &eye, 2, 0));

    TestModel arc;
    const gm_point up{0, 0, 1}, s{1, 0, 0}, e{0, 1, 0};
    ASSERT_EQ(0, gm_hideface_arc(&arc.m, &c, &up, &s, &e, &eye, GM_PI / 8, 0));
    expectHeader(arc, 0, GM_HIDEFACE_ARC_RIM, c, {0, 0, 1});
    EXPECT_EQ(4 + 5, arc.m.count); // a quarter at 22.5 degrees: five points
    TestModel none; // a face normal perpendicular to the view is turned (dot product zero)
    const gm_point side{1, 0, 0};
    // One corner is enough here because the normal is passed in and not derived from the points.
    gm_hideface_polygon(&none.m, &s, 1, &side, &eye, 0);
    EXPECT_TRUE(pointNear(none.pointAt(1), {-1, 0, 0}));
}

TEST(GmHideface, StripWritesOneRecordPerQuadrilateral)
{
    const gm_eyeinfo eye = planEye();
    const gm_point rowA[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const gm_point rowB[3] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    TestModel m;
    // Without a given normal each quadrilateral gets its own. Three points a row make two of them,
    // 2 * (4 + 4) = 16 nodes.
    ASSERT_EQ(0, gm_hideface_strip(&m.m, rowA, rowB, 3, nullptr, &eye));
    ASSERT_EQ(16, m.m.count);
    expectHeader(m, 8, 0, rowA[1], {0, 0, 1});
    // The corners run A[i], B[i], B[i+1], which is clockwise here, so the +z expected above also
    // depends on the turning.
    EXPECT_TRUE(pointExact(m.pointAt(13), rowB[1]));
    EXPECT_TRUE(pointExact(m.pointAt(14), rowB[2]));
    TestModel one;
    EXPECT_EQ(0, gm_hideface_strip(&one.m, rowA, rowB, 1, nullptr, &eye));
    EXPECT_EQ(0, one.m.count);
    TestModel given; // a given normal is written as it is
    const gm_point down{0, 0, -1};
    // This normal runs along the view, so turning it would have given +z.
    gm_hideface_strip(&given.m, rowA, rowB, 2, &down, &eye);
    EXPECT_TRUE(pointExact(given.pointAt(1), down));
}

TEST(GmHideface, CopyTakesRecordsAndMarkersBackToWorld)
{
    const gm_eyeinfo eye = planEye();
    TestModel src;
    gm_edgepic_object_marker(&src.m, 3, 0);
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    gm_hideface_quad(&src.m, &a, &b, &c, nullptr, &eye);
    const gm_point text{5, 5, 5};
    gm_model_append_node3(&src.m, GMNODE_PLINE_STARTPOINT, 1, &text);
    TestModel same, moved;
    ASSERT_EQ(0, gm_hideface_copy(&same.m, &src.m, 0, nullptr));
    EXPECT_EQ(8, same.m.count); // the marker and the seven record nodes; the line is not copied
    EXPECT_EQ(GMNODE_OBJECT_MARKER, same.type(0));
    gm_cs cs;
    const gm_point o{10, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    gm_cs_init(&cs, &o, &x, &y, &z);
    // With 1 as the third argument the marker is left out, so 7 nodes remain and the record starts
    // at node 0.
    ASSERT_EQ(0, gm_hideface_copy(&moved.m, &src.m, 1, &cs));
    EXPECT_EQ(7, moved.m.count);
    EXPECT_TRUE(pointNear(moved.pointAt(0), {10, 0, 0}));
    // A normal is a direction: it follows the axes of the system but not its origin, otherwise
    // this would read (10, 0, 1).
    EXPECT_TRUE(pointNear(moved.pointAt(1), {0, 0, 1}));
    EXPECT_TRUE(pointNear(moved.pointAt(6), {11, 1, 0}));
}
