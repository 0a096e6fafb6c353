// The circular-to-rectangular reduction: builder, shared points, face, mesh, surface and scale handlers,
// the outline in the picture plane and the edge pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/primitives/gm_rcreduction.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

constexpr uint16_t kPen = 4;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A reduction along z: circle of diameter 2 at the origin, rectangle 3 wide (along x) and 1 high
// (along y) at height 4.
void addReduction(TestModel& m, uint16_t flags, const gm_point& at = kOrigin)
{
    const gm_point pr = add(at, {0, 0, 4});
    ASSERT_EQ(0, gm_rcreduction(&m.m, &at, &kZ, 2, &pr, &kZ, &kY, 3, 1, kPen, flags));
}

// The value of the ellipse's implicit equation at q (1 on the rim) and the outward normal there,
// from the ellipse's own frame.
double ellipseValue(const gm_conic& e, const gm_point& q)
{
    const gm_point d = sub(q, e.c);
    const double x = dot(d, e.u) / e.a, y = dot(d, e.v) / e.b;
    return x * x + y * y;
}

gm_point ellipseNormal(const gm_conic& e, const gm_point& q)
{
    const gm_point d = sub(q, e.c);
    return add(scale(e.u, dot(d, e.u) / (e.a * e.a)), scale(e.v, dot(d, e.v) / (e.b * e.b)));
}

// Contact point t on the ellipse, and the line from the corner to it tangent there.
void expectTangent(const gm_conic& e, const gm_point& corner, const gm_point& t)
{
    EXPECT_NEAR(1, ellipseValue(e, t), 1e-4);
    gm_point n = ellipseNormal(e, t), l = sub(corner, t);
    gm_vector_normalize(&n);
    gm_vector_normalize(&l);
    EXPECT_NEAR(0, dot(n, l), 1e-2); // the conic search stops within about half a degree
}

} // namespace

TEST(GmRcReduction, BuilderTurnsTheDirectionsAndRefusesSmallSizes)
{
    TestModel m;
    const gm_point pr{1, 0, 3}, down{0, 0, -2}, nr{0, 3, 0};
    EXPECT_EQ(-1, gm_rcreduction(&m.m, &kOrigin, &kZ, 0, &pr, &kZ, &kY, 1, 1, kPen, 0));
    EXPECT_EQ(-1, gm_rcreduction(&m.m, &kOrigin, &kZ, 1, &pr, &kZ, &kY, 1e-6, 1, kPen, 0));
    EXPECT_EQ(-1, gm_rcreduction(&m.m, &kOrigin, &kZ, 1, &pr, &kZ, &kY, 1, 0, kPen, 0));
    EXPECT_EQ(0, m.m.count);
    // Rectangle beside the axis: both directions turn towards the foot of the rectangle centre.
    ASSERT_EQ(0, gm_rcreduction(&m.m, &kOrigin, &down, 1, &pr, &down, &nr, 2, 0.5, kPen, 0x0C));
    ASSERT_EQ(6, m.m.count);
    const uint16_t types[] = {2551, 2552, 2553, 2554, 2555, 2556};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(types[i], m.type(i));
    }
    EXPECT_EQ(kPen, m.pen(0));
    EXPECT_EQ(0x0C, m.pen(1));
    EXPECT_TRUE(pointNear(kZ, m.pointAt(1)));
    EXPECT_TRUE(pointNear(kZ, m.pointAt(3)));
    EXPECT_TRUE(pointNear(kY, m.pointAt(4)));
    EXPECT_TRUE(pointNear({1, 2, 0.5}, m.pointAt(5)));
    // Rectangle in the plane of the circle: only the rectangle direction follows the axis.
    ASSERT_EQ(0, gm_rcreduction(&m.m, &kOrigin, &down, 1, &kX, &kZ, &nr, 2, 0.5, kPen, 0));
    EXPECT_TRUE(pointNear({0, 0, -1}, m.pointAt(7)));
    EXPECT_TRUE(pointNear({0, 0, -1}, m.pointAt(9)));
}

TEST(GmRcReduction, CornersAndRingFaceEachOther)
{
    TestModel m;
    addReduction(m, 0);
    int index = 0;
    gm_rcreduction_rec rec;
    ASSERT_EQ(0, gm_rcreduction_read(&m.m, &index, &rec));
    EXPECT_EQ(6, index);
    gm_rcreduction_points_rec pts;
    gm_point ring[17];
    gm_rcreduction_points(&rec, 16, &pts, ring);
    EXPECT_TRUE(pointNear(kX, pts.w));
    EXPECT_TRUE(pointNear({-1.5, 0.5, 4}, pts.c[0]));
    EXPECT_TRUE(pointNear({1.5, 0.5, 4}, pts.c[1]));
    EXPECT_TRUE(pointNear({1.5, -0.5, 4}, pts.c[2]));
    EXPECT_TRUE(pointNear({-1.5, -0.5, 4}, pts.c[3]));
    // Ring point k q faces side k.
    EXPECT_TRUE(pointNear({0, 1, 0}, ring[0]));
    EXPECT_TRUE(pointNear({1, 0, 0}, ring[4]));
    EXPECT_TRUE(pointNear({0, -1, 0}, ring[8]));
    EXPECT_TRUE(pointNear({-1, 0, 0}, ring[12]));
    EXPECT_TRUE(pointNear(ring[0], ring[16]));
    for (const gm_point& p : ring) {
        EXPECT_NEAR(1, std::sqrt(p.x * p.x + p.y * p.y), 1e-9);
        EXPECT_NEAR(0, p.z, 1e-12);
    }
    index = 1;
    EXPECT_EQ(-1, gm_rcreduction_read(&m.m, &index, &rec));
    EXPECT_EQ(7, index);
    m.m.count = 5;
    index = 0;
    EXPECT_EQ(-1, gm_rcreduction_read(&m.m, &index, &rec));
}

TEST(GmRcReduction, FacesMeshAndSurfaceAtSixteenSegments)
{
    TestModel src;
    addReduction(src, 0x02);
    TestModel faces, mesh, surface;
    int index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_facemodel(&src.m, &index, &faces.m, 16));
    EXPECT_EQ(6, index);
    EXPECT_EQ(20, countType(faces, 2001));
    EXPECT_EQ(60, faces.m.count);
    // Side 0's triangle: its rectangle edge hidden with flag 0x02, the others facet edges.
    EXPECT_EQ(GM_PEN_INVISIBLE, faces.pen(0));
    EXPECT_EQ(GM_PEN_FACET_EDGE, faces.pen(1));
    // The first corner triangle: its ring edge in the pen.
    EXPECT_EQ(kPen, faces.pen(4));
    index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_meshmodel(&src.m, &index, &mesh.m, 16));
    ASSERT_EQ(42, mesh.m.count);
    EXPECT_EQ(3001, mesh.type(0));
    EXPECT_EQ(kPen, mesh.pen(0));
    EXPECT_EQ(2, mesh.pen(1));
    EXPECT_EQ(21, mesh.pen(2));
    EXPECT_EQ(0x21, mesh.pen(3));
    EXPECT_EQ(3003, mesh.type(41));
    // Column by column: rectangle row over the ring row, the last column closing the ring.
    EXPECT_TRUE(pointNear(mesh.pointAt(0), {-1.5, 0.5, 4}));
    EXPECT_TRUE(pointNear(mesh.pointAt(21), {0, 1, 0}));
    EXPECT_TRUE(pointNear(mesh.pointAt(22), {0, 1, 0}));
    EXPECT_TRUE(pointNear(mesh.pointAt(41), {0, 1, 0}));
    EXPECT_TRUE(pointNear(mesh.pointAt(20), {-1.5, 0.5, 4}));
    index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_surfacemodel(&src.m, &index, &surface.m, 16));
    ASSERT_EQ(81, surface.m.count);
    EXPECT_EQ(3011, surface.type(0));
    EXPECT_EQ(2, surface.pen(0));
    EXPECT_TRUE(pointNear({2, 20, 0}, surface.pointAt(0)));
    for (int i = 1; i < 81; i += 2) {
        EXPECT_EQ(3012, surface.type(i));
        EXPECT_EQ(3013, surface.type(i + 1));
        const gm_point n = surface.pointAt(i);
        EXPECT_NEAR(1, std::sqrt(dot(n, n)), 1e-9);
    }
    // Side 0's triangle leans from the top of the ring to the side c0 c1: its normal points to +y and +z.
    const gm_point side0 = surface.pointAt(41);
    EXPECT_GT(side0.y, 0.5);
    EXPECT_GT(side0.z, 0);
    TestModel other;
    gm_model_append_node3(&other.m, GMNODE_BOX_CENTER, 0, &kOrigin);
    index = 0;
    const int before = faces.m.count;
    EXPECT_EQ(-1, gm_rcreduction_to_facemodel(&other.m, &index, &faces.m, 16));
    EXPECT_EQ(6, index);
    EXPECT_EQ(before, faces.m.count);
    // Both rims hidden: mesh flags 0x25.
    TestModel both, bothMesh;
    addReduction(both, 0x03);
    index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_meshmodel(&both.m, &index, &bothMesh.m, 16));
    EXPECT_EQ(0x25, bothMesh.pen(3));
}

TEST(GmRcReduction, ScaleAlongTheWidthDoublesIt)
{
    TestModel m;
    addReduction(m, 0);
    const gm_cs cs = diagonalCs(2, 1, 1);
    int index = 0;
    ASSERT_EQ(0, gm_rcreduction_scale(&m.m, &index, &cs, 1));
    EXPECT_EQ(6, index);
    EXPECT_TRUE(pointNear({2, 3 * 2, 1}, m.pointAt(5)));
    const gm_cs tall = diagonalCs(1, 3, 1);
    index = 0;
    ASSERT_EQ(0, gm_rcreduction_scale(&m.m, &index, &tall, 1));
    EXPECT_TRUE(pointNear({2, 6, 3}, m.pointAt(5)));
    EXPECT_TRUE(pointNear(kY, m.pointAt(4)));
    m.m.count = 4;
    index = 0;
    EXPECT_EQ(-1, gm_rcreduction_scale(&m.m, &index, &cs, 1));
}

TEST(GmRcReductionPicture, OutlineCases)
{
    // Ellipse of semi-axes 2 and 1 about the origin in the picture plane.
    gm_conic e;
    const gm_point a{2, 0, 0}, b{0, 1, 0};
    gm_conic_init(&e, &kOrigin, &a, &b);
    int visible[4], index[8];
    gm_point t[8];
    // A small rectangle inside the ellipse.
    const gm_point inside[4] = {{-0.5, 0.2, 0}, {0.5, 0.2, 0}, {0.5, -0.2, 0}, {-0.5, -0.2, 0}};
    EXPECT_EQ(-1, gm_rcreduction_outline(&kOrigin, inside, &e, visible, index, t));
    // A rectangle round the ellipse.
    const gm_point around[4] = {{-3, 2, 0}, {3, 2, 0}, {3, -2, 0}, {-3, -2, 0}};
    EXPECT_EQ(0, gm_rcreduction_outline(&kOrigin, around, &e, visible, index, t));
    for (int v : visible) {
        EXPECT_EQ(1, v);
    }
    // A tall rectangle across the right end: its left side is hidden, tangents from its two left corners.
    const gm_point across[4] = {{0.7, 1.5, 0}, {2.7, 1.5, 0}, {2.7, -1.5, 0}, {0.7, -1.5, 0}};
    const gm_point pAcross{1.7, 0, 0};
    ASSERT_EQ(2, gm_rcreduction_outline(&pAcross, across, &e, visible, index, t));
    EXPECT_EQ(0, visible[3]);
    EXPECT_EQ(1, visible[0]);
    EXPECT_EQ(1, visible[1]);
    EXPECT_EQ(1, visible[2]);
    for (int i = 0; i < 2; ++i) {
        expectTangent(e, across[index[i]], t[i]);
        EXPECT_LT(t[i].x, 0.7); // the contact points lie beyond the hidden side
    }
    // A rectangle beside the ellipse: two outer tangents from its far corners.
    const gm_point beside[4] = {{4, 1.5, 0}, {5, 1.5, 0}, {5, -1.5, 0}, {4, -1.5, 0}};
    const gm_point pBeside{4.5, 0, 0};
    ASSERT_EQ(2, gm_rcreduction_outline(&pBeside, beside, &e, visible, index, t));
    EXPECT_EQ(0, visible[3]);
    for (int i = 0; i < 2; ++i) {
        expectTangent(e, beside[index[i]], t[i]);
    }
    EXPECT_LT(t[0].y * t[1].y, 0); // one above, one below the axis
}

TEST(GmRcReductionPicture, SilhouetteLinesTouchTheProjectedRim)
{
    TestModel src;
    addReduction(src, 0);
    for (const gm_point look : {gm_point{0.3, -0.8, -0.4}, gm_point{-0.5, 0.4, 0.6}, gm_point{0.9, 0.2, -0.3}}) {
        const gm_eyeinfo eye = eyeLookingAlong(look);
        TestModel edges;
        int index = 0;
        ASSERT_EQ(0, gm_rcreduction_to_edgepic(&src.m, &index, &eye, &edges.m, nullptr, 16, 0, 0));
        // A silhouette line ends on the circular rim, and the view ray through its end grazes the
        // cone-like surface: the line seen in the picture is tangent to the rim's ellipse.
        int lines = 0;
        for (int i = 0; i + 1 < edges.m.count; ++i) {
            if (edges.type(i) != GMNODE_PLINE_STARTPOINT) {
                continue;
            }
            const gm_point p = edges.pointAt(i), q = edges.pointAt(i + 1);
            if (std::fabs(q.z) > 1e-9 || std::fabs(p.z - 4) > 1e-9) {
                continue;
            }
            ++lines;
            EXPECT_NEAR(1, std::sqrt(q.x * q.x + q.y * q.y), 1e-6);
            // Rim tangent at q and the line's direction span a plane containing the view direction.
            const gm_point tangent{-q.y, q.x, 0};
            const gm_point n = crossNormalized(tangent, sub(p, q));
            EXPECT_NEAR(0, dot(n, look) / std::sqrt(dot(look, look)), 2e-3);
        }
        EXPECT_EQ(2, lines);
    }
}

TEST(GmRcReductionPicture, SideViewAndHiddenRims)
{
    TestModel src;
    addReduction(src, 0x03);
    const gm_eyeinfo eye = eyeLookingAlong({0, 1, 0});
    TestModel edges, shadow;
    int index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, 0, 0));
    const PictureCounts c = countPicture(edges, shadow);
    // Both rims hidden: the two outline lines only, and one hiding face of four corners.
    EXPECT_EQ(2, c.total());
    ASSERT_EQ(1u, c.hideVertices.size());
    EXPECT_EQ(4, c.hideVertices[0]);
}

TEST(GmRcReductionPicture, AlongTheAxisTheCircleLiesWithinTheRectangle)
{
    TestModel src;
    const gm_point pr{0, 0, 4};
    ASSERT_EQ(0, gm_rcreduction(&src.m, &kOrigin, &kZ, 1, &pr, &kZ, &kY, 3, 2, kPen, GM_RCRED_CIRCLE_JOINED));
    const gm_eyeinfo eye = eyeLookingAlong(kZ);
    TestModel edges, shadow;
    int index = 0;
    ASSERT_EQ(0, gm_rcreduction_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, 0, 0));
    const PictureCounts c = countPicture(edges, shadow);
    // The circle whole (the eye looks along the axis, so the joined end shows no half), the four sides.
    EXPECT_EQ(1, c.of(GMNODE_CIRCLE_CENTER, kPen));
    EXPECT_EQ(4, c.of(GMNODE_PLINE_STARTPOINT, kPen));
    ASSERT_EQ(1u, c.hideKinds.size());
    EXPECT_EQ(0x01, c.hideKinds[0]);
    EXPECT_EQ(4, c.hideVertices[0]);
}

TEST(GmRcReductionPicture, PicturesFromSixEyes)
{
    TestModel src;
    addReduction(src, 0);
    const gm_point pc{6, 0, 0}, dc{1, 0, 0}, pr{9, 1, 1}, nr{0, 0, 1};
    ASSERT_EQ(0, gm_rcreduction(&src.m, &pc, &dc, 1.5, &pr, &dc, &nr, 1, 2.5, kPen, 0x0C));
    checkPictures(src, "rcreduction",
                  {{"plan", {0, 0, -1}}, {"side", {1, -1, 0}}, {"front", {0, 1, 0}}, {"oblique", {-0.3, -0.4, -1}},
                   {"low", {-1, 1, -0.25}}, {"steep", {0.4, 0.7, -1}}},
                  0x01);
}

TEST(GmRcReduction, EveryGeneratorReachesItWithinItsEstimates)
{
    TestModel src;
    addReduction(src, 0);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -0.7, -0.6});
    for (int flags : {0, 0x01, 0x10, 0x20, 0x1000}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        const int segments = gm_gen_segments(flags);
        TestModel faces, meshes, surfaces, dxf, edges, shadow;
        ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, flags & ~0x01));
        EXPECT_EQ(segments + 4, countType(faces, 2001));
        EXPECT_LE(faces.m.count, gm_model_count_face_nodes(&src.m, 0, segments));
        ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, flags));
        EXPECT_EQ(2 * (segments + 5), meshes.m.count);
        EXPECT_LE(meshes.m.count, gm_model_count_mesh_nodes(&src.m, segments, 0x04));
        ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, flags));
        EXPECT_EQ(4 * segments + 17, surfaces.m.count);
        EXPECT_LE(surfaces.m.count, gm_model_count_surface_nodes(&src.m, segments, 0x04));
        ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, flags));
        EXPECT_EQ(1, countType(dxf, GMNODE_MESH_STARTPOINT));
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, flags));
        EXPECT_GT(countType(edges, GMNODE_PLINE_STARTPOINT), 2);
        EXPECT_GT(countType(shadow, GMNODE_HIDEFACE_POINT), 0);
    }
    // The model scale reaches the reduction's own handler: the width runs along x.
    ASSERT_EQ(0, gm_model_scale(&src.m, 2, 1, 1));
    EXPECT_TRUE(pointNear(src.pointAt(5), {2, 6, 1}));
}
