// Strips, fans, tube mantles, meshes and surfaces written for the handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/tests_common/gm_test_faces.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {


// These tests feed small rings, mostly unit squares at a given height, to the emitters and compare
// the nodes that come back. Strips, tubes and fans are read as faces through facesOf, while meshes
// and surfaces are checked node by node, because there the pens and header coordinates carry
// counts and flags. The last test runs the emitters on a model that cannot grow. The square's
// corners go round in order from the origin, so the expected tables can name a corner by its
// index.
std::vector<gm_point> square(double z)
{
    return {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
}

} // namespace

TEST(GmFaceEmit, RingStripJoinsCorrespondingPointsAndWrapsRound)
{
    TestModel m;
    const std::vector<gm_point> a = square(0), b = square(2);
    // Pens 1 and 2 go to the edges on the two rings and 3 to the edges between them, which makes
    // the four different arguments traceable in the result.
    ASSERT_EQ(0, gm_emit_ring_strip(&m.m, a.data(), 1, b.data(), 2, 3, 4));
    const std::vector<TestFace> faces = facesOf(m);
    ASSERT_EQ(4u, faces.size());
    for (int k = 0; k < 4; ++k) {
        // The modulo gives face 3 the corners a[3], a[0], b[0], b[3], which closes the strip.
        const int next = (k + 1) % 4;
        const gm_point want[4] = {a[k], a[next], b[next], b[k]};
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(pointExact(faces[k].corners[j], want[j])) << k << " " << j;
        }
        EXPECT_EQ((std::vector<uint16_t>{1, 3, 2, 3}), faces[k].pens);
    }
    // A ring of zero points succeeds and adds nothing, so the count stays at 4 faces of 4 nodes.
    EXPECT_EQ(0, gm_emit_ring_strip(&m.m, a.data(), 1, b.data(), 2, 3, 0));
    EXPECT_EQ(16, m.m.count);
}

TEST(GmFaceEmit, TubeRingsCorrespondEvenWhenTheCirclesAreTilted)
{
    TestModel m;
    // n2 has unit length (0.36 + 0.64 = 1) and leans towards y, so the two circles lie in planes
    // that are not parallel.
    const gm_point c1{0, 0, 0}, n1{0, 0, 1}, c2{0, 0, 5}, n2{0, 0.6, 0.8};
    ASSERT_EQ(0, gm_emit_tube_faces(&m.m, &c1, &n1, 1.0, 1, &c2, &n2, 2.0, 2, 96, 12));
    const std::vector<TestFace> faces = facesOf(m);
    ASSERT_EQ(12u, faces.size());
    for (const TestFace& f : faces) {
        // Corners 0 and 1 on the first circle, 2 and 3 on the second.
        EXPECT_NEAR(1.0, std::sqrt(dist2(f.corners[0], c1)), 1e-12);
        EXPECT_NEAR(2.0, std::sqrt(dist2(f.corners[3], c2)), 1e-12);
        // A radius from c2 at right angles to n2 shows that the corner lies in the tilted circle's
        // own plane, not merely at the right distance.
        EXPECT_NEAR(0.0, dot(sub(f.corners[3], c2), n2), 1e-12);
        // Corresponding points lie on the same side of the axis: the first ring's start axis projected.
        EXPECT_GT(dot(sub(f.corners[0], c1), sub(f.corners[3], c2)), 0);
    }
}

TEST(GmFaceEmit, RingFanClosesOnItsFirstRimPoint)
{
    TestModel m;
    const std::vector<gm_point> rim = square(0);
    const gm_point centre{0.5, 0.5, 0};
    ASSERT_EQ(0, gm_emit_ring_fan(&m.m, &centre, rim.data(), 4, 7));
    const std::vector<TestFace> faces = facesOf(m);
    ASSERT_EQ(4u, faces.size());
    // The last triangle runs from rim[3] back to rim[0] and then to the centre, so the rim needs
    // no repeated first point.
    EXPECT_TRUE(pointExact(faces[3].corners[0], rim[3]));
    EXPECT_TRUE(pointExact(faces[3].corners[1], rim[0]));
    EXPECT_TRUE(pointExact(faces[3].corners[2], centre));
    for (const TestFace& f : faces) {
        // The rim edge takes the given pen, and the two edges that meet at the centre take 99.
        EXPECT_EQ((std::vector<uint16_t>{7, 99, 99}), f.pens);
    }
}

TEST(GmFaceEmit, MeshGridRowsAndFlags)
{
    const std::vector<gm_point> a = square(0), b = square(1);
    struct Case {
        int edge1, edge2, edge3, closed;
        int columns;
        uint16_t flags;
    };
    // The flags add up from 0x20: edge1 off adds 0x01, edge2 off 0x04, edge3 off 0x18, and closed
    // 0x40. The last case sums them all to 0x7D. An open row has five columns because its first
    // point is repeated at the end; a closed one has four.
    const Case cases[] = {
        {1, 1, 1, 0, 5, 0x20}, {0, 1, 1, 0, 5, 0x21}, {1, 0, 1, 0, 5, 0x24},
        {1, 1, 0, 0, 5, 0x38}, {1, 1, 1, 1, 4, 0x60}, {0, 0, 0, 1, 4, 0x7D},
    };
    for (const Case& c : cases) {
        TestModel m;
        ASSERT_EQ(0, gm_emit_mesh_grid(&m.m, a.data(), b.data(), 4, 9, c.edge1, c.edge2, c.edge3, c.closed));
        ASSERT_EQ(2 * c.columns, m.m.count);
        EXPECT_EQ(GMNODE_MESH_STARTPOINT, m.type(0));
        EXPECT_EQ(9, m.pen(0));
        EXPECT_EQ(2, m.pen(1));
        EXPECT_EQ(c.columns, m.pen(2));
        EXPECT_EQ(c.flags, m.pen(3));
        // The pens of nodes 0 to 3 hold the mesh pen, the rows, the columns and the flags, so
        // plain nodes start at 4.
        for (int i = 4; i < m.m.count; ++i) {
            EXPECT_EQ(0, m.pen(i));
            EXPECT_EQ(i == m.m.count - 1 ? GMNODE_MESH_ENDPOINT : GMNODE_MESH_MIDPOINT, m.type(i));
        }
        // The second row starts with ring2's first point; an open row ends with its first point again.
        EXPECT_TRUE(pointExact(m.pointAt(c.columns), b[0]));
        if (!c.closed) {
            EXPECT_TRUE(pointExact(m.pointAt(c.columns - 1), a[0]));
        }
    }
    // A ring of one point is refused, and the model must stay empty.
    TestModel tooSmall;
    EXPECT_EQ(-1, gm_emit_mesh_grid(&tooSmall.m, a.data(), b.data(), 1, 9, 1, 1, 1, 1));
    EXPECT_EQ(0, tooSmall.m.count);
}

TEST(GmFaceEmit, MeshQuadKeepsItsPointOrder)
{
    TestModel m;
    const std::vector<gm_point> p = square(0);
    ASSERT_EQ(0, gm_emit_mesh_quad(&m.m, &p[0], &p[1], &p[2], &p[3], 4, 63));
    // With 2 x 2 points the fourth node is both the flag carrier and the end node, hence pen 63 on
    // type 3003.
    const uint16_t types[4] = {3001, 3002, 3002, 3003}, pens[4] = {4, 2, 2, 63};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
        EXPECT_TRUE(pointExact(m.pointAt(i), p[i]));
    }
}

TEST(GmFaceEmit, SurfacesWriteHeaderNormalAndPoints)
{
    const std::vector<gm_point> p = square(0);
    const gm_point normal{0, 0, 1}, centre{0.5, 0.5, 0};
    TestModel fan;
    // The negative count walks the rim backwards: after the header, normal and centre come p[2],
    // p[1], p[0], six nodes in all. The header still shows the count as 3.
    ASSERT_EQ(0, gm_emit_surface_poly(&fan.m, 6, &normal, &centre, p.data(), -3));
    ASSERT_EQ(6, fan.m.count);
    EXPECT_EQ(3011, fan.type(0));
    EXPECT_EQ(6, fan.pen(0));
    EXPECT_TRUE(pointExact(fan.pointAt(0), {2, 3, 0}));
    EXPECT_TRUE(pointExact(fan.pointAt(1), normal));
    EXPECT_TRUE(pointExact(fan.pointAt(2), centre));
    EXPECT_TRUE(pointExact(fan.pointAt(3), p[2]));
    EXPECT_TRUE(pointExact(fan.pointAt(5), p[0]));
    // Kind 4 is refused, and the six nodes already in the model must survive the failed call.
    EXPECT_EQ(-1, gm_emit_surface_poly(&fan.m, 4, &normal, &centre, p.data(), 3));
    EXPECT_EQ(6, fan.m.count);

    TestModel quad;
    ASSERT_EQ(0, gm_emit_surface_quad(&quad.m, &normal, &p[0], &p[1], &p[2], &p[3]));
    ASSERT_EQ(6, quad.m.count);
    EXPECT_EQ(3, quad.pen(0));
    EXPECT_TRUE(pointExact(quad.pointAt(0), {2, 2, 0}));
    // The corners arrive in order round the quad but are stored as two rows of two, matching the
    // header's (2, 2): p[0], p[3], then p[1], p[2].
    const int order[4] = {0, 3, 1, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(3013, quad.type(2 + k));
        EXPECT_TRUE(pointExact(quad.pointAt(2 + k), p[order[k]]));
    }

    TestModel triangle;
    ASSERT_EQ(0, gm_emit_surface_triangle(&triangle.m, &normal, &p[0], &p[1], &p[2]));
    // Header, normal and three corners make five nodes, although the header gives 2 by 2 as for
    // the quad; the pen, 5 instead of 3, tells them apart.
    ASSERT_EQ(5, triangle.m.count);
    EXPECT_EQ(5, triangle.pen(0));
    EXPECT_TRUE(pointExact(triangle.pointAt(0), {2, 2, 0}));
    EXPECT_TRUE(pointExact(triangle.pointAt(4), p[2]));
}

TEST(GmFaceEmit, NothingIsAppendedWhenMemoryRunsOut)
{
    const std::vector<gm_point> p = square(0);
    const gm_point normal{0, 0, 1};
    // FullModel is already at its limit, so each emitter has to fail before its first append.
    FullModel full;
    EXPECT_EQ(-2, gm_emit_ring_strip(&full.m, p.data(), 1, p.data(), 1, 1, 4));
    EXPECT_EQ(-2, gm_emit_ring_fan(&full.m, &normal, p.data(), 4, 1));
    EXPECT_EQ(-2, gm_emit_mesh_grid(&full.m, p.data(), p.data(), 4, 1, 1, 1, 1, 0));
    EXPECT_EQ(-2, gm_emit_mesh_quad(&full.m, &p[0], &p[1], &p[2], &p[3], 1, 0));
    EXPECT_EQ(-2, gm_emit_surface_poly(&full.m, 5, &normal, &p[0], p.data(), 4));
    EXPECT_EQ(-2, gm_emit_surface_quad(&full.m, &normal, &p[0], &p[1], &p[2], &p[3]));
    EXPECT_EQ(-2, gm_emit_surface_triangle(&full.m, &normal, &p[0], &p[1], &p[2]));
    // One check after all seven calls is enough, since a node left behind by one of them would
    // still be counted here.
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}
